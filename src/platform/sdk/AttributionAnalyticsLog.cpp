#include "platform/sdk/AttributionAnalyticsLog.h"

#include <nlohmann/json.hpp>

namespace hitch::platform {

namespace {
std::unique_ptr<AttributionAnalytics>& Installed() {
    static std::unique_ptr<AttributionAnalytics> sdk;
    return sdk;
}
}  // namespace

AttributionAnalytics& AttributionAnalytics::Current() {
    auto& sdk = Installed();
    if (!sdk) sdk = std::make_unique<AttributionAnalyticsLog>();
    return *sdk;
}

void AttributionAnalytics::Install(std::unique_ptr<AttributionAnalytics> sdk) {
    Installed() = std::move(sdk);
}

namespace {

// The developer key is a credential: the log shows only that one was given and its last
// characters, enough to tell the Android key from the iOS one.
std::string MaskedKey(const std::string& key) {
    if (key.empty()) return "";
    const size_t shown = key.size() > 8 ? 4 : 0;
    return std::string(key.size() - shown, '*') + key.substr(key.size() - shown);
}

}  // namespace

void AttributionAnalyticsLog::Initialise(const std::string& devKey, const std::string& appId) {
    nlohmann::ordered_json line = AnalyticsLogFile::CallLine("attribution", "initialise");
    line["devKey"] = MaskedKey(devKey);
    line["appId"] = appId;
    file_.Append(line);
}

void AttributionAnalyticsLog::Start() {
    started_ = true;
    file_.Append(AnalyticsLogFile::CallLine("attribution", "start"));
}

void AttributionAnalyticsLog::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    file_.AppendEvent("attribution", eventName, parameters);
}

}  // namespace hitch::platform
