#pragma once
#include <any>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/async/Task.h"
#include "platform/framework/EventArgs.h"
#include "platform/framework/EventSubscription.h"
#include "runtime/SystemBase.h"

namespace hitch::platform {
class UIForm;
}

namespace hitch {

class GameUIFormLogic;
class OpenFormData;

/// Every form open and close goes through here: refuses duplicate opens, tracks loading and
/// open forms, runs the queue of forms shown one after another, spaces the open forms'
/// canvases in depth in front of the UI camera, counts full-screen forms and fires the
/// form-opened and form-closed events.
class UISystem final : public SystemBase<UISystem> {
public:
    using OpenCallback = std::function<void(GameUIFormLogic*)>;
    using FailureCallback = std::function<void(std::exception_ptr)>;

    struct WaitingOpenFormInfo {
        int formType = 0;
        OpenCallback onOpenCallback;
        std::any userData;
    };

    /// Throws GameLogicException "重复打开UI界面： " + asset name for a form that is open or
    /// opening, and "无法打开UI: {type}" for an unregistered type.
    void OpenForm(int formType, OpenCallback onOpenComplete = nullptr, std::any userData = {});
    /// The same with a callback for a form that fails to load or whose open handler throws; it
    /// gets the error, and the form is not open (the plain open leaves it empty: the error is thrown).
    void OpenForm(int formType, OpenCallback onOpenComplete, std::any userData, FailureCallback onFailure);
    void OpenFormInQueue(int formType, OpenCallback onOpenComplete = nullptr, std::any userData = {});
    void CloseForm(int formType);
    bool IsFormOpened(int formType) const { return openedUiFormDic.count(formType) != 0; }
    bool IsFormOpenedOrOpening(int formType) const {
        return IsFormOpened(formType) || openingFormTypeSet.count(formType) != 0;
    }
    GameUIFormLogic* GetForm(int formType) const;
    template <class T>
    T* GetForm(int formType) const {
        return dynamic_cast<T*>(GetForm(formType));
    }
    bool HaveFullScreenCoverFormOpened() const { return fullScreenCoverFormOpenCount > 0; }
    /// Why the last open of a form type failed (names the file), or empty.
    std::string LastOpenError(int formType) const {
        auto it = lastOpenError_.find(formType);
        return it == lastOpenError_.end() ? std::string() : it->second;
    }
    int QueuedFormCount() const { return static_cast<int>(waitingOpenFormInfoQueue.size()); }

    /// "Assets/Game/UI/Form/" + name + ".prefab".
    static std::string UIFormAssetPath(const std::string& assetName);

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<UISystem>;
    UISystem() = default;

    void OnOpenSuccess(platform::UIForm* form, const std::any& userData);
    // Systems below the UI ask for the full-screen input block through an event.
    void OnUIBlockRequested(void* sender, platform::EventArgs& e);
    void OnOpenFailure(const std::string& error, const std::any& userData);
    /// Undoes the open of a form whose open handler threw.
    void TakeBackFailedForm(int formType, GameUIFormLogic* logic);
    void SortOpenedFormZPosition();
    /// Static: the system may be gone when the wait ends.
    static platform::Task<void> OpenSameFormAgainAsync(int formType, OpenCallback openedCallback,
                                                       std::any userData);

    std::unordered_set<int> openingFormTypeSet;
    std::unordered_map<int, platform::Ref<GameUIFormLogic>> openedUiFormDic;
    int fullScreenCoverFormOpenCount = 0;
    std::deque<WaitingOpenFormInfo> waitingOpenFormInfoQueue;
    std::vector<GameUIFormLogic*> cacheFormList;
    std::unordered_map<int, int> serialIds_;
    std::unordered_map<int, std::string> lastOpenError_;
    /// Open requests not yet answered; given back to the pool if the system goes first.
    std::unordered_map<int, OpenFormData*> pendingData_;  ///< form type → the form service's serial id
    int listener_ = 0;
    platform::EventSubscription uiBlockRequested_;
};

}  // namespace hitch
