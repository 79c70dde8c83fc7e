/*
 * Builds a headless UI scene for tests and gives them helpers to feed it input, open forms and
 * count events. SetUp extends the runtime fixture step by step: component registration and form
 * groups first, then camera and event system, then the coroutine system and UISystem. Tests reach
 * these parts through the fixture's pointers. Nothing moves on by itself: queued input and opening
 * forms advance only when frames are run.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/RuntimeTestSupport.h"
#include "camera/UICamera.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FormService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/Trackable.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/EventSystem.h"
#include "runtime/CoroutineSystem.h"
#include "ui/CustomUIFormHelper.h"
#include "ui/UIComponents.h"
#include "ui/UISystem.h"
#include "ui/UIUtility.h"
#include "ui/UiDepth.h"

namespace hitch::test {

/// The camera of the canvas a UI object is drawn on, or null outside any canvas.
inline platform::Camera* EventCameraOf(platform::Transform* t) {
    // The walk starts at t itself, so a canvas on the object counts, and the nearest one wins over
    // those further up.
    for (; t; t = t->Parent())
        if (auto* canvas = t->GetGameObject()->GetComponent<platform::Canvas>()) return canvas->EventCamera();
    return nullptr;
}

/// The start scene's UI: form groups "1" to "7", the UI camera, the event system, the
/// coroutine system and UISystem, on a headless app of 1080 × 1920 pixels.
class UiFormFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        platform::Input::Reset();
        UIComponents::Register();
        events = platform::FrameworkServices::Get<platform::EventService>();
        forms = platform::FrameworkServices::Get<platform::FormService>();
        forms->SetHelper(std::make_unique<CustomUIFormHelper>());
        // Both ends of the range are included, and the depth number also serves as the group's
        // name.
        for (int d = UiDepth::Lowest; d <= UiDepth::MaxDepthValue; ++d)
            forms->AddUIGroup(std::to_string(d), d);
        platform::GameObject* cameraGo = platform::GameObject::Create("UICamera");
        cameraGo->GetTransform()->SetPosition({0, 0, -1000});
        camera = cameraGo->AddComponent<platform::Camera>();
        // From z -1000 a far plane of 1001 reaches z 1, so UI at z 0 stays just inside the view.
        camera->SetFarClipPlane(1001);
        camera->SetBackgroundColor({0.36f, 0.55f, 0.73f, 1});
        uiCamera = cameraGo->AddComponent<UICamera>();
        eventSystem = platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
        CoroutineSystem::Create();
        UISystem::Create();
    }
    void TearDown() override {
        // Tweens go first, while the runtime they may be working on still exists.
        platform::Tweens::KillAll();
        RuntimeFixture::TearDown();
    }

    // Only queues the event, so a test must run Frames before it looks for the effect.
    void Pointer(platform::PointerEventType type, int id, platform::Vector2 p) {
        platform::Input::QueuePointer({type, id, p});
    }
    /// Opens a form and runs frames until it is open.
    template <class T>
    T* Open(int formType, std::any userData = {}) {
        auto task = UIUtility::OpenFormAsync<T>(formType, std::move(userData));
        // Runs five frames at most, and none if the task is complete at once. A task still pending
        // after that fails the expectation and gives null, because await_resume is called only on
        // a completed task.
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Frames(1);
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.await_resume() : nullptr;
    }

    platform::EventService* events = nullptr;
    platform::FormService* forms = nullptr;
    platform::Camera* camera = nullptr;
    UICamera* uiCamera = nullptr;
    platform::EventSystem* eventSystem = nullptr;
};

/// Records the events of one class while it lives.
template <class E>
class EventRecorder : public platform::Trackable {
public:
    explicit EventRecorder(platform::EventService* service)
        : subscription_(
              service->Listen(E::UniqueId(), platform::EventService::Handler(this, &EventRecorder::On))) {}
    std::vector<std::function<void(const E&)>> onEach;
    int count = 0;
    std::function<void(const E&)> inspect;

private:
    // The cast is unchecked and relies on the service calling this handler only for E's id. The
    // count goes up before inspect runs, so inspect sees a number that includes the current event.
    void On(void*, platform::EventArgs& e) {
        ++count;
        if (inspect) inspect(static_cast<const E&>(e));
    }
    // Declared last, so the members the handler uses are ready before listening starts and are
    // destroyed after the subscription.
    platform::EventSubscription subscription_;
};

}  // namespace hitch::test
