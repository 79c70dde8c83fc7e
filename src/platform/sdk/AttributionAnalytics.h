#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AnalyticsParameters.h"

namespace hitch::platform {

/// The attribution analytics SDK as the game sees it. The real SDK is outside this game; the
/// stand-in installed by default (AttributionAnalyticsLog) appends each call as one JSON line
/// to a file in the data folder. No event leaves the machine.
class AttributionAnalytics {
public:
    virtual ~AttributionAnalytics() = default;
    virtual void Initialise(const std::string& devKey, const std::string& appId) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;

    /// The installed SDK (the JSON-lines stand-in unless one was installed).
    static AttributionAnalytics& Current();
    /// Installs an SDK; null goes back to the default stand-in.
    static void Install(std::unique_ptr<AttributionAnalytics> sdk);
};

}  // namespace hitch::platform
