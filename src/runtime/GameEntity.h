#pragma once
#include <any>

#include "platform/framework/Entity.h"

namespace hitch {

class GameEntityLogic;

/// The game's entity: forwards the framework's entity hooks to the entity logic that the
/// template carries. The logic is initialised once per instance (its first show).
class GameEntity final : public platform::Entity {
public:
    GameEntityLogic* Logic() const { return logic_.Get(); }

    void OnInit(int entityId, const std::string& entityAssetName, platform::EntityGroup* entityGroup,
                bool isNewInstance, const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnRecycle() override;

private:
    platform::Ref<GameEntityLogic> logic_;
};

}  // namespace hitch
