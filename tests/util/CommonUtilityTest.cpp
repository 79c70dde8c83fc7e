/*
 * Tests utility code of several kinds: screen and number helpers, random picks, hierarchy lookups,
 * coroutines, an object pool and camera mapping. What a test needs decides how it runs:
 * calculations need no runtime, HierarchyTest uses the runtime fixture, UiCameraTest uses the full
 * UI scene, and the camera viewport and notch tests start a headless app themselves. The random
 * generator and the safe area are global state, so tests seed the one and reset the other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "../runtime/RuntimeTestSupport.h"
#include "../ui/UiFormTestSupport.h"
#include "camera/CameraPointUtility.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "runtime/CoroutineUtility.h"
#include "runtime/SimpleObjectPool.h"
#include "util/CommonUtility.h"
#include "util/ExtensionUtility.h"
#include "util/RangeFloat.h"
#include "util/RangeInt.h"

namespace common_utility_test {

using namespace hitch;
using namespace hitch::platform;

TEST(CommonUtilityTest, ScreenShape) {
    EXPECT_FALSE(CommonUtility::IsWidthScreen(1080, 1920));  // exactly 9:16
    EXPECT_FLOAT_EQ(CommonUtility::WidthScreenWidthScale(1080, 1920), 1);
    EXPECT_TRUE(CommonUtility::IsWidthScreen(1536, 2048));
    // Wide means wider than 9:16, which is 0.5625. Here 1536 / 2048 = 0.75, so the scale is 0.5625
    // / 0.75 = 0.75.
    const float s = CommonUtility::WidthScreenWidthScale(1536, 2048);
    EXPECT_FLOAT_EQ(s, 0.75f);
    // A centred strip of that scale leaves (1 - 0.75) / 2 = 0.125 free on each side and so runs
    // from 0.125 to 0.875 of the width.
    EXPECT_FLOAT_EQ((1 - s) * 0.5f, 0.125f);
    EXPECT_FLOAT_EQ((1 - s) * 0.5f + s, 0.875f);
}

TEST(CommonUtilityTest, SuffixesHashesAndTimestamps) {
    // Only 1, 2 and 3 themselves have a suffix of their own. 21 and 22 take "th" just as 11 does,
    // so the last digit plays no part.
    const std::pair<int, const char*> cases[] = {{1, "st"}, {2, "nd"},  {3, "rd"},  {0, "th"},
                                                 {4, "th"}, {11, "th"}, {21, "th"}, {22, "th"}};
    for (auto& [place, suffix] : cases) EXPECT_EQ(CommonUtility::GetPlaceSuffix(place), suffix) << place;
    // The first value times 33, xor the second: 66 ^ 5 = 71.
    EXPECT_EQ(CommonUtility::CombineHashCodes(2, 5), (2 * 33) ^ 5);
    // This product does not fit in an int. The expected value is worked out in unsigned
    // arithmetic, which wraps to 2147483615, because signed overflow is undefined.
    EXPECT_EQ(CommonUtility::CombineHashCodes(0x7FFFFFFF, 0), static_cast<int32_t>(0x7FFFFFFFu * 33u));
    using namespace std::chrono;
    // The 999 ms must be dropped, not rounded up to the next second.
    const system_clock::time_point t = system_clock::time_point(seconds(1700000000) + milliseconds(999));
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(t), 1700000000.0);
    EXPECT_EQ(CommonUtility::WhiteClearColor, Color(1, 1, 1, 0));
}

TEST(CommonUtilityTest, RangesAndRandomPicks) {
    // A fixed seed makes the draws the same on every run.
    Random::InitState(7);
    RangeInt three{3, 3};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(three.RandomValue(), 3);
    RangeInt r{1, 3};
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        int v = ExtensionUtility::Random(r);
        // The assertion ends the test before a stray value could index outside seen, whose four
        // slots stand for 0 to 3.
        ASSERT_TRUE(r.Contain(v));
        seen[v] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);  // both ends included
    EXPECT_TRUE(r.Contain(1) && r.Contain(3) && !r.Contain(4));
    RangeFloat f{0.5f, 1.5f};
    EXPECT_TRUE(f.Contain(0.5f) && f.Contain(1.5f) && !f.Contain(1.6f));
    EXPECT_TRUE(f.Contain(f.RandomValue()));
    std::vector<int> empty;
    // The result is a pointer to an element, so null can stand for both a missing list and an
    // empty one. Callers must check it before reading.
    EXPECT_EQ(ExtensionUtility::RandomElement<int>(nullptr), nullptr);
    EXPECT_EQ(ExtensionUtility::RandomElement(&empty), nullptr);
    std::vector<int> one = {9};
    EXPECT_EQ(*ExtensionUtility::RandomElement(&one), 9);
}

TEST(CommonUtilityTest, ShufflesSwapAsSpecified) {
    Random::InitState(11);
    // Each element is swapped with a different one, so a list of two comes out reversed whatever
    // the random numbers are.
    for (int i = 0; i < 20; ++i) {
        std::vector<int> two = {1, 2};
        ExtensionUtility::Shuffle(&two);
        EXPECT_EQ(two, (std::vector<int>{2, 1}));  // never with itself
    }
    // ShuffleArray may leave an element where it is, so about half of the 1000 runs keep the
    // order. With a mean of 500 and a standard deviation of about 16, the bounds lie more than
    // four deviations away.
    int kept = 0;
    for (int i = 0; i < 1000; ++i) {
        std::vector<int> two = {1, 2};
        CommonUtility::ShuffleArray(two);
        if (two[0] == 1) ++kept;
    }
    EXPECT_GT(kept, 430);
    EXPECT_LT(kept, 570);
    std::vector<int> list = {1, 2, 3, 4};
    CommonUtility::ShuffleArray(list, 4);  // start past the end: nothing
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    // A second argument of 0 leaves the list as it is, and a null list is ignored.
    ExtensionUtility::Shuffle(&list, 0);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    ExtensionUtility::Shuffle<int>(nullptr);
}

namespace {

// An empty component type, so a lookup can match only where the test has added one.
struct Marker : Component {};

class HierarchyTest : public hitch::test::RuntimeFixture {};

// Never ends by itself: it adds one to n at each step and then yields, so n counts the steps
// taken. It writes through the pointer, so the int must outlive the routine.
Routine Ticks(int* n) {
    for (;;) {
        ++*n;
        co_yield nullptr;
    }
}

}  // namespace

TEST_F(HierarchyTest, PathsNamesAndLookups) {
    GameObject* a = GameObject::Create("A");
    // Each name in a path is followed by a slash, including the last. A null object gives a fixed
    // text instead of an error.
    EXPECT_EQ(ExtensionUtility::PathInScene(a), "A/");
    EXPECT_EQ(ExtensionUtility::PathInScene(nullptr), "null game object");
    a->AddComponent<Marker>();
    // Creates B under A and C under B, and returns the deepest one. GetHierarchyNames is the way
    // back: it lists the names from just below the given ancestor down to c.
    Transform* c = ExtensionUtility::CreateHierarchy(a->GetTransform(), "B/C");
    EXPECT_EQ(ExtensionUtility::PathInScene(c->GetGameObject()), "A/B/C/");
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(c, a->GetTransform()),
              (std::vector<std::string>{"B", "C"}));
    const std::vector<std::string> names = {"B", "C"}, missing = {"B", "X"}, none;
    // Each name must match in turn: for the missing list, B exists but X does not, so the result
    // is null and not B. An empty list also gives null, not the starting transform.
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(a->GetTransform(), &names), c);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(a->GetTransform(), &missing), nullptr);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(a->GetTransform(), &none), nullptr);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(nullptr, &names), nullptr);
    // The search climbs past B, which has no Marker, and finds the one on A.
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(c), a->GetComponent<Marker>());
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(a->GetTransform()),
              nullptr);  // not itself

    c->SetLocalPosition({1, 2, 3});
    c->SetLocalScale({2, 2, 2});
    // With these flags the position goes back to zero while the scale stays at 2.
    ExtensionUtility::ResetTransformLocal(c, false, false, true);
    EXPECT_EQ(c->LocalPosition(), Vector3::zero());
    EXPECT_EQ(c->LocalScale(), Vector3(2, 2, 2));
    a->GetTransform()->SetPosition({5, 0, 0});
    GameObject* other = GameObject::Create("O");
    ExtensionUtility::AlignTransforms(other->GetTransform(), c);
    // B and C both sit at local zero, so the world position of C is that of A, (5, 0, 0).
    EXPECT_EQ(other->GetTransform()->Position(), Vector3(5, 0, 0));
    // The null entry is skipped and does not stop the call.
    ExtensionUtility::SetActive({other, nullptr}, false);
    EXPECT_FALSE(other->ActiveSelf());
    EXPECT_EQ(ExtensionUtility::ChannelDivide({4, 6, 8}, {2, 3, 4}), Vector3(2, 2, 2));
    EXPECT_EQ(ExtensionUtility::ChannelMultiply({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
    Vector4 v = ExtensionUtility::ToPositionVector4({1, 2, 3});
    // A w of 1 marks a point, so a 4 × 4 matrix applies its translation to it as well.
    EXPECT_EQ(v.w, 1);
}

TEST_F(HierarchyTest, CoroutinesGoThroughTheCoroutineSystemWhenItExists) {
    int n = 0;
    // Without a system the handle is false and the body of the routine never starts, which is why
    // n is still 0.
    EXPECT_FALSE(CoroutineUtility::StartCoroutine(Ticks(&n)));  // no system yet
    EXPECT_EQ(n, 0);
    CoroutineSystem::Create();
    ASSERT_NE(GameObject::Find("CoroutineRoot"), nullptr);
    EXPECT_FALSE(CoroutineSystem::Current()->StartCoroutine(Routine()));  // null starts nothing
    auto h = CoroutineUtility::StartCoroutine(Ticks(&n));
    EXPECT_EQ(n, 1);  // first step inside the call
    Frames(2);
    EXPECT_EQ(n, 2);
    GameObject* target = GameObject::Create("Target");
    // Binding ties the routine to an object, so it can be killed through that object without the
    // handle.
    CoroutineUtility::BindTarget(h, target);
    CoroutineUtility::KillCoroutine(target);
    Frames(1);
    EXPECT_EQ(n, 2);
    int m = 0;
    CoroutineUtility::StartCoroutine(Ticks(&m));
    // m reached 1 inside the start call and must stay there. With the system gone, the start below
    // is refused as it was at the beginning.
    CoroutineSystem::Current()->RemoveSelf();  // the root goes, and its routines with it
    Frames(2);
    EXPECT_EQ(m, 1);
    EXPECT_FALSE(CoroutineUtility::StartCoroutine(Ticks(&m)));
}

namespace {

struct Counted {
    int id;
};

}  // namespace

TEST(SimpleObjectPoolTest, ReusesTheLastReleasedObjectAndRunsTheCallbacks) {
    // Owns the objects, while the pools pass around raw pointers only. It is declared first so
    // that it is destroyed after both pools.
    std::vector<std::unique_ptr<Counted>> made;
    int gets = 0, releases = 0, disposes = 0;
    SimpleObjectPool<Counted*> pool(
        [&] {
            made.push_back(std::make_unique<Counted>(Counted{static_cast<int>(made.size())}));
            return made.back().get();
        },
        [&](Counted*) { ++gets; }, [&](Counted*) { ++releases; });
    Counted* a = pool.Spawn();
    Counted* b = pool.Spawn();
    EXPECT_NE(a, b);
    EXPECT_EQ(made.size(), 2u);
    pool.Release(a);
    EXPECT_EQ(pool.Spawn(), a);
    // The get callback runs for reused objects as well as new ones: a, b, then a again.
    EXPECT_EQ(gets, 3);
    pool.ReleaseAllObtainedObjects();
    // One release of a by hand, plus a and b, which were both still handed out.
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(pool.Spawn(), a);  // a was handed out (and so released) last
    pool.Release(nullptr);
    pool.Dispose();  // no dispose callback: just emptied
    // Before Dispose a was handed out and b was free, so a sum of zero shows that both groups are
    // dropped.
    EXPECT_EQ(pool.FreeCount() + pool.ObtainedCount(), 0);
    // Empty get and release callbacks are allowed. The object is still handed out when Dispose
    // runs, so the dispose callback must reach such objects too.
    SimpleObjectPool<Counted*> withDispose([&] { return made[0].get(); }, {}, {},
                                           [&](Counted*) { ++disposes; });
    withDispose.Spawn();
    withDispose.Dispose();
    EXPECT_EQ(disposes, 1);
}

TEST(CommonUtilityTest, CameraViewportsFollowTheScreenShape) {
    struct Case {
        int w, h;  // pixels
        bool wide;
        float scale;
    };
    // 1080 / 2400 = 0.45 is narrower than 9:16, so the viewport stays full. Only wider screens get
    // bars at the sides.
    const Case cases[] = {{1080, 1920, false, 1}, {1536, 2048, true, 0.75f}, {1080, 2400, false, 1}};
    for (const Case& k : cases) {
        AppConfig config;
        config.width = k.w / 2;  // two pixels per point in headless runs
        config.height = k.h / 2;
        // The calls without arguments take the screen size from the running app, so each case
        // needs an app of its own, created after config is filled.
        platform::test::HeadlessApp app(config);
        EXPECT_EQ(CommonUtility::IsWidthScreen(), k.wide);
        EXPECT_NEAR(CommonUtility::WidthScreenWidthScale(), k.scale, 1e-5f);
        auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
        CommonUtility::CameraRectAdapte(cam);
        const Rect r = cam->GetRect();
        // For 1536 × 2048 the viewport starts at (1 - 0.75) / 2 = 0.125 and is 0.75 wide.
        EXPECT_NEAR(r.x, (1 - k.scale) / 2, 1e-5f);
        EXPECT_NEAR(r.width, k.scale, 1e-5f);
        CommonUtility::RestoreCameraRect(cam);
        EXPECT_EQ(cam->GetRect(), Rect(0, 0, 1, 1));
        CommonUtility::CameraRectAdapte(nullptr);  // ignored
    }
}

TEST(CommonUtilityTest, NotchAndAlpha) {
    platform::test::HeadlessApp app;
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch());
    // A safe area smaller than the screen counts as a notch. The override is global and is cleared
    // again below so that it does not outlast the check.
    Application::SetSafeAreaOverride(0, 0, 1080, 1800);
    EXPECT_TRUE(CommonUtility::ScreenHaveNotch());
    Application::SetSafeAreaOverride(0, 0, 0, 0);

    auto* img = GameObject::Create<RectTransform>("Img")->AddComponent<Image>();
    img->SetColor({0.2f, 0.4f, 0.6f, 1});
    ExtensionUtility::SetAlpha(img, 0.25f);
    EXPECT_EQ(img->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.25f));
    // A null graphic is ignored.
    ExtensionUtility::SetAlpha(nullptr, 0.5f);
}

namespace {
class UiCameraTest : public hitch::test::UiFormFixture {};
}  // namespace

TEST_F(UiCameraTest, ScreenPointsMapThroughTheUICamera) {
    GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<CanvasScaler>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(400);
    // No frame runs in this test, so the canvas is laid out by hand once its camera and distance
    // are set.
    canvas->UpdateLayout();
    GameObject* go = GameObject::Create<RectTransform>("Box", canvasGo->GetTransform());
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    // Measured from the centre of the screen, so the box lies at pixel (540 + 100, 960 - 300) =
    // (640, 660). The first point, (690, 660), is therefore 50 to its right and level with it.
    rt->SetAnchoredPosition({100, -300});
    Vector2 local;
    ASSERT_TRUE(
        CameraPointUtility::ScreenPointToLocalPointInRectangle(rt, Vector2(540 + 150, 960 - 300), local));
    EXPECT_NEAR(local.x, 50, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
    // This is the box's own centre, and the z of 99 must make no difference.
    ASSERT_TRUE(CameraPointUtility::ScreenPointToLocalPointInRectangle(rt, Vector3(640, 660, 99), local));
    EXPECT_NEAR(local.x, 0, 1e-2f);
    EXPECT_FALSE(CameraPointUtility::ScreenPointToLocalPointInRectangle(nullptr, Vector2(0, 0), local));
    // The canvas stands at the plane distance in front of the camera.
    EXPECT_NEAR(canvasGo->GetTransform()->Position().z, -1000 + 400, 1e-3f);
    // The same mapping the other way round: the box's y of -300 comes back as 960 - 300 = 660.
    EXPECT_NEAR(RectTransformUtility::WorldToScreenPoint(camera, rt->Position()).y, 660, 1e-2f);
}

}  // namespace common_utility_test
