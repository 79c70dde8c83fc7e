/*
 * Counts damage events down through the hearts, from the last index to the first. OnOpen checks
 * that there are as many hearts as initial hit points, restores them and subscribes; OnClose ends
 * the subscription. In between, nextHeartIndex names the heart that the next hit breaks, and it
 * reaches -1 once the bar is used up.
 */
#include "ui/HeartBar.h"

#include <string>

#include "data/TruckSetting.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCarGetCollisionDamageEventArgs.h"
#include "services/SoundUtility.h"
#include "ui/Heart.h"
#include "util/GameLogicException.h"
#include "vehicle/CarEntity.h"

namespace hitch {

using namespace platform;

namespace {
// A function-local static is built on first use, so a source can be set even during static
// initialisation of another file.
std::function<int()>& Source() {
    static std::function<int()> source;
    return source;
}
}  // namespace

void HeartBar::SetTruckInitialHpSource(std::function<int()> source) {
    Source() = std::move(source);
}

int HeartBar::TruckInitialHp() {
    if (Source()) return Source()();
    // The hearts stand for the shown truck's hit points, whatever setting that truck carries.
    if (CarEntity* truck = CarEntity::Shown(); truck && truck->CarSetting())
        return truck->CarSetting()->CollisionParameter().InitialHp();
    // No level loaded (a form on its own): the truck template's own settings asset.
    auto setting = AssetDatabase::LoadShared<TruckSetting>(kTruckSettingPath);
    if (!setting) throw GameLogicException(std::string(kTruckSettingPath) + ": not a truck setting");
    return setting->CollisionParameter().InitialHp();
}

void HeartBar::OnOpen(const std::any& userData) {
    StaticUIElement::OnOpen(userData);
    const int hp = TruckInitialHp();
    const int count = static_cast<int>(hearts.size());
    if (hp != count)
        throw GameLogicException("车辆血量和UI上心数量不一致。车辆hp " + std::to_string(hp) + "。 UI心数量" +
                                 std::to_string(count));
    for (Heart* h : hearts)
        if (h) h->Reset();
    // With three hearts this starts at 2; three hits take it to -1, and a fourth one only plays
    // the sound.
    nextHeartIndex = count - 1;
    // Opening again without a close keeps the existing subscription.
    if (!collisionDamage_.IsSubscribed())
        collisionDamage_ =
            platform::Events()->Listen(OnCarGetCollisionDamageEventArgs::UniqueId(),
                                       EventService::Handler(this, &HeartBar::OnCarGetCollisionDamage));
}

void HeartBar::OnClose() {
    StaticUIElement::OnClose();
    collisionDamage_.Reset();
}

void HeartBar::OnCarGetCollisionDamage(void* /*sender*/, EventArgs& /*e*/) {
    SoundUtility::PlaySound(SoundUtility::HitSoundId);
    // Checked after the sound, so a hit is heard even when no heart is left to break.
    if (nextHeartIndex < 0 || nextHeartIndex >= static_cast<int>(hearts.size())) return;
    if (Heart* h = hearts[static_cast<size_t>(nextHeartIndex)]) h->Break();
    // A null entry uses up its hit too, so index and hit count stay in step.
    --nextHeartIndex;
}

void HeartBar::OnDepthChanged(int sortingOrder) {
    StaticUIElement::OnDepthChanged(sortingOrder);
    // One above the form's own order, so that the particles draw over its canvas: 2300 for the
    // form gives 2301 here.
    for (Heart* h : hearts)
        if (h) h->SetSortingOrder(sortingOrder + 1);
}

}  // namespace hitch
