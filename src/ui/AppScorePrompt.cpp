/*
 * Decides after a win whether to show the rating form, and keeps the history that decision rests
 * on. AskIfDueAsync checks IsDue, records and saves the ask, opens the form, and then waits for an
 * answer or a close. The answer itself is saved by a listener on the form, separately from the
 * wait.
 */
#include "ui/AppScorePrompt.h"

#include <any>
#include <exception>
#include <memory>
#include <string>

#include "data/GameDataSystem.h"
#include "data/PersistenceData.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Debug.h"
#include "ui/AppScoreForm.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

bool AppScorePrompt::IsDue(const PersistenceData& data, int wins) {
    if (data.appScoreRated || data.appScoreAskTimes >= MaxAskTimes) return false;
    if (data.appScoreAskTimes == 0) return wins >= FirstAskWins;
    // Counted from the wins at the last ask, not on a fixed grid: an ask made at 7 wins is
    // followed by the next at 27.
    return wins >= data.appScoreLastAskWins + WinsBetweenAsks;
}

void AppScorePrompt::RecordAsked(PersistenceData& data, int wins) {
    ++data.appScoreAskTimes;
    data.appScoreLastAskWins = wins;
}

void AppScorePrompt::RecordAnswer(PersistenceData& data, std::optional<int> stars) {
    if (stars && *stars >= AppScoreForm::LowestStoreRating) data.appScoreRated = true;
}

Task<void> AppScorePrompt::AskIfDueAsync() {
    GameDataSystem* system = GameDataSystem::Current();
    if (!system) co_return;
    // Virtual level 6 counts as 5 wins, which is enough for the first ask.
    const int wins = system->VirtualLevel() - 1;
    if (!IsDue(system->Data(), wins)) co_return;
    RecordAsked(system->Data(), wins);
    system->SaveData();
    AppScoreForm* form = nullptr;
    try {
        // Named arguments and awaitables: GCC 12 destroys some temporaries of a co_await twice.
        std::any noUserData;
        Task<AppScoreForm*> opening =
            UIUtility::OpenFormAsync<AppScoreForm>(AppScoreForm::UniqueId(), std::move(noUserData));
        form = co_await opening;
    } catch (const std::exception& e) {
        // A rating form that cannot show must not hold up the next level.
        Debug::LogError(std::string("The rating form did not open: ") + e.what());
    }
    if (!form) co_return;
    // Shared ownership keeps the flag valid for both the form's listener and the wait below,
    // whichever is dropped last.
    auto answered = std::make_shared<bool>(false);
    // Set only once the form is open, because OnOpen clears onAnswered.
    form->onAnswered = [answered](std::optional<int> stars) {
        *answered = true;
        if (GameDataSystem* data = GameDataSystem::Current()) {
            RecordAnswer(data->Data(), stars);
            data->SaveData();
        }
    };
    const int formType = AppScoreForm::UniqueId();
    // Also ends when something else closes the form without an answer.
    WaitUntil untilClosed(
        [answered, formType] { return *answered || !UIUtility::IsFormOpenedOrOpening(formType); });
    co_await untilClosed;
}

}  // namespace hitch
