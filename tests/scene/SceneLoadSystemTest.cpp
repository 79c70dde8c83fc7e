/*
 * Follows a level load from the level number in the player data, through the level table, to the
 * landform scene and the level scene. The fixture writes small scenes that each hold one recording
 * element, and a table that maps three levels to two landforms. Progress values go into the same
 * static log as the elements' notices, so a single list shows how loading, resetting, unloading
 * and progress interleave. Further cases cover failed loads, short scene names and the pooled
 * records behind unload requests.
 */
#include "SceneTestSupport.h"
#include "data/LevelTable.h"
#include "platform/core/Scene.h"
#include "scene/SceneLoadSystem.h"

namespace scene_load_system_test {

using namespace hitch;

namespace {

class SceneLoadSystemTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The base SetUp has to come first, because it creates the asset folder these scenes are
        // written to.
        for (const char* name : {"Landform/A", "Landform/B", "LevelScene/1", "LevelScene/2", "LevelScene/3"})
            assets->Write(
                std::string("Assets/Game/Scene/") + name + ".scene",
                R"({"objects": [{"name": "Recorder", "components": [{"type": "RecordingElement"}]}]})");
        std::vector<uint8_t> table = {3, 0, 0, 0};
        // Appends one row: the id in four bytes, the name length in two, then the characters. Only
        // the low byte of each number is filled, so ids and name lengths must stay below 256.
        auto row = [&](uint8_t id, const std::string& name) {
            table.insert(table.end(), {id, 0, 0, 0, static_cast<uint8_t>(name.size()), 0});
            table.insert(table.end(), name.begin(), name.end());
        };
        // Levels 1 and 2 share a landform and level 3 has another, so going 1, 2, 3 covers both a
        // kept and a replaced landform.
        row(1, "Landform/A");
        row(2, "Landform/A");
        row(3, "Landform/B");
        LevelTable::Parse(table);
    }

