/*
 * Opens and closes forms through the form service and records which types are loading, open or
 * queued. OpenForm marks a type as opening and hands the service a pooled OpenFormData; the answer
 * comes back through the listener to OnOpenSuccess or OnOpenFailure, which recover the request
 * from that record. Success moves the type to the open forms, respaces the canvases and runs the
 * form's handler before the callback and the event. CloseForm undoes this and starts the next
 * queued form. The system must be attached before a form is opened, since attaching installs the
 * listener that receives the answers.
 */
#include "ui/UISystem.h"

#include <algorithm>

#include "camera/GameMainCamera.h"
#include "camera/UICamera.h"
#include "platform/async/Awaitables.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FormService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ReferencePool.h"
#include "platform/render/Camera.h"
#include "platform/uikit/Canvas.h"
#include "runtime/AssetPathUtility.h"
#include "runtime/Framework.h"
#include "runtime/events/OnFormClosedEventArgs.h"
#include "runtime/events/OnFormOpenedEventArgs.h"
#include "runtime/events/OnFullScreenUIBlockRequestedEventArgs.h"
#include "ui/GameUIFormLogic.h"
#include "ui/OpenFormData.h"
#include "ui/UIConfig.h"
#include "ui/UIUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
FormService* Forms() {
    return FrameworkServices::Get<FormService>();
}
// Null when the user data holds some other type, which makes both listener handlers ignore forms
// that were not requested through OpenForm.
OpenFormData* AsOpenFormData(const std::any& userData) {
    if (auto* p = std::any_cast<OpenFormData*>(&userData)) return *p;
    return nullptr;
}
// A type missing from the configuration counts as not covering the screen.
bool CoversFullScreen(int formType) {
    auto it = UIConfig::UIAssetInfoDic().find(formType);
    return it != UIConfig::UIAssetInfoDic().end() && it->second.coverFullScreen;
}
}  // namespace

std::string UISystem::UIFormAssetPath(const std::string& assetName) {
    // Through the variant rules, so that a game variant can replace a form.
    return AssetPathUtility::GetUIFormAssetPath(assetName);
}

void UISystem::OnSystemAttached() {
    FormServiceListener l;
    // The callbacks capture nothing and look up the current system at each call, so they hold no
    // pointer to a system that has gone.
    l.openSuccess = [](UIForm* form, float, const std::any& userData) {
        if (UISystem* s = Current()) s->OnOpenSuccess(form, userData);
    };
    l.openFailure = [](int, const std::string&, const std::string&, bool, const std::string& error,
                       const std::any& userData) {
        if (UISystem* s = Current()) s->OnOpenFailure(error, userData);
    };
    listener_ = Forms()->AddListener(std::move(l));
    GameMainCamera::SetFullScreenCoverQuery([] {
        UISystem* s = Current();
        return s && s->HaveFullScreenCoverFormOpened();
    });
    uiBlockRequested_ = Events()->Listen(OnFullScreenUIBlockRequestedEventArgs::UniqueId(),
                                         {this, &UISystem::OnUIBlockRequested});
}

void UISystem::OnUIBlockRequested(void*, EventArgs& e) {
    UIUtility::EnableFullScreenUIBlock(static_cast<OnFullScreenUIBlockRequestedEventArgs&>(e).IsEnable());
}

// The listener goes first, so closing the pending loads below cannot call back into this system
// with records that are being released.
void UISystem::OnSystemDetached() {
    FormService* f = FormService::Current();
    if (f) f->RemoveListener(listener_);
    listener_ = 0;
    GameMainCamera::SetFullScreenCoverQuery(nullptr);
    uiBlockRequested_.Reset();
    // Loads still under way are cancelled; their records go back to the pool.
    for (auto& [type, data] : pendingData_) {
        if (f)
            if (auto it = serialIds_.find(type); it != serialIds_.end()) f->CloseUIForm(it->second);
        ReferencePool::Release(data);
    }
    pendingData_.clear();
    openingFormTypeSet.clear();
}

void UISystem::OpenForm(int formType, OpenCallback onOpenComplete, std::any userData) {
    OpenForm(formType, std::move(onOpenComplete), std::move(userData), nullptr);
}

