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

namespace {
void SetLayerRecursively(platform::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (platform::Transform* child : go->GetTransform()->Children())
        SetLayerRecursively(child->GetGameObject(), layer);
}
}  // namespace

void GameEntityLogic::OnHide(bool isShutdown, const std::any& /*userData*/) {
    if (isShutdown) return;
    // Whatever layer a level gave it, the pooled instance goes back as it came.
    SetLayerRecursively(GetGameObject(), originalLayer_);
    SetVisible(false);
    available_ = false;
    GetTransform()->SetParent(homeParent_.Get(), true);
    RemoveAllComponents();
    SetEnabled(false);
}

}  // namespace hitch
