/*
 * Tests the UI system's rules for forms: sorting by depth, refusing duplicates, queueing, pooling,
 * failed loads and removal of the system. SetUp points the asset database at a temporary folder
 * holding copies of three real forms, a small probe form and a broken one. A test asks for a form,
 * runs frames until the load is through, and then looks at the system's state or at what the probe
 * recorded. Error tests also check that the pooled OpenFormData requests are handed back, so a
 * path that forgets one shows up as a use count above zero.
 */
#include <filesystem>
#include <fstream>

#include "UiFormTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/uikit/Canvas.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnFormOpenedEventArgs.h"
#include "services/GameVariantSystem.h"
#include "ui/BlackForm.h"
#include "ui/HomeForm.h"
#include "ui/LoadingForm.h"
#include "ui/OpenFormData.h"
#include "ui/UIConfig.h"
#include "ui/UIUtility.h"
#include "util/GameLogicException.h"

namespace ui_system_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

/// A form that records what its handlers were given.
class ProbeForm final : public GameUIFormLogic {
public:
    static int UniqueId() { return FormTypeOf<ProbeForm>("ProbeForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }
    // Runs once per instance, not once per open. What it receives is the system's OpenFormData
    // pointer, while OnOpen receives the caller's own data.
    void OnInit(const std::any& userData) override {
        GameUIFormLogic::OnInit(userData);
        ++inits;
        // The pointer form of any_cast gives null on another type instead of throwing, so the flag
        // simply stays false.
        initGotOpenFormData = std::any_cast<OpenFormData*>(&userData) != nullptr;
    }
    void OnOpen(const std::any& userData) override {
        GameUIFormLogic::OnOpen(userData);
        ++opens;
        // Data of another type, or none, leaves the last recorded string as it was.
        if (auto* s = std::any_cast<std::string>(&userData)) openUserData = *s;
        // Throws after the base handler and the counter have run, so the system has to undo an
        // open that was already under way.
        if (throwOnOpen) throw GameLogicException("probe refuses to open");
    }
    // Static because a test sets it before the system has made an instance. A test that turns it
    // on must turn it off again.
    static inline bool throwOnOpen = false;
    int inits = 0, opens = 0;
    bool initGotOpenFormData = false;
    std::string openUserData;
};

/// The probe's asset registered again as a form that covers the full screen.
int CoverFormType() {
    // The static local draws an id and registers it on the first call, so later calls return the
    // same form type. Without it each call would name a new form, and closing would miss the one
    // that was opened.
    static const int id = [] {
        const int drawn = UniqueIdGenerator::GetUniqueId();
        UIConfig::RegisterForm(drawn, "ProbeForm", UiDepth::Guide, true);
        return drawn;
    }();
    return id;
}

// Replaces the asset root for the length of a test, so prefabs can be written and broken freely
// without touching the source assets.
class UISystemTest : public hitch::test::UiFormFixture {
protected:
    void SetUp() override {
        UiFormFixture::SetUp();
        // Must come before a probe prefab is loaded, since the prefab refers to the component by
        // this name.
        ComponentRegistry::Register<ProbeForm>("ProbeForm");
        // The probe lives in a copy of the assets folder made for this test.
        // One folder per test: CTest runs the tests in parallel processes.
        root = std::filesystem::path(::testing::TempDir()) /
               (std::string("hitch-ui-assets-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Game/UI/Form");
        // Once the root is changed the real forms are looked up in the new folder too, so those
        // used by the tests are copied there.
        for (const char* f : {"HomeForm", "LoadingForm", "BlackForm"})
            std::filesystem::copy_file(std::filesystem::path(HITCH_SOURCE_ASSETS_DIR) / "Game/UI/Form" /
                                           (std::string(f) + ".prefab"),
                                       root / "Game/UI/Form" / (std::string(f) + ".prefab"));
        std::ofstream(root / "Game/UI/Form/ProbeForm.prefab")
            << R"({"root": {"name": "ProbeForm", "transform": {"type": "RectTransform"},
                 "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "ProbeForm"}]}})";
        // No component is registered under NoSuchThing, so loading this prefab fails while it is
        // being built.
        std::ofstream(root / "Game/UI/Form/BrokenForm.prefab")
            << R"({"root": {"name": "BrokenForm", "components": [{"type": "NoSuchThing"}]}})";
        // The cache is cleared along with the change of root, or assets loaded under the old root
        // could still be returned.
        AssetDatabase::SetRoot(root.string());
        AssetDatabase::ClearCache();
    }
    void TearDown() override {
        // Root and cache are shared by the whole process, so both are reset here for the next
        // test.
        AssetDatabase::SetRoot("");
        AssetDatabase::ClearCache();
        UiFormFixture::TearDown();
    }
    // Dereferences the current system without a check, so it must not be used once a test has
    // removed that system.
    UISystem& ui() { return *UISystem::Current(); }
    std::filesystem::path root;
};

// Returns the message of what f throws, or an empty string when it throws nothing. An exception
// not derived from std::exception passes through.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST_F(UISystemTest, DepthSortSpacesCanvasesByPlaneDistance) {
    EXPECT_EQ(ui().GetForm(HomeForm::UniqueId()), nullptr);
    // The forms are opened in an order that differs from their depths, so the results below cannot
    // come from the order of opening.
    auto* black = Open<BlackForm>(BlackForm::UniqueId());
    auto* home = Open<HomeForm>(HomeForm::UniqueId());
    auto* loading = Open<LoadingForm>(LoadingForm::UniqueId());
    ASSERT_TRUE(black && home && loading);
    // The order is the group depth times 1000 plus the depth in the group times 100. Home, first
    // in group 3, gets 3 × 1000 + 1 × 100 = 3100.
    EXPECT_EQ(home->SortingOrder(), 3100);
    EXPECT_EQ(loading->SortingOrder(), 6100);
    EXPECT_EQ(black->SortingOrder(), 7100);
    // The distance of 1000 is shared out among the open canvases, with the lowest farthest from
    // the camera. For three forms that gives 1000, 2/3 of it and 1/3 of it.
    EXPECT_NEAR(home->Canvas()->PlaneDistance(), 1000, 1e-3f);
    EXPECT_NEAR(loading->Canvas()->PlaneDistance(), 666.6667f, 1e-2f);
    EXPECT_NEAR(black->Canvas()->PlaneDistance(), 333.3333f, 1e-2f);
    EXPECT_EQ(home->Canvas()->WorldCamera(), camera);

    // A form told group depth 3 and depth in group 2 sorts at 3200.
    static_cast<UIFormLogic*>(home)->OnDepthChanged(3, 2);
    EXPECT_EQ(home->SortingOrder(), 3200);

    // With two forms left the step becomes 1000 / 2. Home stays at 1000 and the black form moves
    // from 333 to 500, so closing has to space the rest again.
    ui().CloseForm(LoadingForm::UniqueId());
    EXPECT_NEAR(home->Canvas()->PlaneDistance(), 1000, 1e-3f);
    EXPECT_NEAR(black->Canvas()->PlaneDistance(), 500, 1e-3f);
}

TEST_F(UISystemTest, DuplicateAndUnregisteredOpensAreRefused) {
    std::string name;
    int depth = 0;
    // An unknown id returns false but still fills both outputs with the fallback, so a caller has
    // to look at the result and not only at the name.
    EXPECT_FALSE(UIConfig::GetUiAssetNameAndDepth(987654, name, depth));
    EXPECT_EQ(name, "ErrorForm");
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(ErrorOf([&] { ui().OpenForm(987654); }), "无法打开UI: 987654");
    // The refused open must not leave the id marked as opening, or it would look busy from then
    // on.
    EXPECT_FALSE(ui().IsFormOpenedOrOpening(987654));

    ui().OpenForm(HomeForm::UniqueId());
    EXPECT_TRUE(ui().IsFormOpenedOrOpening(HomeForm::UniqueId()));
    // The first open is still loading here. The same refusal is expected again below, once the
    // form is open.
    EXPECT_EQ(ErrorOf([&] { ui().OpenForm(HomeForm::UniqueId()); }), "重复打开UI界面： HomeForm");
    Frames(1);
    EXPECT_TRUE(ui().IsFormOpened(HomeForm::UniqueId()));
    EXPECT_EQ(ErrorOf([&] { ui().OpenForm(HomeForm::UniqueId()); }), "重复打开UI界面： HomeForm");
    // An id can be registered only once, even when the asset name is the same.
    EXPECT_THROW(UIConfig::RegisterForm(HomeForm::UniqueId(), "HomeForm", 3, false), std::invalid_argument);
}

TEST_F(UISystemTest, QueuedFormsOpenOneAfterAnother) {
    const int a = HomeForm::UniqueId(), b = LoadingForm::UniqueId();
    // Only the head of the queue is opened. The next form has to wait until that one is closed,
    // not merely until it has loaded.
    ui().OpenFormInQueue(a);
    ui().OpenFormInQueue(b);
    Frames(1);
    EXPECT_TRUE(ui().IsFormOpened(a));
    EXPECT_FALSE(ui().IsFormOpenedOrOpening(b));
    ui().CloseForm(a);
    // Closing the head starts the next form within the same call, before a frame has run.
    EXPECT_TRUE(ui().IsFormOpenedOrOpening(b));
    Frames(1);
    EXPECT_TRUE(ui().IsFormOpened(b));
    ui().CloseForm(b);
    EXPECT_EQ(ui().QueuedFormCount(), 0);

    // The same form twice: the second opens a frame after the first has closed.
    ui().OpenFormInQueue(a, nullptr, std::string("first"));
    ui().OpenFormInQueue(a, nullptr, std::string("second"));
    Frames(1);
    ASSERT_TRUE(ui().IsFormOpened(a));
    // Closing starts the second request for the same form, which takes three frames: one to see
    // that the form is closed, one more of waiting until the load begins, and one until it is
    // open.
    ui().CloseForm(a);
    EXPECT_FALSE(ui().IsFormOpenedOrOpening(a));
    Frames(1);  // the reopen checks that it is closed, then waits one more frame
    EXPECT_FALSE(ui().IsFormOpenedOrOpening(a));
    Frames(1);
    EXPECT_TRUE(ui().IsFormOpenedOrOpening(a));
    Frames(1);
    EXPECT_TRUE(ui().IsFormOpened(a));
    // An open form still counts as queued until it is closed, so the second request is the one
    // left.
    EXPECT_EQ(ui().QueuedFormCount(), 1);
}

TEST_F(UISystemTest, ClosingALoadingFormLeavesItLoading) {
    ui().OpenForm(HomeForm::UniqueId());
    // Closing has no effect on a form that is still loading, and the load goes on to open it. Code
    // that wants the form gone has to close it after it has opened.
    ui().CloseForm(HomeForm::UniqueId());
    EXPECT_TRUE(ui().IsFormOpenedOrOpening(HomeForm::UniqueId()));
    Frames(1);
    EXPECT_TRUE(ui().IsFormOpened(HomeForm::UniqueId()));
}

TEST_F(UISystemTest, HandlersGetTheirOwnUserDataAndInstancesArePooled) {
    auto* probe = Open<ProbeForm>(ProbeForm::UniqueId(), std::string("hello"));
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->initGotOpenFormData);
    EXPECT_EQ(probe->openUserData, "hello");
    ui().CloseForm(ProbeForm::UniqueId());
    // The closed form is only switched off, so the probe pointer stays valid for the checks that
    // follow.
    EXPECT_FALSE(probe->GetGameObject()->ActiveSelf());
    auto* again = Open<ProbeForm>(ProbeForm::UniqueId(), std::string("again"));
    EXPECT_EQ(again, probe);  // the pooled instance, not initialised twice
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(probe->opens, 2);
    EXPECT_EQ(probe->openUserData, "again");
    // Both requests must be back in the reference pool, as one that is not returned would stay in
    // use for good.
    EXPECT_EQ(ReferencePool::Collection<OpenFormData>().UsingCount(), 0);
}

TEST_F(UISystemTest, TheFullScreenCountNeverGoesBelowZero) {
    EXPECT_FALSE(ui().HaveFullScreenCoverFormOpened());
    // This form type uses the probe's prefab but is registered as covering the full screen.
    Open<GameUIFormLogic>(CoverFormType());
    EXPECT_TRUE(ui().HaveFullScreenCoverFormOpened());
    ui().CloseForm(CoverFormType());
    // The second close finds nothing open and must not count. If it did, the count would fall to
    // -1, the next open would only bring it to 0, and the last check would fail.
    ui().CloseForm(CoverFormType());
    EXPECT_FALSE(ui().HaveFullScreenCoverFormOpened());
    Open<GameUIFormLogic>(CoverFormType());
    EXPECT_TRUE(ui().HaveFullScreenCoverFormOpened());
}

TEST_F(UISystemTest, AFailedLoadLeavesTheOpeningState) {
    // Registered once through a static, with an id of its own.
    static const int broken = [] {
        const int drawn = UniqueIdGenerator::GetUniqueId();
        UIConfig::RegisterForm(drawn, "BrokenForm", UiDepth::Common, false);
        return drawn;
    }();
    auto task = UIUtility::OpenFormAsync(broken);
    // The load fails while these frames run, and the awaiting task receives the error.
    Frames(2);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_FALSE(ui().IsFormOpenedOrOpening(broken));
    const std::string error = ErrorOf([&] { task.await_resume(); });
    // The message has to give both the asset path and the unknown component, so the faulty prefab
    // can be found from the log alone.
    EXPECT_NE(error.find("Assets/Game/UI/Form/BrokenForm.prefab"), std::string::npos) << error;
    EXPECT_NE(error.find("NoSuchThing"), std::string::npos) << error;
}

TEST_F(UISystemTest, RemovingTheSystemGivesBackUnansweredRequests) {
    ui().OpenForm(HomeForm::UniqueId());
    // One request is out because the form is still loading. Removing the system now has to hand it
    // back, since no load result will.
    EXPECT_EQ(ReferencePool::Collection<OpenFormData>().UsingCount(), 1);
    systemManager->RemoveComponent(UISystem::ClassId());
    EXPECT_EQ(UISystem::Current(), nullptr);
    EXPECT_EQ(ReferencePool::Collection<OpenFormData>().UsingCount(), 0);
    Frames(2);  // the cancelled load opens nothing
    // Group 3 is where the home form would have appeared, as its sorting order of 3100 shows.
    EXPECT_FALSE(forms->GetUIGroup("3")->CurrentUIForm());
    // From here on the test goes through UIUtility, which copes with a missing system, and not
    // through ui(), which would dereference null.
    UIUtility::OpenForm(HomeForm::UniqueId());  // without a system: nothing
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId()));
}