    // Loads the given level and returns only the events of this run, since the log is cleared
    // before the request. await_resume rethrows a failure of the load, which ends the test.
    std::vector<std::string> Play(int level) {
        GameDataSystem::Current()->Data().level = level;
        test::RecordingElement::log.clear();
        auto task = SceneLoadSystem::Current()->LoadCurrentLevelSceneAsync([](float p) {
            // std::to_string gives six decimals, so the first three characters turn 0.500000 into
            // "0.5" and 1.000000 into "1.0".
            test::RecordingElement::log.push_back("progress " + std::to_string(p).substr(0, 3));
        });
        EXPECT_TRUE(RunUntilDone(task));
        task.await_resume();
        return test::RecordingElement::log;
    }
    // Counts open scenes by short name rather than looking one up, so a scene opened twice would
    // show as 2.
    static int OpenScenesNamed(const std::string& name) {
        int n = 0;
        for (int i = 0; i < platform::SceneManager::SceneCount(); ++i)
            if (platform::SceneManager::GetSceneAt(i)->Name() == name) ++n;
        return n;
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(SceneLoadSystemTest, LoadResetAndReplaceSequences) {
    // Progress reaches 0.5 when the landform is ready and 1.0 when the level scene is, so the
    // landform always comes first in these sequences.
    EXPECT_EQ(Play(1), (Log{"load:A", "progress 0.5", "load:1", "progress 1.0"}));
    EXPECT_EQ(SceneLoadSystem::Current()->CurrentLandformScene(), "Landform/A");
    EXPECT_EQ(SceneLoadSystem::Current()->CurrentLevelScene(), "LevelScene/1");

    // Replay: both reset in place, nothing loaded.
    EXPECT_EQ(Play(1), (Log{"reset:A", "progress 0.5", "reset:1", "progress 1.0"}));
    EXPECT_EQ(OpenScenesNamed("1"), 1);

    // Next level on the same landform.
    EXPECT_EQ(Play(2), (Log{"reset:A", "progress 0.5", "unload:1", "load:2", "progress 1.0"}));
    // Gives the replaced scene one more frame to close before the open scenes are counted.
    Frames(1);
    EXPECT_EQ(OpenScenesNamed("1"), 0);

    // Another landform: both replaced, landform first.
    EXPECT_EQ(Play(3), (Log{"unload:A", "load:B", "progress 0.5", "unload:2", "load:3", "progress 1.0"}));
    Frames(1);
    EXPECT_EQ(OpenScenesNamed("A"), 0);
    EXPECT_EQ(OpenScenesNamed("B"), 1);
}

TEST_F(SceneLoadSystemTest, MissingRowAndMissingSceneFailTheTask) {
    GameDataSystem::Current()->Data().level = 9;
    auto task = SceneLoadSystem::Current()->LoadCurrentLevelSceneAsync();
    // A level without a table row faults the task at once, before any frame has run, and no
    // landform is recorded as current.
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.await_resume();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Level表没有id 9,请检查");
    }
    EXPECT_EQ(SceneLoadSystem::Current()->CurrentLandformScene(), "");

    // Replaces the table by a single row: id 4 with the four-character name "None", for which the
    // fixture wrote no scene.
    std::vector<uint8_t> table = {1, 0, 0, 0, 4, 0, 0, 0, 4, 0, 'N', 'o', 'n', 'e'};
    LevelTable::Parse(table);
    GameDataSystem::Current()->Data().level = 4;
    auto missing = SceneLoadSystem::Current()->LoadCurrentLevelSceneAsync();
    ASSERT_TRUE(RunUntilDone(missing));  // a failed load ends the wait
    ASSERT_TRUE(missing.IsFaulted());
    try {
        missing.await_resume();
    } catch (const std::exception& e) {
        // The message must carry the full asset path, that is, the table's name with the scene
        // folder in front and the extension behind.
        EXPECT_NE(std::string(e.what()).find("Assets/Game/Scene/None.scene"), std::string::npos) << e.what();
    }
}

TEST_F(SceneLoadSystemTest, ShortNames) {
    EXPECT_EQ(SceneLoadSystem::UnfoldSceneName("LevelScene/12"), "12");
    EXPECT_EQ(SceneLoadSystem::UnfoldSceneName("Flat"), "Flat");
    EXPECT_EQ(SceneLoadSystem::UnfoldSceneName("a/b/c"), "c");
    // An empty name and a name that ends in a slash both leave nothing after the last slash, and
    // both are refused with the same exception.
    for (const char* bad : {"", "LevelScene/"}) {
        try {
            SceneLoadSystem::UnfoldSceneName(bad);
            FAIL() << bad;
        } catch (const GameLogicException& e) {
            EXPECT_STREQ(e.what(), "场景名不能为空");
        }
    }
}

TEST_F(SceneLoadSystemTest, UnloadWithoutActionAttachesNoRecord) {
    SceneSystem* scenes = SceneSystem::Current();
    bool loaded = false;
    scenes->LoadScene("LevelScene/1", [&] { loaded = true; });
    for (int i = 0; i < 5 && !loaded; ++i) Frames(1);
    ASSERT_TRUE(loaded);
    auto& pool = platform::ReferencePool::Collection<SceneSystem::UnloadSceneCallbacks>();
    // The pool is shared by the whole process, so the checks compare with this starting count
    // rather than with zero.
    int using0 = pool.UsingCount();
    scenes->UnloadScene("LevelScene/1");
    EXPECT_EQ(pool.UsingCount(), using0);
    Frames(3);
    EXPECT_EQ(OpenScenesNamed("1"), 0);
    // With an action the record goes back to the pool after use.
    scenes->LoadScene("LevelScene/1", [&] {});
    Frames(3);
    bool unloaded = false;
    scenes->UnloadScene("LevelScene/1", [&] { unloaded = true; });
    // The record is taken when the request is made and returned once the action has run, so the
    // count is one higher only in between.
    EXPECT_EQ(pool.UsingCount(), using0 + 1);
    Frames(3);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(pool.UsingCount(), using0);
}

}  // namespace scene_load_system_test
