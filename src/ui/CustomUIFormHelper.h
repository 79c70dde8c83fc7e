#pragma once
#include "platform/framework/UIFormHelper.h"

namespace hitch {

/// Parents each new form instance under its group's helper at scale 1 and gives it a
/// GameUIForm component.
class CustomUIFormHelper final : public platform::UIFormHelper {
public:
    platform::UIForm* CreateUIForm(platform::GameObject* instance, platform::UIGroup& group,
                                   const std::any& userData) override;
};

}  // namespace hitch
