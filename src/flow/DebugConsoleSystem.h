#pragma once
#include "runtime/SystemBase.h"

namespace hitch {

/// Gives the developer console its actions: "清空存档" replaces the player record by a new one,
/// saves it at once and quits; the rating actions show the rating form now, or forget every
/// earlier ask so the prompt starts over. Lists them as a recycling list. Created at
/// start-up; lives for the whole run.
class DebugConsoleSystem final : public SystemBase<DebugConsoleSystem> {
public:
    static constexpr const char* ClearSaveActionName = "清空存档";
    static constexpr const char* OpenRatingActionName = "Show the rating form";
    static constexpr const char* ResetRatingActionName = "Ask for a rating again";

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<DebugConsoleSystem>;
    DebugConsoleSystem() = default;
    static void ClearSave();
    static void OpenRating();
    static void ResetRating();

    int clearSaveAction = 0;  ///< console registration ids
    int openRatingAction = 0;
    int resetRatingAction = 0;
};

}  // namespace hitch
