#include "services/AdLoader.h"

#include <algorithm>
#include <cmath>

namespace hitch {

namespace {
// 2^31 s is already longer than any run; a higher exponent would only overflow the float.
constexpr int kMaxExponent = 31;
}  // namespace

void AdLoader::TryLoad() {
    nextLoadCountDown = std::ldexp(1.0f, std::min(retryTimes + 1, kMaxExponent));
    needToLoad = true;
}

void AdLoader::Update(float deltaTime) {
    if (nextLoadCountDown > 0) {
        nextLoadCountDown -= deltaTime;
        return;
    }
    if (!needToLoad) return;
    nextLoadCountDown = 0;
    needToLoad = false;
    if (loadFunction) loadFunction(retryTimes);
}

void AdLoader::OnLoadSuccess() {
    nextLoadCountDown = 0;
    retryTimes = 0;
}

}  // namespace hitch
