/*
 * Collects one event at a time in two parallel parameter lists, one per analytics SDK. StartWrite
 * must come first, since it empties the lists and writes the defaults; AddParameter then extends
 * both lists, and FlushEvent sends them. A non-empty event name is what marks an event as open.
 */
#include "services/EventWriter.h"

#include <charconv>
#include <stdexcept>

#include "data/GameDataSystem.h"
#include "platform/core/Application.h"
#include "platform/math/Mathf.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "util/GameLogicException.h"

namespace hitch {

namespace {

// Numbers are written with to_chars: locale-independent, and into a buffer on the stack,
// since the defaults are written for every event and some events come every few frames.
struct Decimal {
    // `text` must stay declared before `size`, because the initializer of `size` writes into it. A
    // long long needs at most 20 characters with its sign, so 24 are enough.
    explicit Decimal(long long value)
        : size(static_cast<size_t>(std::to_chars(text, text + sizeof text, value).ptr - text)) {}
    // The view points into this object and has no terminating zero. A temporary passed to Add
    // lives until that call returns, but the view must not be kept longer.
    operator std::string_view() const { return {text, size}; }
    char text[24];
    size_t size;
};

}  // namespace

std::string EventWriter::FormatFloat(double value) {
    // Rounding comes before formatting, so -0.004 becomes a negative zero here, is replaced by
    // plain zero below and prints as "0.00".
    double rounded = platform::Mathf::Round(value, 2);
    if (rounded == 0) rounded = 0;  // drops the sign of a negative zero
    // Fixed with two decimals, as printf's "%.2f"; large enough for any double.
    char text[400];
    // The largest double has 309 digits before the point; with sign, point and two decimals that
    // makes 313 characters.
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 2);
    return std::string(text, result.ptr);
}

void EventWriter::Add(platform::AnalyticsParameters& values, std::string_view key, std::string_view value) {
    // Scans the list before adding, so a refused key leaves it unchanged.
    for (const auto& [k, v] : values)
        if (k == key)
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        std::string(key));
    values.Add(key, value);
}

void EventWriter::SetDefaultAppsflyersEventValue() {
    GameDataSystem* data = GameDataSystem::Current();
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    Add(appsflyerValues_, "version", platform::Application::Version());
    Add(appsflyerValues_, "device_id", platform::Application::DeviceUniqueIdentifier());
    Add(appsflyerValues_, "total_gameslength", Decimal(data->TotalGameTime()));
    Add(appsflyerValues_, "level", Decimal(data->VirtualLevel()));
    Add(appsflyerValues_, "games", Decimal(data->StartGameTimes()));
    Add(appsflyerValues_, "total_logintimes", Decimal(data->GameLaunchTimes()));
}

void EventWriter::SetDefaultFacebookEventValue() {
    GameDataSystem* data = GameDataSystem::Current();
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    Add(facebookValues_, "version", platform::Application::Version());
    Add(facebookValues_, "device_id", platform::Application::DeviceUniqueIdentifier());
    Add(facebookValues_, "total_gameslength", Decimal(data->TotalGameTime()));
    Add(facebookValues_, "level", Decimal(data->VirtualLevel()));
    Add(facebookValues_, "games", Decimal(data->StartGameTimes()));
    Add(facebookValues_, "total_logintimes", Decimal(data->GameLaunchTimes()));
}

void EventWriter::StartWrite(std::string_view eventName) {
    appsflyerValues_.Clear();
    facebookValues_.Clear();
    SetDefaultAppsflyersEventValue();
    SetDefaultFacebookEventValue();
    // Set last, so that a failure while writing the defaults does not open this event.
    currentEventName_ = eventName;
}

void EventWriter::AddParameter(std::string_view key, std::string_view value) {
    // Both lists receive the same keys, so a repeated key already throws here, before either list
    // has changed.
    Add(appsflyerValues_, key, value);
    Add(facebookValues_, key, value);
}

void EventWriter::FlushEvent() {
    if (currentEventName_.empty()) throw GameLogicException("无法发送事件,没有设置事件名称");
    platform::AttributionAnalytics::Current().SendEvent(currentEventName_, appsflyerValues_);
    platform::SocialSdk::Current().LogAppEvent(currentEventName_, facebookValues_);
    // Closes the event, so a second flush without StartWrite throws. The parameters stay readable
    // until the next StartWrite clears them.
    currentEventName_.clear();
}

}  // namespace hitch
