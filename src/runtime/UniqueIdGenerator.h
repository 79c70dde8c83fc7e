#pragma once

namespace hitch {

/// Process-wide counter that numbers the classes of systems, components, events and forms.
/// Each class draws its id once, on first use, so ids differ between classes within a run
/// but depend on the order of first use; they are never stored.
class UniqueIdGenerator {
public:
    /// Returns the counter (0 on the first call), then increments it.
    static int GetUniqueId();
};

}  // namespace hitch
