/*
 * Turns the parked vehicles into a running play and ends it with a result. Entering the node
 * starts the watch and the frame-rate recording, exchanges the parked components of truck and
 * trailer for the driving ones, then listens for the events that steer the play. Both result
 * handlers go through OnLevelEnd, which stops the two recordings and reports, before they leave by
 * their own port. The truck and trailer must already be loaded, because StartGame works on them
 * straight away.
 */
#include "flow/InGameNode.h"

#include "data/GameDataSystem.h"
#include "flow/LevelCarSystem.h"
#include "flow/LevelTimerSystem.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "runtime/events/OnCarEnterLevelCompleteAreaEventArgs.h"
#include "runtime/events/OnCarTouchReleaseGuideAreaEventArgs.h"
#include "services/QualitySystem.h"
#include "services/ReportEventSystem.h"
#include "ui/FirstLevelReleaseGuideForm.h"
#include "ui/UIUtility.h"
#include "util/ExtensionUtility.h"
#include "vehicle/CarCameraImpulseGenerator.h"
#include "vehicle/CarCollisionDetector.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarFixedBeforeStart.h"
#include "vehicle/CarHealth.h"
#include "vehicle/CarLevelCompleteAreaDetector.h"
#include "vehicle/CarPlayableAreaDetector.h"
#include "vehicle/CarRaceNormalAccurateAreaDetector.h"
#include "vehicle/CarReleaseGuideAreaDetector.h"
#include "vehicle/TrailerCollisionDetector.h"
#include "vehicle/TrailerEntity.h"
#include "vehicle/TrailerFixedBeforeStart.h"

namespace hitch {

using namespace platform;

const ProcedureGraphNodeAttribute& InGameNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("游戏进行中", "游戏进行中", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& InGameNode::FlowOutPorts() {
    // The port numbers are the ones the handlers pass to ExitProcedure: 0 from OnLevelComplete, 1
    // from OnCarCrashed. Renumbering one side alone would send a result down the wrong path.
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "抵达终点，成功结算", ""},
                                                                {1, "撞击过多，失败结算", ""}};
    return ports;
}

void InGameNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    StartGame();
}

void InGameNode::StartGame() {
    // The timer system is created here and not during loading, so loading time never counts.
    // OnLevelEnd relies on it through Require.
    LevelTimerSystem::Create()->StartWatch();
    ProcedureNodeBase::Require<QualitySystem>().StartRecordAverageFrameRate();
    CarEntity* car = ProcedureNodeBase::Require<LevelCarSystem>().CarEntity();
    // Undoes the last step of LevelCarSystem's parking: the component was attached at load time
    // and is found again by its class id.
    car->RemoveComponent(CarFixedBeforeStart::ClassId());
    car->AddComponent(MakeLightweightComponent<CarEngine>());
    car->AddComponent(MakeLightweightComponent<CarLevelCompleteAreaDetector>());
    car->AddComponent(MakeLightweightComponent<CarRaceNormalAccurateAreaDetector>());
    car->AddComponent(MakeLightweightComponent<CarHealth>());
    car->AddComponent(MakeLightweightComponent<CarCollisionDetector>());
    car->AddComponent(MakeLightweightComponent<CarCameraImpulseGenerator>());
    car->AddComponent(MakeLightweightComponent<CarPlayableAreaDetector>());
    // Only virtual level 1 gets the guide detector. The subscription to its event below is made on
    // every level and simply has no detector on this truck to serve on level 2 and up.
    if (ProcedureNodeBase::Require<GameDataSystem>().VirtualLevel() == 1)
        car->AddComponent(MakeLightweightComponent<CarReleaseGuideAreaDetector>());
    TrailerEntity* trailer = ProcedureNodeBase::Require<LevelCarSystem>().TrailerEntity();
    trailer->RemoveComponent(TrailerFixedBeforeStart::ClassId());
    trailer->AddComponent(MakeLightweightComponent<TrailerCollisionDetector>());

    EventService* events = Events();
    levelComplete = events->Listen(OnCarEnterLevelCompleteAreaEventArgs::UniqueId(),
                                   EventService::Handler(this, &InGameNode::OnLevelComplete));
    carCrashed = events->Listen(OnCarCrashedEventArgs::UniqueId(),
                                EventService::Handler(this, &InGameNode::OnCarCrashed));
    releaseGuideArea = events->Listen(OnCarTouchReleaseGuideAreaEventArgs::UniqueId(),
                                      EventService::Handler(this, &InGameNode::OnCarTouchReleaseGuideArea));
    ProcedureNodeBase::Require<ReportEventSystem>().ReportGameStart();
}

// The result is reported before the exit, because the report reads the timer and the truck, which
// level unloading removes.
void InGameNode::OnLevelComplete(void*, EventArgs&) {
    OnLevelEnd(true, nullptr);
    ExitProcedure(0, nullptr);
}

void InGameNode::OnCarCrashed(void*, EventArgs& e) {
    // The cast gives null for arguments of another type. The play still ends as a fail then, with
    // HitPoints as the reported reason.
    const auto* crash = dynamic_cast<const OnCarCrashedEventArgs*>(&e);
    OnLevelEnd(false, CarCrashReasonName(crash ? crash->Reason() : CarCrashReason::HitPoints));
    ExitProcedure(1, nullptr);
}

void InGameNode::OnLevelEnd(bool isWin, const char* failReason) {
    float seconds = 0, realSeconds = 0;
    // StopWatch hands out both clocks, but only the real seconds go into the report, so slowed or
    // paused game time doesn't shorten the reported play.
    ProcedureNodeBase::Require<LevelTimerSystem>().StopWatch(seconds, realSeconds);
    const int fps = ProcedureNodeBase::Require<QualitySystem>().StopRecordAverageFrameRate();
    const Vector3 carPosition =
        ProcedureNodeBase::Require<LevelCarSystem>().CarEntity()->GetTransform()->Position();
    ProcedureNodeBase::Require<ReportEventSystem>().ReportLevelResult(
        fps, ReportEventSystem::WholeSeconds(realSeconds), carPosition, isWin ? "victory" : "fail",
        failReason ? failReason : "");
}

void InGameNode::OnCarTouchReleaseGuideArea(void*, EventArgs&) {
    // The guide runs once per play.
    releaseGuideArea.Reset();
    // Not awaited: the handler returns while the form is still opening, and play goes on
    // meanwhile.
    ReleaseGuideAsync().Forget();
}

// Static, so it holds no pointer to the node and can finish after the node has been left. When no
// form comes back, the guide is skipped.
Task<void> InGameNode::ReleaseGuideAsync() {
    auto* form =
        co_await UIUtility::OpenFormAsync<FirstLevelReleaseGuideForm>(FirstLevelReleaseGuideForm::UniqueId());
    if (form) co_await form->StartReleaseGuideAsync();
}

void InGameNode::OnExit() {
    ProcedureNodeBase::OnExit();
    // The handlers are bound to this node, so the subscriptions must end with the play; otherwise
    // a later crash event could ask for a second exit. The guide's subscription may already have
    // been reset by its own handler.
    levelComplete.Reset();
    carCrashed.Reset();
    releaseGuideArea.Reset();
}

}  // namespace hitch