void UISystem::OpenForm(int formType, OpenCallback onOpenComplete, std::any userData,
                        FailureCallback onFailure) {
    std::string assetName;
    int depth = 1;
    // The lookup here only supplies the asset name for the message; the request is refused whether
    // the form is loading or already open.
    if (IsFormOpenedOrOpening(formType)) {
        UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
        throw GameLogicException("重复打开UI界面： " + assetName);
    }
    if (!UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth))
        throw GameLogicException("无法打开UI: " + std::to_string(formType));
    // The type is marked and the record stored before the service is called, so a second request
    // made while the form loads is refused.
    openingFormTypeSet.insert(formType);
    auto* data = ReferencePool::Acquire<OpenFormData>();
    data->formType = formType;
    data->openUserData = std::move(userData);
    data->onComplete = std::move(onOpenComplete);
    data->onFailure = std::move(onFailure);
    pendingData_[formType] = data;
    try {
        serialIds_[formType] =
            Forms()->OpenUIForm(UIFormAssetPath(assetName), std::to_string(depth), 2, false, data);
    } catch (...) {
        // When the service call itself throws, the bookkeeping is undone so the type can be
        // requested again. The caller gets the exception directly; onFailure is not called here.
        openingFormTypeSet.erase(formType);
        pendingData_.erase(formType);
        ReferencePool::Release(data);
        throw;
    }
}

// Finishes a request once the form exists. The form is entered as open, placed in depth and
// counted before its handler runs, so code in the handler already sees it as open;
// TakeBackFailedForm reverses those steps if the handler throws.
void UISystem::OnOpenSuccess(UIForm* form, const std::any& userData) {
    OpenFormData* data = AsOpenFormData(userData);
    if (!data) return;
    const int formType = data->formType;
    openingFormTypeSet.erase(formType);
    pendingData_.erase(formType);
    auto* logic = form ? dynamic_cast<GameUIFormLogic*>(form->Logic()) : nullptr;
    if (!logic) {
        const std::string name = form ? form->GetGameObject()->Name() : std::string();
        ReferencePool::Release(data);
        throw GameLogicException("打开面板 " + name + " 无法获取到GameUIFormLogic类型");
    }
    // The pool takes the record back whatever the handlers below do.
    struct Release {
        OpenFormData* d;
        ~Release() { ReferencePool::Release(d); }
    } release{data};
    openedUiFormDic[formType] = Ref<GameUIFormLogic>(logic);
    SortOpenedFormZPosition();
    if (CoversFullScreen(formType)) ++fullScreenCoverFormOpenCount;
    // The handler may end the form's life, so this reference is checked again before onComplete
    // gets the form.
    Ref<GameUIFormLogic> alive(logic);
    try {
        logic->OnCustomOpen(data->openUserData);
    } catch (const std::exception& e) {
        // A form whose open handler failed is not open: it is taken back, and the error goes to
        // whoever waits for it (or up to the frame loop's log when nobody does).
        lastOpenError_[formType] = e.what();
        TakeBackFailedForm(formType, alive.Get());
        if (!data->onFailure) throw;
        // Passing the current exception keeps its original type for the receiver.
        data->onFailure(std::current_exception());
        return;
    }
    if (data->onComplete && alive) data->onComplete(logic);
    Events()->Fire(this, OnFormOpenedEventArgs::Create(alive, formType));
}

// No closed event is fired, because the opened event has not been sent at this point. A null logic
// still gets its bookkeeping undone; there is just nothing left to close.
void UISystem::TakeBackFailedForm(int formType, GameUIFormLogic* logic) {
    openedUiFormDic.erase(formType);
    serialIds_.erase(formType);
    if (logic)
        if (FormService* f = FormService::Current()) f->CloseUIForm(logic->GetUIForm());
    SortOpenedFormZPosition();
    if (CoversFullScreen(formType))
        fullScreenCoverFormOpenCount = std::max(0, fullScreenCoverFormOpenCount - 1);
}

// Clears the traces of a request whose load failed, so the type can be opened again. The error
// text stays in lastOpenError_ even when the request has no failure callback.
void UISystem::OnOpenFailure(const std::string& error, const std::any& userData) {
    OpenFormData* data = AsOpenFormData(userData);
    if (!data) return;
    const int formType = data->formType;
    lastOpenError_[formType] = error;
    openingFormTypeSet.erase(formType);
    pendingData_.erase(formType);
    serialIds_.erase(formType);
    // Moved out before the release, because the pool may hand the record to another request,
    // possibly one made from within this callback.
    auto onFailure = std::move(data->onFailure);
    ReferencePool::Release(data);
    if (!onFailure) return;
    std::string assetName;
    int depth = 1;
    UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
    onFailure(std::make_exception_ptr(GameLogicException(
        "Form failed to load: " + UIFormAssetPath(assetName) + (error.empty() ? "" : " (" + error + ")"))));
}

