/*
 * Gives the scene tests a start scene with the game systems that scene loading relies on, and an
 * element that logs the notices addressed to its own scene. A test puts scene files into the
 * temporary asset folder or moves the asset root elsewhere, makes requests and then advances the
 * frames itself. The log is static and thus shared by all recorders, which lets it show the order
 * of events across scenes.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../platform/assets/AssetTestSupport.h"
#include "data/GameDataSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "runtime/RuntimeTestSupport.h"
#include "scene/SceneComponents.h"
#include "scene/SceneElement.h"
#include "scene/SceneElementSystem.h"
#include "scene/SceneLoadSystem.h"
#include "scene/SceneSystem.h"
#include "services/GameVariantSystem.h"

namespace hitch::test {

/// Logs the notifications meant for its own scene: "reset:<scene>", "unload:<scene>", "load:<scene>".
class RecordingElement : public SceneElement,
                         public ISceneElementAfterSceneLoad,
                         public ISceneElementBeforeSceneUnload,
                         public ISceneElementOnSceneReset {
public:
    static inline std::vector<std::string> log;
    void OnAfterSceneLoad(const std::string& s) override {
        if (IsOwnScene(s)) log.push_back("load:" + s);
    }
    void OnBeforeSceneUnload(const std::string& s) override {
        if (IsOwnScene(s)) log.push_back("unload:" + s);
    }
    void OnSceneReset(const std::string& s) override {
        if (IsOwnScene(s)) log.push_back("reset:" + s);
    }
};

/// Start scene with the systems scene loading needs, over a temporary or the shipped assets folder.
class SceneFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        assets = std::make_unique<platform::test::TempAssets>();
        platform::Physics::RegisterComponents();
        platform::RenderSystem::RegisterComponents();
        RegisterSceneComponents();
        // Scene files name their components by type, so this registration must precede the loading
        // of any scene that lists a RecordingElement.
        platform::ComponentRegistry::Register<RecordingElement>("RecordingElement");
        RecordingElement::log.clear();
        savePath = assets->Root() + "/save.dat";
        GameDataSystem::Create(savePath, std::vector<uint8_t>{1, 2, 3}, true);
        GameVariantSystem::Create(nullptr);
        SceneSystem::Create();
        SceneElementSystem::Create();
        SceneLoadSystem::Create();
    }
    void TearDown() override {
        // Removes the systems in the reverse order of their creation, so none outlives a system
        // that was created before it.
        for (int id : {SceneLoadSystem::ClassId(), SceneElementSystem::ClassId(), SceneSystem::ClassId(),
                       GameVariantSystem::ClassId(), GameDataSystem::ClassId()})
            systemManager->RemoveComponent(id);
        RuntimeFixture::TearDown();
        // Released last, because the save path given to the data system lies inside this folder.
        assets.reset();
    }
    /// Runs frames until the task completes (at most `limit`); returns whether it did.
    template <class T>
    bool RunUntilDone(platform::Task<T>& task, int limit = 60) {
        // A faulted task counts as completed too, so a true result does not mean success;
        // await_resume or IsFaulted tells. False means the limit of frames ran out.
        for (int i = 0; i < limit && !task.IsCompleted(); ++i) Frames(1);
        return task.IsCompleted();
    }
    std::unique_ptr<platform::test::TempAssets> assets;
    std::string savePath;
};

}  // namespace hitch::test
