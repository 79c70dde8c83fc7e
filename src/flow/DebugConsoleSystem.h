#pragma once
#include "runtime/SystemBase.h"

namespace hitch {

/// Gives the developer console its "清空存档" action: the player record is replaced by a new
/// one and saved at once, then the game quits. Created at start-up; lives for the whole run.
class DebugConsoleSystem final : public SystemBase<DebugConsoleSystem> {
public:
    static constexpr const char* ClearSaveActionName = "清空存档";

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<DebugConsoleSystem>;
    DebugConsoleSystem() = default;
    static void ClearSave();

    int clearSaveAction = 0;  ///< console registration id
};

}  // namespace hitch
