/*
 * Passes the entity's lifecycle calls on to the GameEntityLogic of the same object, which is
 * looked up once, when the instance is new, and kept for later uses.
 */
#include "runtime/GameEntity.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "runtime/GameEntityLogic.h"

namespace hitch {

void GameEntity::OnInit(int entityId, const std::string& entityAssetName, platform::EntityGroup* entityGroup,
                        bool isNewInstance, const std::any& userData) {
    id_ = entityId;
    assetName_ = entityAssetName;
    // A reused instance renews just its id and asset name: it keeps its group and logic, and the
    // logic's OnInit does not run again.
    if (isNewInstance)
        group_ = entityGroup;
    else if (group_ != entityGroup)
        return;
    if (!isNewInstance) return;
    logic_ = platform::Ref<GameEntityLogic>(GetComponent<GameEntityLogic>());
    if (GameEntityLogic* logic = logic_.Get()) {
        // A faulty logic must not stop the entity machinery; the fault is logged.
        try {
            logic->OnInit(userData);
        } catch (const std::exception& e) {
            platform::Debug::LogException(e, "GameEntityLogic.OnInit on '" + GetGameObject()->Name() + "'");
        }
    }
}

void GameEntity::OnShow(const std::any& userData) {
    // Unlike in OnInit and OnRecycle, an exception from the logic goes on to the caller.
    if (GameEntityLogic* logic = logic_.Get()) logic->OnShow(userData);
}

void GameEntity::OnHide(bool isShutdown, const std::any& userData) {
    if (GameEntityLogic* logic = logic_.Get()) logic->OnHide(isShutdown, userData);
}

void GameEntity::OnRecycle() {
    if (GameEntityLogic* logic = logic_.Get()) {
        try {
            logic->OnRecycle();
        } catch (const std::exception& e) {
            platform::Debug::LogException(e,
                                          "GameEntityLogic.OnRecycle on '" + GetGameObject()->Name() + "'");
        }
    }
    // EntitySystem hands out ids from 1, so 0 matches none of them; the reset also happens after a
    // logged fault.
    id_ = 0;
}

}  // namespace hitch
