/*
 * Registers three developer actions when the system is attached and removes them when it is
 * detached, keeping the returned ids in between. The actions are static functions, so they find
 * the game data through GameDataSystem::Current when they run instead of through this object.
 */
#include "flow/DebugConsoleSystem.h"

#include "data/GameDataSystem.h"
#include "platform/core/Application.h"
#include "platform/sdk/DebugConsole.h"
#include "ui/AppScoreForm.h"
#include "ui/ConsoleActionList.h"
#include "ui/UIUtility.h"

namespace hitch {

void DebugConsoleSystem::OnSystemAttached() {
    ConsoleActionList::Install();
    clearSaveAction =
        platform::DebugConsole::RegisterAction(ClearSaveActionName, &DebugConsoleSystem::ClearSave);
    openRatingAction =
        platform::DebugConsole::RegisterAction(OpenRatingActionName, &DebugConsoleSystem::OpenRating);
    resetRatingAction =
        platform::DebugConsole::RegisterAction(ResetRatingActionName, &DebugConsoleSystem::ResetRating);
}

void DebugConsoleSystem::OnSystemDetached() {
    // Walks pointers to the members, not copies of the ids, so that each stored id is really reset
    // to 0.
    for (int* action : {&clearSaveAction, &openRatingAction, &resetRatingAction}) {
        platform::DebugConsole::UnregisterAction(*action);
        *action = 0;
    }
    ConsoleActionList::Uninstall();
}

void DebugConsoleSystem::ClearSave() {
    // Without a data system there is nothing to clear, but the game still quits.
    if (GameDataSystem* data = GameDataSystem::Current()) data->ClearSaveData();
    platform::Application::Quit(0);
}

void DebugConsoleSystem::OpenRating() {
    // The guard also covers a form still opening, so repeated use does not request a second one.
    if (!UIUtility::IsFormOpenedOrOpening(AppScoreForm::UniqueId()))
        UIUtility::OpenForm(AppScoreForm::UniqueId());
}

void DebugConsoleSystem::ResetRating() {
    GameDataSystem* data = GameDataSystem::Current();
    if (!data) return;
    data->Data().appScoreAskTimes = 0;
    data->Data().appScoreLastAskWins = 0;
    data->Data().appScoreRated = false;
    data->SaveData();
}

}  // namespace hitch
