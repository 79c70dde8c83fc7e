/*
 * Gives the rest of the game static calls for forms, the black mask, graying and pointer
 * listeners. Form calls look up the current UISystem each time and forward to it, while the
 * awaitable versions turn its callbacks into a result by polling once a frame. Mask and input
 * block calls go to the open BlackForm. Graying uses one shared material, which
 * LoadGrayMaterialAsync has to load before SetGray can have a visible effect.
 */
#include "ui/UIUtility.h"

#include <memory>

#include "platform/assets/AssetDatabase.h"
#include "platform/async/Awaitables.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/render/Material.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/Graphic.h"
#include "runtime/AssetPathUtility.h"
#include "runtime/Framework.h"
#include "runtime/ResourceUtility.h"
#include "ui/BlackForm.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UIConfig.h"
#include "util/GameLogicException.h"
#include "util/PropagateEventTrigger.h"

namespace hitch {

using namespace platform;

namespace {
// A local static is built on first use, so the order in which source files initialise their
// globals does not matter.
std::shared_ptr<Material>& Gray() {
    static std::shared_ptr<Material> m;
    return m;
}
// Null until the black form is open; the mask and block calls then do nothing.
BlackForm* OpenBlackForm() {
    return UIUtility::GetForm<BlackForm>(BlackForm::UniqueId());
}
}  // namespace

// The public templates turn their callable into an OpenCallback and end up here. Without a system
// the callback is dropped and never called.
void UIUtility::OpenFormWith(int formType, OpenCallback onComplete, std::any userData) {
    if (UISystem* s = UISystem::Current()) s->OpenForm(formType, std::move(onComplete), std::move(userData));
}

void UIUtility::OpenFormInQueueWith(int formType, OpenCallback onComplete, std::any userData) {
    if (UISystem* s = UISystem::Current())
        s->OpenFormInQueue(formType, std::move(onComplete), std::move(userData));
}

void UIUtility::CloseForm(int formType) {
    if (UISystem* s = UISystem::Current()) s->CloseForm(formType);
}

bool UIUtility::IsFormOpened(int formType) {
    UISystem* s = UISystem::Current();
    return s && s->IsFormOpened(formType);
}

bool UIUtility::IsFormOpenedOrOpening(int formType) {
    UISystem* s = UISystem::Current();
    return s && s->IsFormOpenedOrOpening(formType);
}

GameUIFormLogic* UIUtility::GetForm(int formType) {
    UISystem* s = UISystem::Current();
    return s ? s->GetForm(formType) : nullptr;
}

// Starts an open and waits until either callback has filled the holder. An exception thrown by
// OpenForm itself, such as for a duplicate, passes straight out of this coroutine; a later failure
// is stored and rethrown here.
Task<GameUIFormLogic*> UIUtility::OpenFormAsync(int formType, std::any userData) {
    UISystem* system = UISystem::Current();
    std::string assetName;
    int depth = 1;
    UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
    if (!system) throw GameLogicException("No UISystem to open " + UISystem::UIFormAssetPath(assetName));
    struct Holder {
        Ref<GameUIFormLogic> opened;
        std::exception_ptr error;
    };
    // Shared with both callbacks, so the holder stays valid for them even if this coroutine is
    // destroyed before the service answers.
    auto holder = std::make_shared<Holder>();
    system->OpenForm(
        formType, [holder](GameUIFormLogic* logic) { holder->opened = Ref<GameUIFormLogic>(logic); },
        std::move(userData), [holder](std::exception_ptr e) { holder->error = std::move(e); });
    // Checked before the first wait, so a form that opened during the call is returned without
    // losing a frame.
    while (!holder->opened) {
        if (holder->error) std::rethrow_exception(holder->error);
        co_await NextFrame();
    }
    co_return holder->opened.Get();
}

// Joins an open already under way, or starts one. While the form loads, GetForm gives null but the
// type still counts as opening, so the loop goes on; once neither holds, the open has ended
// without a form.
Task<GameUIFormLogic*> UIUtility::OpenFormOrWaitingFormOpen(int formType, std::any userData) {
    if (IsFormOpenedOrOpening(formType)) {
        while (true) {
            if (GameUIFormLogic* logic = GetForm(formType)) co_return logic;
            if (!IsFormOpenedOrOpening(formType)) {
                // The open being waited for failed: say so instead of waiting for ever.
                std::string assetName;
                int depth = 1;
                UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
                throw GameLogicException("Form failed to load: " + UISystem::UIFormAssetPath(assetName));
            }
            co_await NextFrame();
        }
    }
    GameUIFormLogic* logic = co_await OpenFormAsync(formType, std::move(userData));
    co_return logic;
}

// Has no failure exit, unlike OpenFormOrWaitingFormOpen: a load that fails, or a missing UISystem,
// just keeps it polling.
Task<GameUIFormLogic*> UIUtility::WaitForForm(int formType) {
    while (true) {
        if (GameUIFormLogic* logic = GetForm(formType)) co_return logic;
        co_await NextFrame();
    }
}

void UIUtility::ShowBlackMask(float duration) {
    if (BlackForm* f = OpenBlackForm()) f->ShowBlackMask(duration);
}

void UIUtility::HideBlackMask(float duration) {
    if (BlackForm* f = OpenBlackForm()) f->HideBlackMask(duration);
}

Task<void> UIUtility::ShowBlackMaskAsync(float duration) {
    ShowBlackMask(duration);
    // The wait is measured by time and not by the mask, so it lasts as long even when no black
    // form is open. A duration of zero or less completes without waiting.
    if (duration > 0) co_await Delay(duration, true);
}

Task<void> UIUtility::HideBlackMaskAsync(float duration) {
    HideBlackMask(duration);
    if (duration > 0) co_await Delay(duration, true);
}

void UIUtility::EnableFullScreenUIBlock(bool isEnable) {
    if (BlackForm* f = OpenBlackForm()) f->EnableBlock(isEnable);
}

Task<void> UIUtility::LoadGrayMaterialAsync() {
    static constexpr const char* path = "Shader/UIGray.mat";
    // The done flag is separate from the material because a load can also finish with an error or
    // a null material, and the loop must end then too.
    struct Result {
        bool done = false;
        std::shared_ptr<Material> material;
        std::string error;
    };
    // Owned jointly with the two callbacks, which may run after this coroutine is gone.
    auto result = std::make_shared<Result>();
    ResourceUtility::LoadAssetWithRelativePath<Material>(
        path,
        [result](std::shared_ptr<Material> material) {
            result->material = std::move(material);
            result->done = true;
        },
        [result](const std::string& error) {
            result->error = error;
            result->done = true;
        });
    // Polled a frame at a time: a run that ends meanwhile leaves no suspended load behind.
    while (!result->done) co_await NextFrame();
    if (!result->material)
        throw GameLogicException(result->error.empty()
                                     ? AssetPathUtility::GetCommonAssetPath(path) + ": not a material"
                                     : result->error);
    // Reached only on success, so a failed load leaves the earlier material in place.
    Gray() = result->material;
}

const std::shared_ptr<Material>& UIUtility::GrayMaterial() {
    return Gray();
}

// A null material takes the gray off again. Before the gray material is loaded, Gray() is null as
// well, so asking for gray then has the same result as removing it.
void UIUtility::SetGray(Graphic* uiGraphic, bool isGray) {
    if (!uiGraphic) return;
    uiGraphic->SetMaterial(isGray ? Gray() : nullptr);
}

void UIUtility::SetGray(const std::vector<Graphic*>* graphics, bool isGray) {
    if (!graphics) return;
    for (Graphic* g : *graphics) SetGray(g, isGray);
}

// Entries add up on one EventTrigger per object: the component is created for the first listener
// and reused for later ones.
void UIUtility::AddEventListener(GameObject* target, EventTriggerType eventType, EventCallback callback) {
    if (!target) return;
    auto* trigger = target->GetComponent<EventTrigger>();
    if (!trigger) trigger = target->AddComponent<EventTrigger>();
    trigger->AddEntry(eventType, std::move(callback));
}

void UIUtility::AddPropagateEventListener(GameObject* target, EventTriggerType eventType,
                                          EventCallback callback) {
    if (!target) return;
    auto* trigger = target->GetComponent<PropagateEventTrigger>();
    if (!trigger) trigger = target->AddComponent<PropagateEventTrigger>();
    trigger->AddEntry(eventType, std::move(callback));
}

void UIUtility::RemoveAllEventListener(GameObject* target) {
    if (!target) return;
    // Only the entries go; the component stays and is reused by the next AddEventListener.
    if (auto* trigger = target->GetComponent<EventTrigger>()) trigger->Triggers().clear();
}

}  // namespace hitch