TEST_F(UISystemTest, AnOpenHandlersErrorReachesTheAwaitingCallerAndNothingReportsTheFormOpen) {
    hitch::test::EventRecorder<OnFormOpenedEventArgs> opened(events);
    // Set before either open, because OnOpen reads it only after the load, some frames later.
    ProbeForm::throwOnOpen = true;
    bool called = false;
    std::exception_ptr failure;
    ui().OpenForm(
        ProbeForm::UniqueId(), [&](GameUIFormLogic*) { called = true; }, {},
        [&](std::exception_ptr e) { failure = e; });
    // The same failure is also followed through the awaited path. This form type loads the probe
    // prefab too, so its OnOpen throws as well.
    auto task = UIUtility::OpenFormAsync(CoverFormType());
    Frames(3);
    // Switched off before the first ASSERT. A failing ASSERT leaves the test at once, and the
    // static would then make later tests fail too.
    ProbeForm::throwOnOpen = false;
    ASSERT_TRUE(failure);
    EXPECT_EQ(ErrorOf([&] { std::rethrow_exception(failure); }), "probe refuses to open");
    EXPECT_FALSE(called);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(ErrorOf([&] { task.await_resume(); }), "probe refuses to open");
    for (int type : {ProbeForm::UniqueId(), CoverFormType()}) EXPECT_FALSE(ui().IsFormOpenedOrOpening(type));
    // The cover form failed after its load, so it must not be counted as covering the screen.
    EXPECT_FALSE(ui().HaveFullScreenCoverFormOpened());
    EXPECT_EQ(opened.count, 0);
    EXPECT_EQ(ReferencePool::Collection<OpenFormData>().UsingCount(), 0);
    // The form can be opened again once its handler works.
    EXPECT_NE(Open<ProbeForm>(ProbeForm::UniqueId()), nullptr);
    Frames(1);
    // The recorder does count an open that works, which gives the zero above its meaning.
    EXPECT_EQ(opened.count, 1);
}

