#pragma once
#include "platform/sdk/AnalyticsLogFile.h"
#include "platform/sdk/AttributionAnalytics.h"

namespace hitch::platform {

/// Stand-in for the attribution SDK: every call becomes a line of
/// "<data folder>/analytics_attribution.jsonl", e.g.
/// {"sdk":"attribution","call":"event","event":"zuf_pub_progress_start","parameters":{...}}.
class AttributionAnalyticsLog final : public AttributionAnalytics {
public:
    static constexpr const char* FileName = "analytics_attribution.jsonl";
    explicit AttributionAnalyticsLog(FileSystem* fs = nullptr) : file_(FileName, fs) {}

    void Initialise(const std::string& devKey, const std::string& appId) override;
    void Start() override;
    void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    AnalyticsLogFile& File() { return file_; }

private:
    AnalyticsLogFile file_;
    bool started_ = false;
};

}  // namespace hitch::platform
