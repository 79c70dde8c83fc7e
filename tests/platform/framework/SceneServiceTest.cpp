/*
 * Checks that scenes open and close through requests answered on a later frame. The fixture
 * registers a listener that turns each notice into one line of text, so a test makes requests,
 * runs a frame and compares the log with the exact lines in order. The last test rewrites a scene
 * file between loads to show that a changed file is noticed.
 */
#include <gtest/gtest.h>

#include "../assets/AssetTestSupport.h"
#include "../core/CoreTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/SceneService.h"

namespace scene_service_test {

using namespace hitch::platform;

namespace {

class SceneServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("Assets/Game/Scene/Landform/Flat.scene", R"({"objects": [{"name": "Ground"}]})");
        // Valid JSON whose name is a number, so the file is found and parsed but building the
        // scene fails.
        assets.Write("Assets/Game/Scene/Broken.scene", R"({"objects": [{"name": 5}]})");
        SceneServiceListener l;
        l.loadSuccess = [this](const std::string& p, float, const std::any& u) {
            log.push_back("ok " + p + Tag(u));
        };
        l.loadFailure = [this](const std::string& p, const std::string& e, const std::any& u) {
            log.push_back("fail " + p + Tag(u));
            // Each failed load overwrites this, so after several failures it holds the last one.
            lastError = e;
        };
        l.loadUpdate = [this](const std::string&, float progress, const std::any&) {
            // to_string(1.0) gives "1.000000"; the first three characters keep the log at "1.0".
            log.push_back("progress " + std::to_string(progress).substr(0, 3));
        };
        l.unloadSuccess = [this](const std::string& p, const std::any& u) {
            log.push_back("unloaded " + p + Tag(u));
        };
        l.unloadFailure = [this](const std::string& p, const std::any&) {
            log.push_back("unload failed " + p);
        };
        service.AddListener(l);
    }
    static std::string Tag(const std::any& u) {
        // The pointer form of any_cast gives null for an empty or differently typed value, so a
        // request without a tag adds nothing to the line.
        auto* s = std::any_cast<std::string>(&u);
        return s ? " " + *s : "";
    }
    test::HeadlessApp app;
    test::TempAssets assets;
    SceneService& service = *FrameworkServices::Get<SceneService>();
    // The listeners capture this fixture, so the framework is shut down while the log they write
    // to still exists.
    void TearDown() override { FrameworkServices::Shutdown(); }
    std::vector<std::string> log;
    std::string lastError;
};

}  // namespace

TEST_F(SceneServiceTest, LoadsAdditivelyOnALaterFrameAndUnloads) {
    const std::string path = "Assets/Game/Scene/Landform/Flat.scene";
    // Taken as a baseline because loading is additive: scenes already open stay open, and only the
    // difference is checked.
    int before = SceneManager::SceneCount();
    service.LoadScene(path, 0, std::string("a"));
    EXPECT_TRUE(service.SceneIsLoading(path));
    EXPECT_TRUE(log.empty());
    app.Frames(1);
    // The final progress notice comes before the success notice.
    EXPECT_EQ(log, (std::vector<std::string>{"progress 1.0", "ok " + path + " a"}));
    EXPECT_TRUE(service.SceneIsLoaded(path));
    EXPECT_EQ(SceneManager::SceneCount(), before + 1);
    Scene* scene = service.GetScene(path);
    ASSERT_NE(scene, nullptr);
    // The scene is named after its file, without folders or extension, while the service looks it
    // up by the full path.
    EXPECT_EQ(scene->Name(), "Flat");
    EXPECT_EQ(scene->RootCount(), 1);

    log.clear();
    service.UnloadScene(path, std::string("u"));
    app.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"unloaded " + path + " u"}));
    EXPECT_FALSE(service.SceneIsLoaded(path));
    EXPECT_EQ(SceneManager::SceneCount(), before);
}

TEST_F(SceneServiceTest, FailuresAreNoticesNotEndlessWaits) {
    service.LoadScene("Assets/Game/Scene/Missing.scene");
    service.LoadScene("Assets/Game/Scene/Broken.scene", 0, std::string("b"));
    service.UnloadScene("Assets/Game/Scene/NotOpen.scene");
    int before = SceneManager::SceneCount();
    // A single frame answers the three requests in the order they were made, and the failed loads
    // do not stop the unload from being answered.
    app.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fail Assets/Game/Scene/Missing.scene",
                                             "fail Assets/Game/Scene/Broken.scene b",
                                             "unload failed Assets/Game/Scene/NotOpen.scene"}));
    // The missing scene failed first, so the error kept is the broken scene's; it must name both
    // the file and the field.
    EXPECT_NE(lastError.find("Broken.scene"), std::string::npos);
    EXPECT_NE(lastError.find("name"), std::string::npos);
    EXPECT_EQ(SceneManager::SceneCount(), before);  // the broken scene was closed again
}

TEST_F(SceneServiceTest, LoadingAnOpenSceneAgainFails) {
    const std::string path = "Assets/Game/Scene/Landform/Flat.scene";
    service.LoadScene(path);
    app.Frames(1);
    log.clear();
    service.LoadScene(path);
    app.Frames(1);
    // The refused load gives a single failure notice, with no progress line before it.
    EXPECT_EQ(log, (std::vector<std::string>{"fail " + path}));
}

TEST_F(SceneServiceTest, ASceneLoadedAgainIsTheFileAsItIsNow) {
    const std::string path = "Assets/Game/Scene/Landform/Flat.scene";
    // Unloads again after counting, because loading a scene that is still open would fail.
    auto loadAndCount = [&] {
        service.LoadScene(path);
        app.Frames(1);
        const int roots = service.GetScene(path)->RootCount();
        service.UnloadScene(path);
        app.Frames(1);
        return roots;
    };
    EXPECT_EQ(loadAndCount(), 1);
    EXPECT_EQ(loadAndCount(), 1);  // from the document kept
    // The same path now holds two objects, so a count of 1 would mean the old document was reused.
    assets.Write(path, R"({"objects": [{"name": "Ground"}, {"name": "Hill"}]})");
    EXPECT_EQ(loadAndCount(), 2);
    EXPECT_EQ(loadAndCount(), 2);
    assets.Write(path, R"({"objects": [{"name": 5}]})");
    service.LoadScene(path);
    app.Frames(1);
    // A broken rewrite must fail as well, rather than fall back on the last good document.
    EXPECT_EQ(log.back(), "fail " + path);
}

}  // namespace scene_service_test
