#pragma once
#include "runtime/UniqueIdGenerator.h"
#include "ui/UIConfig.h"

namespace hitch {

/// A form class's type: drawn from the shared counter on first use, which also registers
/// the form. Use as `static int UniqueId() { return FormTypeOf<BattleForm>("BattleForm", UiDepth::Control);
/// }`.
template <class Form>
int FormTypeOf(const char* assetName, int depth, bool coverFullScreen = false) {
    static const int id = [&] {
        const int drawn = UniqueIdGenerator::GetUniqueId();
        UIConfig::RegisterForm(drawn, assetName, depth, coverFullScreen);
        return drawn;
    }();
    return id;
}

}  // namespace hitch
