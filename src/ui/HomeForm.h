#pragma once
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch {

/// Shown over a loaded level until the first touch: the title and the hint to hold the wheel.
class HomeForm final : public GameUIFormLogic {
public:
    static int UniqueId() { return FormTypeOf<HomeForm>("HomeForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }
};

}  // namespace hitch