// A game variant replaces a form, and the gray material, by listing them in its folder.
TEST_F(UISystemTest, AVariantReplacesAFormAndTheGrayMaterial) {
    // The variant's folder mirrors the layout of the Game folder, so a replacement has the same
    // relative path as the asset it stands in for.
    std::filesystem::create_directories(root / "Game/Variants/VariantB/UI/Form");
    std::filesystem::create_directories(root / "Game/Variants/VariantB/Shader");
    std::ofstream(root / "Game/Variants/VariantB/UI/Form/ProbeForm.prefab")
        << R"({"root": {"name": "ProbeFormOfVariantB", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "ProbeForm"}]}})";
    std::ofstream(root / "Game/Variants/VariantB/Shader/UIGray.mat") << R"({"shader": "Hitch/UISprite"})";
    GameVariantSetting::VariantConfig config;
    config.name = "B";
    config.folder = "VariantB";
    GameVariantSystem* variants = GameVariantSystem::Create(&config);
    auto data = std::make_shared<VariantAssetData>();
    // These paths are relative. UI/Form/ProbeForm.prefab stands for the file under Game and names
    // its replacement under Game/Variants/VariantB.
    data->variantAssetPaths = {"UI/Form/ProbeForm.prefab", "Shader/UIGray.mat"};
    variants->SetVariantAssetData(data);

    ProbeForm* form = Open<ProbeForm>(ProbeForm::UniqueId());
    ASSERT_NE(form, nullptr);
    // The two prefabs differ in the name of their root object, which tells which of them was
    // loaded.
    EXPECT_EQ(form->GetGameObject()->Name(), "ProbeFormOfVariantB");
    auto load = UIUtility::LoadGrayMaterialAsync();
    for (int i = 0; i < 5 && !load.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(load.IsCompleted());
    // Rethrows a failed load here, before the material is used.
    load.await_resume();
    ASSERT_NE(UIUtility::GrayMaterial(), nullptr);
    EXPECT_EQ(UIUtility::GrayMaterial()->GetShader()->Name(), "Hitch/UISprite");
    UIUtility::CloseForm(ProbeForm::UniqueId());
    systemManager->RemoveComponent(GameVariantSystem::ClassId());
}

}  // namespace ui_system_test
