#include "SceneTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/SceneService.h"

namespace scene_system_test {

using namespace hitch;
using platform::ReferencePool;

namespace {

class SceneSystemTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        for (const char* name : {"LevelScene/1", "LevelScene/2"})
            assets->Write(std::string("Assets/Game/Scene/") + name + ".scene", R"({"objects": []})");
    }
    static int RecordsInUse() {
        return ReferencePool::Collection<SceneSystem::LoadSceneCallbacks>().UsingCount() +
               ReferencePool::Collection<SceneSystem::UnloadSceneCallbacks>().UsingCount();
    }
    void DetachSceneSystem() { systemManager->RemoveComponent(SceneSystem::ClassId()); }
};

}  // namespace

// A run that quits while a level loads: the requests are still with the scene service (or their
// notices still queued) when the scene system goes.
TEST_F(SceneSystemTest, AQuitBeforeTheAnswersGivesEveryRecordBack) {
    const int before = RecordsInUse();
    int calls = 0;
    SceneSystem::Current()->LoadScene(
        "LevelScene/1", [&] { ++calls; }, [&](float) { ++calls; }, [&](const std::string&) { ++calls; });
    SceneSystem::Current()->UnloadScene(
        "LevelScene/2", [&] { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(RecordsInUse(), before + 2);

    DetachSceneSystem();
    EXPECT_EQ(RecordsInUse(), before);
    Frames(3);  // the service answers; nobody listens, nothing is called
    EXPECT_EQ(calls, 0);
}

// The records given back at the detach are reused by the next system's requests: a late notice
// of an old request must reach none of them.
TEST_F(SceneSystemTest, ALateAnswerAfterTheDetachReachesNoNewRequest) {
    const int before = RecordsInUse();
    std::vector<std::string> log;
    SceneSystem::Current()->LoadScene(
        "LevelScene/1", [&] { log.push_back("old loaded"); }, [&](float) { log.push_back("old progress"); });
    Frames(1);  // served: the success notice waits for the next frame's delivery
    ASSERT_TRUE(platform::FrameworkServices::Get<platform::SceneService>()->SceneIsLoaded(
        "Assets/Game/Scene/LevelScene/1.scene"));
    DetachSceneSystem();

    SceneSystem::Create();
    SceneSystem::Current()->LoadScene(
        "LevelScene/2", [&] { log.push_back("new loaded"); }, [&](float) { log.push_back("new progress"); });
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"new progress", "new loaded"}));
    EXPECT_EQ(RecordsInUse(), before);
}

}  // namespace scene_system_test
