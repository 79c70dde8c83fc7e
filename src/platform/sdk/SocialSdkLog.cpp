#include "platform/sdk/SocialSdkLog.h"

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
    Installed() = std::move(sdk);
}

void SocialSdkLog::Initialise() {
    initialised_ = true;
    nlohmann::ordered_json line;
    line["sdk"] = "social";
    line["call"] = "initialise";
    file_.Append(line);
}

void SocialSdkLog::LogAppEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json line;
    line["sdk"] = "social";
    line["call"] = "event";
    line["event"] = eventName;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) values[key] = value;
    line["parameters"] = std::move(values);
    file_.Append(line);
}

}  // namespace hitch::platform
