/*
 * Turns game moments into analytics events. Each report method names an event with StartWrite,
 * adds its parameters as text and ends with FlushEvent, so the one shared writer is not left with
 * a half-built event between calls. The launch and finish reports also read the player data and
 * throw when there is no GameDataSystem.
 */
#include "services/ReportEventSystem.h"

#include "data/GameDataSystem.h"
#include "data/SettingUtility.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "util/GameLogicException.h"

namespace hitch {

using platform::Application;

void ReportEventSystem::OnSystemAttached() {
    // Stays empty when no report setting is loaded; that case is logged and the start-up goes on.
    std::string devKey;
    if (const auto& setting = SettingUtility::ReportSetting())
        devKey = setting->AppsFlyerDevKeyAndroid();
    else
        platform::Debug::LogError(
            "ReportEventSystem: no ReportSetting is loaded; the attribution SDK starts without a key");
    platform::AttributionAnalytics::Current().Initialise(devKey, Application::Identifier());
    platform::AttributionAnalytics::Current().Start();
    platform::SocialSdk::Current().Initialise();
}

void ReportEventSystem::ReportGameLaunch() {
    GameDataSystem* data = GameDataSystem::Current();
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    // The launch counter must already include the current launch: 1 sends the event, while 0 or 2
    // sends nothing.
    if (data->GameLaunchTimes() != 1) return;
    eventWriter_.StartWrite("zuf_pub_progress_res");
    eventWriter_.FlushEvent();
}

// Sends milliseconds under "loadtime", the same parameter name that ReportLevelLoadingTime fills
// with seconds.
void ReportEventSystem::ReportLoginLoadingTime(int64_t loadMilliSeconds) {
    eventWriter_.StartWrite("qorv_Progress_StartLoading");
    eventWriter_.AddParameter("loadtime", std::to_string(loadMilliSeconds));
    eventWriter_.FlushEvent();
}

// Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The value is narrowed to
// float before it is rounded.
int32_t ReportEventSystem::WholeSeconds(double seconds) {
    return platform::Mathf::RoundToInt(static_cast<float>(seconds));
}

void ReportEventSystem::ReportLevelLoadingTime(int32_t loadSeconds) {
    eventWriter_.StartWrite("zuf_pub_progress_levelloading");
    eventWriter_.AddParameter("loadtime", std::to_string(loadSeconds));
    eventWriter_.FlushEvent();
}

void ReportEventSystem::ReportGameStart() {
    eventWriter_.StartWrite("zuf_pub_progress_start");
    eventWriter_.FlushEvent();
}

// Call it between StartWrite and FlushEvent. The result and hit events share it, which keeps their
// position parameters named alike.
void ReportEventSystem::AddPosition(platform::Vector3 p) {
    eventWriter_.AddParameter("player_road_x", EventWriter::FormatFloat(p.x));
    eventWriter_.AddParameter("player_road_y", EventWriter::FormatFloat(p.y));
    eventWriter_.AddParameter("player_road_z", EventWriter::FormatFloat(p.z));
}

void ReportEventSystem::ReportLevelResult(int32_t fps, int32_t levelLength, platform::Vector3 carPosition,
                                          const std::string& result, const std::string& failReason) {
    eventWriter_.StartWrite("zuf_pub_progress_result");
    eventWriter_.AddParameter("level_fps", std::to_string(fps));
    eventWriter_.AddParameter("level_gameslength", std::to_string(levelLength));
    AddPosition(carPosition);
    eventWriter_.AddParameter("level_state", result);
    // Without a reason the parameter is left out altogether rather than sent empty.
    if (!failReason.empty()) eventWriter_.AddParameter("fail_reason", failReason);
    eventWriter_.FlushEvent();
}

void ReportEventSystem::ReportLevelFinish(const std::string& evaluationState, int32_t rewardCoin) {
    GameDataSystem* data = GameDataSystem::Current();
    // Checked before StartWrite, so the exception leaves no started event in the writer.
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    eventWriter_.StartWrite("zuf_pub_progress_finish");
    eventWriter_.AddParameter("state", evaluationState);
    eventWriter_.AddParameter("level_coin", std::to_string(rewardCoin));
    // The total is read at this moment; it includes rewardCoin only if the caller has already
    // added it to the player data.
    eventWriter_.AddParameter("sum_coin", std::to_string(data->SumRewardCoin()));
    eventWriter_.FlushEvent();
}

void ReportEventSystem::ReportOperateAction(int32_t actionTimes, platform::Vector2 screenPosition,
                                            float holdTime) {
    eventWriter_.StartWrite("zuf_pri_progress_action");
    eventWriter_.AddParameter("action_times", std::to_string(actionTimes));
    eventWriter_.AddParameter("player_screen_x", EventWriter::FormatFloat(screenPosition.x));
    eventWriter_.AddParameter("player_screen_y", EventWriter::FormatFloat(screenPosition.y));
    eventWriter_.AddParameter("hold_time", EventWriter::FormatFloat(holdTime));
    eventWriter_.FlushEvent();
}

void ReportEventSystem::ReportCarHit(platform::Vector3 carPosition) {
    eventWriter_.StartWrite("zuf_pri_progress_hit");
    AddPosition(carPosition);
    eventWriter_.FlushEvent();
}

}  // namespace hitch
