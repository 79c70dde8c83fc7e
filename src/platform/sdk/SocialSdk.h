#pragma once
#include <memory>
#include <string>

#include "platform/sdk/AnalyticsParameters.h"

namespace hitch::platform {

/// The social-network SDK as the game sees it: initialise, say whether it is initialised,
/// log a named application event. The default stand-in (SocialSdkLog) appends each call as
/// one JSON line to a file in the data folder and is initialised once initialised.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual void Initialise() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LogAppEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;

    static SocialSdk& Current();
    /// Installs an SDK; null goes back to the default stand-in.
    static void Install(std::unique_ptr<SocialSdk> sdk);
};

}  // namespace hitch::platform
