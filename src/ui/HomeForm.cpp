/*
 * Keeps the sound switch in step with the stored setting and limits the key help to one showing.
 * The help's flag belongs to the file and not to a form, so it outlasts a closed or recreated
 * HomeForm until ResetKeyHelp clears it.
 */
#include "ui/HomeForm.h"

#include "data/GameDataSystem.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/uikit/RectTransform.h"
#include "ui/ToggleButton.h"

namespace hitch {

using namespace platform;

namespace {
bool keyHelpShown = false;
}  // namespace

void HomeForm::ResetKeyHelp() {
    keyHelpShown = false;
}

void HomeForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (soundToggle && soundToggle->OnClick()) {
        Ref<HomeForm> self(this);
        soundToggle->OnClick()->AddListener([self] {
            // The form is looked up at click time, and without one the click does nothing.
            if (HomeForm* form = self.Get()) form->OnSoundClick();
        });
    }
}

void HomeForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    ShowSound();
    if (keyHelpRoot) {
        // Phones have no keys to tell of.
        const bool show = !keyHelpShown && !Application::IsMobilePlatform();
        keyHelpRoot->GetGameObject()->SetActive(show);
        // Set just when the help was really shown; a phone leaves it unset.
        keyHelpShown = keyHelpShown || show;
    }
}

void HomeForm::OnSoundClick() {
    if (GameDataSystem* data = GameDataSystem::Current()) data->SetSoundOn(!data->SoundOn());
    ShowSound();
}

void HomeForm::ShowSound() {
    if (!soundToggle) return;
    GameDataSystem* data = GameDataSystem::Current();
    // Without game data the switch shows as on.
    if (!data || data->SoundOn())
        soundToggle->On();
    else
        soundToggle->Off();
}

}  // namespace hitch
