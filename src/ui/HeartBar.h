#pragma once
#include <functional>
#include <vector>

#include "platform/framework/EventPool.h"
#include "platform/framework/EventSubscription.h"
#include "ui/StaticUIElement.h"

namespace hitch::platform {
class FieldReader;
}  // namespace hitch::platform

namespace hitch {

class Heart;

/// The row of hearts showing the truck's hit points; each damage event breaks the
/// rightmost whole heart.
class HeartBar final : public StaticUIElement {
public:
    static void Read(HeartBar& component, platform::FieldReader& reader);

    std::vector<Heart*> hearts;  ///< left to right

    int NextHeartIndex() const { return nextHeartIndex; }

    static constexpr const char* kTruckSettingPath = "Assets/Game/Setting/TruckSetting.asset";
    /// Where the truck's initial hit points come from; without a source, the setting of the truck
    /// shown for the level, or with none shown the truck template's settings asset
    /// (kTruckSettingPath). An empty function restores that.
    static void SetTruckInitialHpSource(std::function<int()> source);
    /// The current source's answer; throws when there is no truck to ask.
    static int TruckInitialHp();

    /// Throws "车辆血量和UI上心数量不一致。车辆hp {0}。 UI心数量{1}" when the counts differ.
    void OnOpen(const std::any& userData) override;
    void OnClose() override;
    void OnDepthChanged(int sortingOrder) override;

private:
    void OnCarGetCollisionDamage(void* sender, platform::EventArgs& e);
    int32_t nextHeartIndex = 0;
    platform::EventSubscription collisionDamage_;
};

}  // namespace hitch