// Spreads the open forms evenly between the camera and its far plane, with the highest sorting
// order nearest. Three forms and a far plane of 1000 give a step of 333 and distances of 999, 666
// and 333. It runs again whenever the set of open forms changes, since the step depends on their
// number.
void UISystem::SortOpenedFormZPosition() {
    cacheFormList.clear();
    for (auto& [type, logic] : openedUiFormDic)
        if (logic) cacheFormList.push_back(logic.Get());
    // Also keeps the division by the form count below from dividing by zero.
    if (cacheFormList.empty()) return;
    std::sort(cacheFormList.begin(), cacheFormList.end(),
              [](const GameUIFormLogic* a, const GameUIFormLogic* b) {
                  return a->SortingOrder() < b->SortingOrder();
              });
    UICamera* uiCamera = UICamera::Current();
    const float farPlane =
        uiCamera && uiCamera->GetCamera() ? uiCamera->GetCamera()->FarClipPlane() : 1000.0f;
    const float n = static_cast<float>(cacheFormList.size());
    const float step = (farPlane - 1.0f) / n;
    for (size_t i = 0; i < cacheFormList.size(); ++i)
        if (platform::Canvas* canvas = cacheFormList[i]->Canvas())
            canvas->SetPlaneDistance((farPlane - 1.0f) - step * static_cast<float>(i));
}

// Null for a type that is not open, and also when the entry exists but its form object is gone;
// IsFormOpened looks only at the entry and still answers true in that second case.
GameUIFormLogic* UISystem::GetForm(int formType) const {
    auto it = openedUiFormDic.find(formType);
    return it == openedUiFormDic.end() ? nullptr : it->second.Get();
}

void UISystem::CloseForm(int formType) {
    // A form that is still loading is not closed: the call has no effect and the load goes on.
    if (openingFormTypeSet.count(formType)) return;
    if (auto it = openedUiFormDic.find(formType); it != openedUiFormDic.end()) {
        GameUIFormLogic* logic = it->second.Get();
        // Erased before the service closes the form, so code that runs during the close already
        // finds it not open.
        openedUiFormDic.erase(it);
        serialIds_.erase(formType);
        if (logic)
            if (FormService* f = FormService::Current()) f->CloseUIForm(logic->GetUIForm());
        SortOpenedFormZPosition();
        if (CoversFullScreen(formType))
            fullScreenCoverFormOpenCount = std::max(0, fullScreenCoverFormOpenCount - 1);
        Events()->Fire(this, OnFormClosedEventArgs::Create(formType));
    }
    // The front entry is the form now being shown, and it leaves the queue only when its type is
    // closed. With A, B queued, closing A opens B; with A, A the second waits through
    // OpenSameFormAgainAsync. Closing a type that is not at the front leaves the queue as it is.
    if (!waitingOpenFormInfoQueue.empty() && waitingOpenFormInfoQueue.front().formType == formType) {
        waitingOpenFormInfoQueue.pop_front();
        if (!waitingOpenFormInfoQueue.empty()) {
            WaitingOpenFormInfo& next = waitingOpenFormInfoQueue.front();
            if (next.formType == formType)
                OpenSameFormAgainAsync(formType, next.onOpenCallback, next.userData).Forget();
            else
                OpenForm(next.formType, next.onOpenCallback, next.userData);
        }
    }
}

void UISystem::OpenFormInQueue(int formType, OpenCallback onOpenComplete, std::any userData) {
    waitingOpenFormInfoQueue.push_back(WaitingOpenFormInfo{formType, onOpenComplete, userData});
    // A size of 1 means nothing was waiting or showing from the queue, so the form opens now. Its
    // entry stays at the front until CloseForm removes it; later entries wait for that.
    if (waitingOpenFormInfoQueue.size() == 1)
        OpenForm(formType, std::move(onOpenComplete), std::move(userData));
}

Task<void> UISystem::OpenSameFormAgainAsync(int formType, OpenCallback openedCallback, std::any userData) {
    while (Current() && Current()->IsFormOpenedOrOpening(formType)) co_await NextFrame();
    // At least one frame passes between the close and the new open, even if the form was already
    // gone when the wait began.
    co_await NextFrame();
    if (UISystem* s = Current()) s->OpenForm(formType, std::move(openedCallback), std::move(userData));
}

}  // namespace hitch
