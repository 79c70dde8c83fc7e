#include "flow/LoadLevelBaseNode.h"

#include <functional>
#include <memory>
#include <vector>

#include "data/GameDataSystem.h"
#include "flow/LevelCameraSystem.h"
#include "flow/LevelCarSystem.h"
#include "flow/LevelPlayerOperationReportSystem.h"
#include "platform/async/Awaitables.h"
#include "platform/async/CancellationToken.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/uikit/StartupErrorScreen.h"
#include "scene/SceneLoadSystem.h"
#include "services/ReportEventSystem.h"
#include "ui/BattleForm.h"
#include "ui/CommonForm.h"
#include "ui/HomeForm.h"
#include "ui/LoadingForm.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

const ProcedureGraphNodeAttribute& LoadLevelBaseNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("关卡载入", "关卡载入", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& LoadLevelBaseNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "完成", ""}};
    return ports;
}

void LoadLevelBaseNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    LoadLevelAsync(SharedThis<LoadLevelBaseNode>()).Forget();
}

Task<void> LoadLevelBaseNode::LoadLevelAsync(std::shared_ptr<LoadLevelBaseNode> self) {
    ProcedureNodeBase::Require<GameDataSystem>().IncreaseLoadGameTimes();
    double started = 0;
    try {
        // The loading form goes up under the black mask, which then fades off it: the level
        // change never shows the old level without its controls.
        co_await UIUtility::OpenFormAsync(LoadingForm::UniqueId());
        co_await UIUtility::HideBlackMaskAsync(BlackMaskFadeDuration);
        // The simulated clock in headless runs, the real one otherwise.
        started = Time::RealtimeSinceStartupAsDouble();
        co_await LoadLevelContentAsync();
    } catch (const platform::OperationCanceledException&) {
        throw;  // the game is closing: nothing failed
    } catch (const std::exception& e) {
        // A level that cannot load (a missing scene, a damaged template) stops the game.
        platform::StartupErrorScreen::Show(e.what());
        co_return;
    }
    // The player sees the count reach 100% before the level shows.
    co_await Delay(ProgressDuration + FullProgressHold, true);
    UIUtility::CloseForm(LoadingForm::UniqueId());
    LevelPlayerOperationReportSystem::Create();
    const double milliseconds = (Time::RealtimeSinceStartupAsDouble() - started) * 1000.0;
    ProcedureNodeBase::Require<ReportEventSystem>().ReportLevelLoadingTime(
        ReportEventSystem::WholeSeconds(milliseconds / 1000.0));
    self->ExitProcedure(0, nullptr);
}

namespace {

// Every mesh of the loaded scenes goes to the device behind the loading form: nothing uploads
// at first sight during play, and what the device holds never depends on where the camera of
// an earlier attempt happened to look.
void UploadSceneMeshes() {
    std::vector<platform::GameObject*> roots;
    std::vector<platform::MeshFilter*> filters;
    for (int i = 0; i < platform::SceneManager::SceneCount(); ++i) {
        platform::SceneManager::GetSceneAt(i)->GetRootGameObjects(roots);
        for (platform::GameObject* root : roots) {
            filters.clear();
            root->GetComponentsInChildren<platform::MeshFilter>(filters, true);
            for (platform::MeshFilter* f : filters)
                if (const std::shared_ptr<platform::Mesh>& mesh = f->SharedMesh()) mesh->DeviceMesh();
        }
    }
}

}  // namespace

Task<void> LoadLevelBaseNode::LoadLevelContentAsync() {
    auto show = [](int percent) {
        // The form may have been closed from outside meanwhile; look it up each time.
        if (LoadingForm* form = UIUtility::GetForm<LoadingForm>(LoadingForm::UniqueId()))
            form->UpdateProgress(percent, ProgressDuration);
    };
    // Named awaitables and arguments: GCC 12 destroys some temporaries of a co_await twice.
    std::function<void(float)> sceneProgress = [show](float p) { show(static_cast<int>(0 + 30 * p)); };
    co_await ProcedureNodeBase::Require<SceneLoadSystem>().LoadCurrentLevelSceneAsync(
        std::move(sceneProgress));
    std::function<void(float)> carProgress = [show](float p) { show(static_cast<int>(30 + 20 * p)); };
    co_await LevelCarSystem::Create()->LoadAsync(std::move(carProgress));
    co_await LevelCameraSystem::Create()->LoadAsync();
    show(70);
    co_await UIUtility::OpenFormAsync(BattleForm::UniqueId());
    co_await UIUtility::OpenFormAsync(CommonForm::UniqueId());
    co_await UIUtility::OpenFormAsync(HomeForm::UniqueId());
    UploadSceneMeshes();
    show(100);
}

}  // namespace hitch
