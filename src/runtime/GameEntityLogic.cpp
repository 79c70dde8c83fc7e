#include "runtime/GameEntityLogic.h"

#include "platform/core/GameObject.h"
#include "runtime/GameEntity.h"

namespace hitch {

void GameEntityLogic::SetVisible(bool visible) {
    visible_ = visible;
    if (GetGameObject()->ActiveSelf() != visible) GetGameObject()->SetActive(visible);
}

void GameEntityLogic::OnInit(const std::any& /*userData*/) {
    entity_ = platform::Ref<GameEntity>(GetGameObject()->GetComponent<GameEntity>());
    homeParent_ = platform::Ref<platform::Transform>(GetTransform()->Parent());
    originalLayer_ = GetGameObject()->Layer();
}

void GameEntityLogic::OnShow(const std::any& /*userData*/) {
    available_ = true;
    SetVisible(true);
    SetEnabled(true);
}

void GameEntityLogic::OnHide(bool isShutdown, const std::any& /*userData*/) {
    if (isShutdown) return;
    // Layers are left alone: each object keeps its own (the truck's precise-area sphere sits on a
    // layer that touches nothing, and must stay there for the next level).
    SetVisible(false);
    available_ = false;
    GetTransform()->SetParent(homeParent_.Get(), true);
    RemoveAllComponents();
    SetEnabled(false);
}

}  // namespace hitch
