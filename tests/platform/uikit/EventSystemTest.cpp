/*
 * Feeds queued pointer events through headless frames and checks what UI objects receive: clicks,
 * drags, enter and exit, the order of hits, and one record per finger. UiFixture holds the app and
 * an EventSystem; a test builds canvases and images, queues events with Pointer, then calls Frame
 * to have them dispatched. Handlers log into test locals by reference, so those must outlive the
 * last Frame. Pointer positions are pixels, while images are placed from the screen centre, so {0,
 * 0} lies at pixel {540, 960}.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/CoreTestSupport.h"
#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/ExecuteEvents.h"

namespace event_system_test {

using namespace hitch::platform;

namespace {

/// Records every event an object's trigger sees, as "Name:Kind".
struct Recorder {
    // In the order the handlers ran, across all objects that share this recorder, so a test can
    // check the order between objects too.
    std::vector<std::string> log;
    // Adds a new trigger to the target's object on each call. The handlers keep a pointer to this
    // recorder, so it must not move or go away while events can still arrive; the name and kind
    // are copied into each handler.
    void Listen(Component* target, std::initializer_list<EventTriggerType> kinds) {
        auto* trigger = target->GetGameObject()->AddComponent<EventTrigger>();
        const std::string name = target->GetGameObject()->Name();
        for (EventTriggerType k : kinds)
            trigger->AddEntry(k, [this, name, k](PointerEventData&) {
                log.push_back(name + ":" + ExecuteEvents::TypeName(k));
            });
    }
};

// app is declared first, so it exists before the constructor body creates the EventSystem's
// object.
struct UiFixture {
    test::HeadlessApp app;  // 1080 × 1920 pixels: one canvas unit per pixel
    EventSystem* events;
    UiFixture() {
        // Input is static, so events left over from an earlier test could otherwise reach this
        // one.
        Input::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // Only queues the event. Several events queued before one Frame are all handled in that frame,
    // in the order they were queued.
    void Pointer(PointerEventType type, int id, Vector2 p) { Input::QueuePointer({type, id, p}); }
    void Frame() { app.Frames(1); }
};

constexpr auto kDown = PointerEventType::Down;
constexpr auto kMove = PointerEventType::Move;
constexpr auto kUp = PointerEventType::Up;

}  // namespace

TEST(EventSystemTest, PressAndReleaseOnAButtonClicksIt) {
    UiFixture f;
    Canvas* canvas = test::MakeCanvas();
    Image* img = test::MakeImage(canvas->GetTransform(), "Button", {0, 0}, {200, 100});
    auto* button = img->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });

    f.Pointer(kDown, 1, {540, 960});
    f.Frame();
    EXPECT_TRUE(button->IsPressed());
    // The button covers x 440 to 640 and y 910 to 1010, so the finger may shift to {560, 970} and
    // the release still counts as a click. The later release at y 1200 is well outside.
    f.Pointer(kUp, 1, {560, 970});
    f.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    // Released outside: no click. Not interactable: no click either.
    f.Pointer(kDown, 1, {540, 960});
    f.Pointer(kUp, 1, {540, 1200});
    f.Frame();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    f.Pointer(kDown, 1, {540, 960});
    f.Pointer(kUp, 1, {540, 960});
    f.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystemTest, DragStartsPastTheThresholdAndCancelsTheClick) {
    UiFixture f;
    Canvas* canvas = test::MakeCanvas();
    Image* area = test::MakeImage(canvas->GetTransform(), "Area", {0, 0}, {600, 600});
    Recorder rec;
    rec.Listen(area,
               {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick,
                EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag});

    f.Pointer(kDown, 1, {540, 960});
    f.Pointer(kMove, 1, {545, 960});  // under the threshold
    f.Frame();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"Area:OnPointerDown"}));
    // Now 20 pixels from the press and past the threshold: this single move gives both BeginDrag
    // and the first Drag.
    f.Pointer(kMove, 1, {560, 960});
    f.Frame();
    // The move and the release share a frame, yet the move still gets its own Drag before the
    // release sends up, click and end of drag, in that order.
    f.Pointer(kMove, 1, {580, 960});
    f.Pointer(kUp, 1, {580, 960});
    f.Frame();
    // The trigger takes both press and drag, so the press stays and the click is still sent.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"Area:OnPointerDown", "Area:OnBeginDrag", "Area:OnDrag",
                                                 "Area:OnDrag", "Area:OnPointerUp", "Area:OnPointerClick",
                                                 "Area:OnEndDrag"}));
}

TEST(EventSystemTest, RaycastsFollowSortingOrderThenHierarchy) {
    UiFixture f;
    Canvas* low = test::MakeCanvas("Low", 10);
    Canvas* high = test::MakeCanvas("High", 20);
    Image* under = test::MakeImage(low->GetTransform(), "Under", {0, 0}, {300, 300});
    Image* first = test::MakeImage(high->GetTransform(), "First", {0, 0}, {300, 300});
    // First covers x 390 to 690 and Second x 490 to 790, so a press at 600 is over both and one at
    // 420 only over First.
    Image* second = test::MakeImage(high->GetTransform(), "Second", {100, 0}, {300, 300});
    Recorder rec;
    for (Image* i : {under, first, second}) rec.Listen(i, {EventTriggerType::PointerDown});

    // Presses and releases in one frame, so no finger stays down for the next call. Returns the
    // first entry logged, or an empty string if nothing was hit.
    auto press = [&](Vector2 p) {
        rec.log.clear();
        f.Pointer(kDown, 1, p);
        f.Pointer(kUp, 1, p);
        f.Frame();
        return rec.log.empty() ? std::string() : rec.log.front();
    };
    EXPECT_EQ(press({600, 960}), "Second:OnPointerDown");  // the later sibling is drawn on top
    EXPECT_EQ(press({420, 960}), "First:OnPointerDown");
    second->SetRaycastTarget(false);
    EXPECT_EQ(press({600, 960}), "First:OnPointerDown");
    // This puts the canvas below Low, whose order is 10, so Under wins although First also covers
    // the point.
    high->SetSortingOrder(0);
    EXPECT_EQ(press({540, 960}), "Under:OnPointerDown");
    high->GetGameObject()->SetActive(false);
    low->GetGameObject()->SetActive(false);
    EXPECT_EQ(press({540, 960}), "");
}

TEST(EventSystemTest, FingersAreTrackedApartAndRecordsOutliveTheirFrame) {
    UiFixture f;
    Canvas* canvas = test::MakeCanvas();
    Image* left = test::MakeImage(canvas->GetTransform(), "Left", {-300, 0}, {300, 300});
    Image* right = test::MakeImage(canvas->GetTransform(), "Right", {300, 0}, {300, 300});
    std::vector<std::string> log;
    // Address of the record given to the first press. It is compared later with what the event
    // system holds for finger 1, so a handler may keep the pointer while the finger is down.
    PointerEventData* kept = nullptr;
    for (Image* img : {left, right}) {
        auto* t = img->GetGameObject()->AddComponent<EventTrigger>();
        const std::string name = img->GetGameObject()->Name();
        // The name is copied because it ends with each pass of the loop; log and kept live as long
        // as the test and are captured by reference.
        t->AddEntry(EventTriggerType::PointerDown, [&, name](PointerEventData& d) {
            log.push_back(name + " down " + std::to_string(d.pointerId));
            if (!kept) kept = &d;
        });
        t->AddEntry(EventTriggerType::Drag, [&, name](PointerEventData& d) {
            log.push_back(name + " drag " + std::to_string(d.pointerId));
        });
        t->AddEntry(EventTriggerType::PointerUp, [&, name](PointerEventData& d) {
            log.push_back(name + " up " + std::to_string(d.pointerId));
        });
    }
    f.Pointer(kDown, 1, {240, 960});
    f.Pointer(kDown, 2, {840, 960});
    f.Frame();
    // Finger 2 moves first, and its drag is expected first in the log: the order follows the
    // queue, not the finger's id.
    f.Pointer(kMove, 2, {860, 1000});
    f.Pointer(kMove, 1, {200, 900});
    f.Frame();
    // Finger 1 stays down, which is why its record must still say pressed at the end.
    f.Pointer(kUp, 2, {860, 1000});
    f.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Left down 1", "Right down 2", "Right drag 2", "Left drag 1",
                                             "Right up 2"}));
    // The record handed to the first press still reads the same finger frames later.
    ASSERT_NE(kept, nullptr);
    // A frame without input, so a record that was cleared or reused from frame to frame would show
    // up in the checks below.
    f.Frame();
    EXPECT_EQ(kept->pointerId, 1);
    EXPECT_EQ(kept, f.events->GetPointerData(1));
    EXPECT_TRUE(kept->isPressed);
    EXPECT_NEAR(kept->position.x, 200, 1e-4f);
}

TEST(EventSystemTest, EnterAndExitFollowThePointer) {
    UiFixture f;
    Canvas* canvas = test::MakeCanvas();
    Image* a = test::MakeImage(canvas->GetTransform(), "A", {-300, 0}, {300, 300});
    Image* b = test::MakeImage(canvas->GetTransform(), "B", {300, 0}, {300, 300});
    Recorder rec;
    rec.Listen(a, {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    rec.Listen(b, {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    f.Pointer(kDown, 1, {240, 960});
    f.Pointer(kMove, 1, {840, 960});
    // Lifting the finger ends its hover, so B gets an exit although the pointer never moved off
    // it.
    f.Pointer(kUp, 1, {840, 960});
    f.Frame();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"A:OnPointerEnter", "A:OnPointerExit", "B:OnPointerEnter",
                                                 "B:OnPointerExit"}));
}

TEST(EventSystemTest, AThrowingHandlerIsLoggedAndOthersStillRun) {
    UiFixture f;
    Canvas* canvas = test::MakeCanvas();
    Image* img = test::MakeImage(canvas->GetTransform(), "Area", {0, 0}, {300, 300});
    auto* t = img->GetGameObject()->AddComponent<EventTrigger>();
    // The exception must not escape from Frame or stop the release that follows in the same frame.
    t->AddEntry(EventTriggerType::PointerDown,
                [](PointerEventData&) { throw std::runtime_error("bad handler"); });
    int ups = 0;
    t->AddEntry(EventTriggerType::PointerUp, [&](PointerEventData&) { ++ups; });
    std::vector<std::string> errors;
    auto previous = Debug::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    f.Pointer(kDown, 1, {540, 960});
    f.Pointer(kUp, 1, {540, 960});
    f.Frame();
    // Put back before the checks, because a failed ASSERT leaves the test at once and the listener
    // refers to the local errors.
    Debug::SetListener(previous);
    EXPECT_EQ(ups, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad handler"), std::string::npos);
    // The one error line has to carry both the exception's text and the event that was being sent.
    EXPECT_NE(errors[0].find("OnPointerDown"), std::string::npos);
}

TEST(EventSystemTest, OnlyWhatIsDrawnIsHit) {
    // A button over a backdrop; the press lands on the button only where the button shows.
    struct Case {
        const char* what;
        Vector3 scale;
        float rotationZ;
        Vector2 size;
        float alpha;
        // In pixels. At full size the button covers x 340 to 740 and y 910 to 1010. At half size
        // it covers 440 to 640 and 935 to 985, so {630, 980} is inside and {720, 960} is not.
        // Turned by 90 degrees it covers 490 to 590 and 760 to 1160, so {540, 1140} hits.
        Vector2 press;
        // Name of the object that must get the press, and the only one that may log it.
        const char* hit;
    };
    const Case cases[] = {
        {"as laid out", {1, 1, 1}, 0, {400, 100}, 1, {720, 960}, "Button"},
        {"scaled to nothing", {0, 0, 0}, 0, {400, 100}, 1, {540, 960}, "Back"},
        {"flattened to a line", {1, 0, 1}, 0, {400, 100}, 1, {540, 960}, "Back"},
        {"half size, inside", {0.5f, 0.5f, 1}, 0, {400, 100}, 1, {630, 980}, "Button"},
        {"half size, where the full one was", {0.5f, 0.5f, 1}, 0, {400, 100}, 1, {720, 960}, "Back"},
        {"turned upright, along its new length", {1, 1, 1}, 90, {400, 100}, 1, {540, 1140}, "Button"},
        {"turned upright, where it lay", {1, 1, 1}, 90, {400, 100}, 1, {720, 960}, "Back"},
        {"no size", {1, 1, 1}, 0, {0, 0}, 1, {540, 960}, "Back"},
        {"fully transparent", {1, 1, 1}, 0, {400, 100}, 0, {540, 960}, "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own app and event system, so no object or held finger carries over to
        // the next.
        UiFixture f;
        Canvas* canvas = test::MakeCanvas();
        // Fills the whole screen and is made before the button, so it lies underneath and takes
        // each press that the button does not.
        Image* back = test::MakeImage(canvas->GetTransform(), "Back", {0, 0}, {1080, 1920});
        Image* img = test::MakeImage(canvas->GetTransform(), "Button", {0, 0}, c.size);
        img->SetColor({1, 1, 1, c.alpha});
        test::RectOf(img)->SetLocalScale(c.scale);
        test::RectOf(img)->SetLocalEulerAngles({0, 0, c.rotationZ});
        auto* button = img->GetGameObject()->AddComponent<Button>();
        int clicks = 0;
        button->OnClick().AddListener([&] { ++clicks; });
        Recorder rec;
        rec.Listen(back, {EventTriggerType::PointerDown});
        rec.Listen(img, {EventTriggerType::PointerDown});

        f.Pointer(kDown, 1, c.press);
        f.Pointer(kUp, 1, c.press);
        f.Frame();
        EXPECT_EQ(rec.log, (std::vector<std::string>{std::string(c.hit) + ":OnPointerDown"}));
        // Clicks have to agree with the hit: one if the button took the press, none if the
        // backdrop did.
        EXPECT_EQ(clicks, std::string(c.hit) == "Button" ? 1 : 0);
    }
}

}  // namespace event_system_test
