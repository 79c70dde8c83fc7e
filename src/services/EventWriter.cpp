#include "services/EventWriter.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "data/GameDataSystem.h"
#include "platform/core/Application.h"
#include "platform/math/Mathf.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "util/GameLogicException.h"

namespace hitch {

namespace {

std::string Decimal(long long value) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

}  // namespace

std::string EventWriter::FormatFloat(double value) {
    double rounded = platform::Mathf::Round(value, 2);
    if (rounded == 0) rounded = 0;  // drops the sign of a negative zero
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << std::fixed << std::setprecision(2) << rounded;
    return s.str();
}

void EventWriter::Add(platform::AnalyticsParameters& values, const std::string& key,
                      const std::string& value) {
    for (const auto& [k, v] : values)
        if (k == key)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    values.emplace_back(key, value);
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

void EventWriter::StartWrite(const std::string& eventName) {
    appsflyerValues_.clear();
    facebookValues_.clear();
    SetDefaultAppsflyersEventValue();
    SetDefaultFacebookEventValue();
    currentEventName_ = eventName;
}

void EventWriter::AddParameter(const std::string& key, const std::string& value) {
    Add(appsflyerValues_, key, value);
    Add(facebookValues_, key, value);
}

void EventWriter::FlushEvent() {
    if (currentEventName_.empty()) throw GameLogicException("无法发送事件,没有设置事件名称");
    platform::AttributionAnalytics::Current().SendEvent(currentEventName_, appsflyerValues_);
    platform::SocialSdk::Current().LogAppEvent(currentEventName_, facebookValues_);
    currentEventName_.clear();
}

}  // namespace hitch
