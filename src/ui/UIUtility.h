#pragma once
#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/async/Task.h"
#include "platform/uikit/PointerEventData.h"
#include "ui/UISystem.h"

namespace hitch::platform {
class EventService;
class GameObject;
class Graphic;
class Material;
}  // namespace hitch::platform

namespace hitch {

class GameUIFormLogic;

/// The game's single entry for forms: open, await, find and close them (through UISystem;
/// without one the operations do nothing and the queries answer false or null), the black
/// mask and the input block, graying UI graphics and pointer-event listeners.
class UIUtility {
public:
    using OpenCallback = UISystem::OpenCallback;

    template <class F, std::enable_if_t<std::is_invocable_v<F, GameUIFormLogic*>, int> = 0>
    static void OpenForm(int formType, F&& onComplete, std::any userData = {}) {
        OpenFormWith(formType, OpenCallback(std::forward<F>(onComplete)), std::move(userData));
    }
    static void OpenForm(int formType, std::any userData = {}) {
        OpenFormWith(formType, nullptr, std::move(userData));
    }
    template <class F, std::enable_if_t<std::is_invocable_v<F, GameUIFormLogic*>, int> = 0>
    static void OpenFormInQueue(int formType, F&& onComplete, std::any userData = {}) {
        OpenFormInQueueWith(formType, OpenCallback(std::forward<F>(onComplete)), std::move(userData));
    }
    static void OpenFormInQueue(int formType, std::any userData = {}) {
        OpenFormInQueueWith(formType, nullptr, std::move(userData));
    }
    static void CloseForm(int formType);
    static bool IsFormOpened(int formType);
    static bool IsFormOpenedOrOpening(int formType);
    static GameUIFormLogic* GetForm(int formType);
    template <class T>
    static T* GetForm(int formType) {
        return dynamic_cast<T*>(GetForm(formType));
    }

    /// The opened form. Faults with the open's exception (duplicate, unregistered), or with
    /// the asset path when the form fails to load or there is no UISystem.
    static platform::Task<GameUIFormLogic*> OpenFormAsync(int formType, std::any userData = {});
    template <class T>
    static platform::Task<T*> OpenFormAsync(int formType, std::any userData = {}) {
        GameUIFormLogic* logic = co_await OpenFormAsync(formType, std::move(userData));
        co_return dynamic_cast<T*>(logic);
    }
    /// The form, opened now or already open or opening (then `userData` is not used).
    static platform::Task<GameUIFormLogic*> OpenFormOrWaitingFormOpen(int formType, std::any userData = {});
    template <class T>
    static platform::Task<T*> OpenFormOrWaitingFormOpen(int formType, std::any userData = {}) {
        GameUIFormLogic* logic = co_await OpenFormOrWaitingFormOpen(formType, std::move(userData));
        co_return dynamic_cast<T*>(logic);
    }
    /// Waits, a frame at a time, until the form is open; never opens it itself.
    template <class T>
    static platform::Task<T*> WaitingFormOpen(int formType) {
        GameUIFormLogic* logic = co_await WaitForForm(formType);
        co_return dynamic_cast<T*>(logic);
    }

    static void ShowBlackMask(float duration);
    static void HideBlackMask(float duration);
    /// Complete after `duration` seconds of real time, paused or not.
    static platform::Task<void> ShowBlackMaskAsync(float duration);
    static platform::Task<void> HideBlackMaskAsync(float duration);
    static void EnableFullScreenUIBlock(bool isEnable);

    /// Loads "Shader/UIGray.mat" into the shared gray material.
    static platform::Task<void> LoadGrayMaterialAsync();
    static const std::shared_ptr<platform::Material>& GrayMaterial();
    static void SetGray(platform::Graphic* uiGraphic, bool isGray);
    static void SetGray(const std::vector<platform::Graphic*>* graphics, bool isGray);

    using EventCallback = std::function<void(platform::PointerEventData&)>;
    static void AddEventListener(platform::GameObject* targetUiObject, platform::EventTriggerType eventType,
                                 EventCallback callback);
    static void AddPropagateEventListener(platform::GameObject* targetUiObject,
                                          platform::EventTriggerType eventType, EventCallback callback);
    static void RemoveAllEventListener(platform::GameObject* targetUiObject);

private:
    static void OpenFormWith(int formType, OpenCallback onComplete, std::any userData);
    static void OpenFormInQueueWith(int formType, OpenCallback onComplete, std::any userData);
    static platform::Task<GameUIFormLogic*> WaitForForm(int formType);
};

}  // namespace hitch
