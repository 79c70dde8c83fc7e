#pragma once
#include "platform/framework/UIForm.h"

namespace hitch {

/// The game's form component: its open call is empty, so the form service never runs the
/// form logic's OnOpen itself; UISystem does, with the caller's user data.
class GameUIForm final : public platform::UIForm {
public:
    void OnOpen(const std::any& /*userData*/) override {}
};

}  // namespace hitch
