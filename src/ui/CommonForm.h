#pragma once
#include <functional>
#include <memory>

#include "platform/framework/EventPool.h"
#include "platform/framework/EventSubscription.h"
#include "platform/math/Vector3.h"
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class RectTransform;
class Text;
}  // namespace hitch::platform

namespace hitch {

class BurstItemAnimator;

/// The coin counter: pops when the count changes and takes in the bursts of flying coins
/// when coins are awarded.
class CommonForm final : public GameUIFormLogic {
public:
    static void Read(CommonForm& component, platform::FieldReader& reader);

    static int UniqueId() { return FormTypeOf<CommonForm>("CommonForm", UiDepth::Coin); }
    int FormType() const override { return UniqueId(); }
    CommonForm();
    ~CommonForm() override;

    platform::Text* coinCountText = nullptr;
    float scaleDownWhenCoinCountChanged = 0.5f;
    float scaleDurationWhenCoinCountChanged = 0.4f;  ///< seconds
    platform::RectTransform* burstCoinTemplate = nullptr;
    platform::RectTransform* burstCoinEndPoint = nullptr;
    int burstCoinCount = 10;
    float burstCoinAnimTime = 0.7f;        ///< seconds
    float burstCoinSpawnInterval = 0.05f;  ///< seconds
    float burstCoinStartSpawnRange = 1;
    float burstCoinStartControlPointRange = 2;
    float burstCoinEndRange = 1;
    float burstCoinEndControlPointRange = 2;

    BurstItemAnimator* BurstCoinAnimator() const { return burstCoinAnimator.get(); }
    /// Flies coins from a world point into the counter, credits them, then calls back.
    void BurstCoinAndDiamondAnimation(int coinCount, int diamondCount, platform::Vector3 burstPoint,
                                      std::function<void()> onComplete);

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

private:
    void OnCoinCountChanged(void* sender, platform::EventArgs& e);
    /// Writes `count` on the counter and pops it.
    void ShowCoinCount(int count);
    std::unique_ptr<BurstItemAnimator> burstCoinAnimator;
    platform::EventSubscription coinCountChanged_;
};

}  // namespace hitch
