#include "platform/sdk/SocialSdkLog.h"

#include <nlohmann/json.hpp>

namespace hitch::platform {

namespace {
std::unique_ptr<SocialSdk>& Installed() {
    static std::unique_ptr<SocialSdk> sdk;
    return sdk;
}
}  // namespace

SocialSdk& SocialSdk::Current() {
    auto& sdk = Installed();
    if (!sdk) sdk = std::make_unique<SocialSdkLog>();
    return *sdk;
}

void SocialSdk::Install(std::unique_ptr<SocialSdk> sdk) {
    // Destroys the previous SDK, so references obtained from Current() earlier must not be used
    // afterwards.
    Installed() = std::move(sdk);
}

void SocialSdkLog::Initialise() {
    initialised_ = true;
    file_.Append(AnalyticsLogFile::CallLine("social", "initialise"));
}

void SocialSdkLog::LogAppEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    file_.AppendEvent("social", eventName, parameters);
}

}  // namespace hitch::platform
