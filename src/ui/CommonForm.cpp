/*
 * Shows the coin total and plays the coin burst that pays out a reward. While open, the form
 * listens for coin count events and pops the counter for each one. During a burst the number shown
 * runs ahead of the stored total: each landing coin raises the text, but the stored coins are
 * increased once, when the burst completes.
 */
#include "ui/CommonForm.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "data/GameDataSystem.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCoinCountChangedEventArgs.h"
#include "services/SoundUtility.h"
#include "ui/BurstItemAnimator.h"

namespace hitch {

using namespace platform;

// Constructor and destructor are defined here, where BurstItemAnimator is a complete type that its
// owning pointer can delete.
CommonForm::CommonForm() = default;
CommonForm::~CommonForm() = default;

void CommonForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    burstCoinAnimator = std::make_unique<BurstItemAnimator>(burstCoinTemplate);
}

void CommonForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    // Guards against a second subscription if the form opens again without a close.
    if (!coinCountChanged_.IsSubscribed())
        coinCountChanged_ =
            platform::Events()->Listen(OnCoinCountChangedEventArgs::UniqueId(),
                                       EventService::Handler(this, &CommonForm::OnCoinCountChanged));
    GameDataSystem* data = GameDataSystem::Current();
    if (coinCountText) coinCountText->SetText(std::to_string(data ? data->Coin() : 0));
}

void CommonForm::OnClose(bool isShutdown, const std::any& userData) {
    GameUIFormLogic::OnClose(isShutdown, userData);
    coinCountChanged_.Reset();
}

void CommonForm::OnCoinCountChanged(void* /*sender*/, EventArgs& e) {
    ShowCoinCount(static_cast<OnCoinCountChangedEventArgs&>(e).Count());
}

void CommonForm::ShowCoinCount(int count) {
    if (!coinCountText) return;
    coinCountText->SetText(std::to_string(count));
    Transform* t = coinCountText->GetTransform();
    // Coins can land faster than one pop lasts, and two tweens would then fight over the scale.
    Tweens::Kill(t);
    t->SetLocalScale(Vector3::one() * scaleDownWhenCoinCountChanged);
    Tweens::Scale(t, 1.0f, scaleDurationWhenCoinCountChanged).SetEase(Ease::OutBack);
}

void CommonForm::BurstCoinAndDiamondAnimation(int coinCount, int diamondCount, Vector3 burstPoint,
                                              std::function<void()> onComplete) {
    if (coinCount <= 0 && diamondCount <= 0) {
        if (onComplete) onComplete();
        return;
    }
    // Diamonds have no burst and no currency: a positive diamond count never completes.
    auto pending = std::make_shared<int>((coinCount > 0 ? 1 : 0) + (diamondCount > 0 ? 1 : 0));
    if (coinCount <= 0 || !burstCoinAnimator) return;
    const Vector3 end = burstCoinEndPoint ? burstCoinEndPoint->Position() : burstPoint;
    // The counter counts up as each coin lands, to the credited total with the last one.
    GameDataSystem* data = GameDataSystem::Current();
    // Read before the burst, while the new coins are not yet credited.
    const int shownBefore = data ? data->Coin() : 0;
    // At least 1, because it is the divisor below.
    const int items = std::max(1, burstCoinCount);
    // The animator copies the callback into each item's tween, so the count is shared for all
    // copies to advance together.
    auto landed = std::make_shared<int>(0);
    Ref<CommonForm> self(this);
    burstCoinAnimator->PlayAnimation(
        burstCoinCount, burstPoint, burstCoinStartSpawnRange, burstCoinStartControlPointRange, end,
        burstCoinEndRange, burstCoinEndControlPointRange, burstCoinAnimTime, burstCoinSpawnInterval,
        [coinCount, pending, onComplete] {
            if (GameDataSystem* data = GameDataSystem::Current()) data->IncreaseCoin(coinCount);
            if (--*pending == 0 && onComplete) onComplete();
        },
        [self, landed, shownBefore, coinCount, items] {
            SoundUtility::PlaySound(SoundUtility::CoinLandSoundId);
            *landed = std::min(*landed + 1, items);
            // With 100 coins before, 10 to pay and 4 items, the text steps through 102, 105, 107
            // and 110. Multiplying before dividing makes the last step exact, and 64 bits keep the
            // product from overflowing.
            const int64_t shown = shownBefore + int64_t{coinCount} * *landed / items;
            if (CommonForm* form = self.Get())
                form->ShowCoinCount(static_cast<int>(std::min<int64_t>(shown, INT32_MAX)));
        });
}

}  // namespace hitch
