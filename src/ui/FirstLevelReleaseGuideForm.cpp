#include "ui/FirstLevelReleaseGuideForm.h"

#include "platform/async/Awaitables.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/tween/Tweens.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "runtime/events/OnLoosenSteerWheelEventArgs.h"
#include "ui/BattleForm.h"
#include "ui/FormAnimation.h"
#include "ui/SteerWheel.h"
#include "ui/UIUtility.h"
#include "util/ExtensionUtility.h"

namespace hitch {

using namespace platform;

void FirstLevelReleaseGuideForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (handRoot) handInitialLocalPosition = handRoot->LocalPosition();
}

void FirstLevelReleaseGuideForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    FormAnimation::StartLiftLoop(handRoot, handInitialLocalPosition);
}

Task<void> FirstLevelReleaseGuideForm::StartReleaseGuideAsync() {
    const LifeWatch alive = LifeWatch::For<FirstLevelReleaseGuideForm>(this);
    // A player who coasts in with no finger on the wheel has already let go: the guide is
    // done at once, or the game would wait for a release that cannot come.
    if (IsSteerWheelHeld()) {
        Time::SetTimeScale(0);
        released_ = false;
        // Held for the wait only: the handle lets go however the wait ends.
        const EventSubscription loosen =
            Events()->Listen(OnLoosenSteerWheelEventArgs::UniqueId(),
                             EventService::Handler(this, &FirstLevelReleaseGuideForm::OnLoosenSteerWheel));
        // The event service and the frame loop keep running while time is frozen.
        // A named awaitable: GCC 12 destroys some temporaries of a co_await twice.
        WaitUntil untilReleased([this, alive] { return !alive.Alive() || released_; });
        co_await untilReleased;
        Time::SetTimeScale(1);
        if (!alive.Alive()) co_return;  // the form went away with the game: time is restored all the same
    }
    Time::SetTimeScale(1);
    Events()->Fire(this, OnCarReleaseGuideCompleteEventArgs::Create());
    CloseSelf();
}

bool FirstLevelReleaseGuideForm::IsSteerWheelHeld() {
    BattleForm* battle = UIUtility::GetForm<BattleForm>(BattleForm::UniqueId());
    return battle && battle->steerWheel && battle->steerWheel->IsTouching();
}

void FirstLevelReleaseGuideForm::OnLoosenSteerWheel(void*, EventArgs&) {
    released_ = true;
}

void FirstLevelReleaseGuideForm::OnClose(bool isShutdown, const std::any& userData) {
    GameUIFormLogic::OnClose(isShutdown, userData);
    if (handRoot) Tweens::Kill(handRoot);
}

}  // namespace hitch
