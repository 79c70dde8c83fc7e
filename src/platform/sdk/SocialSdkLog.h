#pragma once
#include "platform/sdk/AnalyticsLogFile.h"
#include "platform/sdk/SocialSdk.h"

namespace hitch::platform {

/// Stand-in for the social-network SDK: every call becomes a line of
/// "<data folder>/analytics_social.jsonl"; initialised once Initialise has run.
class SocialSdkLog final : public SocialSdk {
public:
    static constexpr const char* FileName = "analytics_social.jsonl";
    explicit SocialSdkLog(FileSystem* fs = nullptr) : file_(FileName, fs) {}

    void Initialise() override;
    bool IsInitialized() const override { return initialised_; }
    void LogAppEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    AnalyticsLogFile& File() { return file_; }

private:
    AnalyticsLogFile file_;
    bool initialised_ = false;
};

}  // namespace hitch::platform
