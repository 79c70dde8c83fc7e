#pragma once
#include "platform/framework/EntityHelper.h"

namespace hitch {

/// Makes instances game entities: each lives under its group's helper object and carries a
/// GameEntity (added when the template has none).
class CustomEntityHelper final : public platform::EntityHelper {
public:
    platform::Entity* CreateEntity(platform::GameObject* instance, platform::EntityGroup& group,
                                   const std::any& userData) override;
};

}  // namespace hitch
