#pragma once
#include <string>
#include <string_view>

#include "platform/sdk/AnalyticsParameters.h"

namespace hitch {

/// Builds one analytics event — its name and text parameters, always led by six defaults
/// from the player data — and sends it to both analytics SDKs.
class EventWriter {
public:
    /// Clears both parameter lists, writes the defaults and opens the event. Needs the
    /// GameDataSystem ("ReportEventSystem 需要 GameDataSystem").
    void StartWrite(std::string_view eventName);
    /// A key may appear once per event, defaults included; a repeated key is refused with
    /// std::invalid_argument and the event is not sent.
    void AddParameter(std::string_view key, std::string_view value);
    /// Sends the open event to both SDKs and closes it; fails when no event is open.
    void FlushEvent();

    const std::string& CurrentEventName() const { return currentEventName_; }
    const platform::AnalyticsParameters& AppsflyerValues() const { return appsflyerValues_; }
    const platform::AnalyticsParameters& FacebookValues() const { return facebookValues_; }

    /// "0.00": two decimals with the game's rounding and the classic locale; a value that
    /// rounds to zero prints "0.00" (never "-0.00").
    static std::string FormatFloat(double value);

private:
    void SetDefaultAppsflyersEventValue();
    void SetDefaultFacebookEventValue();
    static void Add(platform::AnalyticsParameters& values, std::string_view key, std::string_view value);

    platform::AnalyticsParameters appsflyerValues_;
    platform::AnalyticsParameters facebookValues_;
    std::string currentEventName_;
};

}  // namespace hitch
