#include "ui/FormAnimation.h"

#include <memory>

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace hitch {

using namespace platform;

Routine FormAnimation::GrowToFullSize(Transform* transform, float duration) {
    if (!transform) co_return;
    auto done = std::make_shared<bool>(false);
    Tweens::Scale(transform, Vector3::one(), duration).SetEase(Ease::OutBack).OnComplete([done] {
        *done = true;
    });
    // A named wait: GCC 12 destroys braced temporaries in a co_yield twice.
    WaitWhileFalse untilDone{[done] { return *done; }};
    co_yield untilDone;
}

void FormAnimation::StartHandLoop(Transform* hand, Vector3 initialLocalPosition) {
    if (!hand) return;
    hand->SetLocalPosition(initialLocalPosition);
    Tweens::MoveLocal(hand, initialLocalPosition + Vector3(0, -HandDrop, 0), HandStrokeDuration)
        .SetEase(Ease::OutQuint)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
}

}  // namespace hitch
