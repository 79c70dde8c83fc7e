#pragma once

namespace hitch {

/// Run order of lightweight components: lower runs earlier, ties in attach order.
struct ComponentPriority {
    static constexpr int Common = 0;
    static constexpr int AfterCommon = 1;
};

}  // namespace hitch
