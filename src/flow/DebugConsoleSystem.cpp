#include "flow/DebugConsoleSystem.h"

#include "data/GameDataSystem.h"
#include "platform/core/Application.h"
#include "platform/sdk/DebugConsole.h"
#include "ui/ConsoleActionList.h"

namespace hitch {

void DebugConsoleSystem::OnSystemAttached() {
    ConsoleActionList::Install();
    clearSaveAction =
        platform::DebugConsole::RegisterAction(ClearSaveActionName, &DebugConsoleSystem::ClearSave);
}

void DebugConsoleSystem::OnSystemDetached() {
    platform::DebugConsole::UnregisterAction(clearSaveAction);
    clearSaveAction = 0;
    ConsoleActionList::Uninstall();
}

void DebugConsoleSystem::ClearSave() {
    if (GameDataSystem* data = GameDataSystem::Current()) data->ClearSaveData();
    platform::Application::Quit(0);
}

}  // namespace hitch
