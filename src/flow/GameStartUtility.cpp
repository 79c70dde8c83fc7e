/*
 * Brings the game from a bare framework to a state where a level can load, as a chain of awaited
 * steps. Resources come first, then the player data, then the variant, and finally groups,
 * settings, tables and the long-lived systems. Each step relies on earlier ones, and an exception
 * from one ends the chain and reaches the caller of StartLoadAsync.
 */
#include "flow/GameStartUtility.h"

#include <string>

#include "data/DataTableLoader.h"
#include "data/GameDataSystem.h"
#include "data/GameVariantSetting.h"
#include "data/SettingUtility.h"
#include "flow/DebugConsoleSystem.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/framework/EntityService.h"
#include "platform/framework/FormService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ResourceService.h"
#include "platform/sdk/SocialSdk.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/EntityGroupName.h"
#include "runtime/EntitySystem.h"
#include "runtime/Framework.h"
#include "runtime/ResourceUtility.h"
#include "scene/SceneElementSystem.h"
#include "scene/SceneLoadSystem.h"
#include "scene/SceneSystem.h"
#include "services/AdvertisementSystem.h"
#include "services/GameVariantSystem.h"
#include "services/QualitySystem.h"
#include "services/ReportEventSystem.h"
#include "services/SoundSystem.h"
#include "services/SoundUtility.h"
#include "ui/BlackForm.h"
#include "ui/UISystem.h"
#include "ui/UIUtility.h"
#include "ui/UiDepth.h"

namespace hitch {

using namespace platform;

namespace {
constexpr const char* kVariantSettingPath = "Assets/Game/Variants/GameVariantSetting.asset";
}

Task<void> GameStartUtility::StartLoadAsync() {
    co_await InitResourceAsync();
    GameDataSystem::Create();         // attaching loads the save file
    co_await GameVariantLoadAsync();  // reads and writes the player data
    co_await GameStartUpAsync();
}

Task<void> GameStartUtility::InitResourceAsync() {
    ResourceService* resources = Framework::ResourceService();
    // In editor resource mode, or with no resource service, there is nothing to initialise and the
    // chain moves straight on.
    if (!resources || resources->EditorResourceMode()) co_return;
    // Both lambdas refer to this local; it lives in the coroutine frame, so it survives the
    // suspension below.
    bool done = false;
    resources->InitResources([&done] { done = true; });
    WaitUntil untilDone([&done] { return done; });  // named: see EvaluationWinNode
    co_await untilDone;
}

Task<void> GameStartUtility::GameVariantLoadAsync() {
    std::shared_ptr<GameVariantSetting> setting =
        co_await ResourceUtility::LoadAssetAsync<GameVariantSetting>(kVariantSettingPath, false);
    // The message names the path because GameStartUpInitNode shows the exception's text to the
    // player.
    if (!setting) throw std::runtime_error(std::string(kVariantSettingPath) + ": not a GameVariantSetting");
    const GameVariantSetting::VariantConfig* config = nullptr;
    if (!setting->CheckIsUseVariant(config) || !config) {
        // The system is created even when no variant applies, just without a configuration.
        GameVariantSystem::Create();
        co_return;
    }
    GameVariantSystem* variant = GameVariantSystem::Create(config);
    // Awaited before start-up continues, so the variant's path data is loaded before the settings,
    // tables and forms are requested.
    co_await variant->LoadVariantAssetDataAsync();
}

Task<void> GameStartUtility::GameStartUpAsync() {
    if (EntityService* entities = Framework::EntityService()) {
        entities->AddEntityGroup(EntityGroupName::Car, 10, 5, 60, 0);
        entities->AddEntityGroup(EntityGroupName::Trailer, 10, 5, 60, 0);
        entities->AddEntityGroup(EntityGroupName::Camera, 10, 1, 60, 0);
    }
    if (FormService* forms = FrameworkServices::Get<FormService>()) {
        // Groups are named by their depth, "1" up to MaxDepthValue, and have to exist before the
        // first form opens below. Depths that already have a group are skipped.
        for (int depth = 1; depth <= UiDepth::MaxDepthValue; ++depth)
            if (!forms->HasUIGroup(std::to_string(depth))) forms->AddUIGroup(std::to_string(depth), depth);
    }
    co_await SettingUtility::LoadSettingsAsync();
    co_await DataTableLoader::LoadTables();
    // Has to follow LoadTables, since the saved progress is compared with the level table.
    if (GameDataSystem* data = GameDataSystem::Current()) data->CheckProgressAgainstLevelTable();

    SceneSystem::Create();
    EntitySystem::Create();
    UISystem::Create();
    CoroutineSystem::Create();
    DebugConsoleSystem::Create();
    // Takes the loaded quality record, so it cannot move above LoadSettingsAsync.
    QualitySystem::Create(SettingUtility::QualitySetting());
    SoundSystem::Create();
    SceneElementSystem::Create();
    SceneLoadSystem::Create();

    co_await UIUtility::LoadGrayMaterialAsync();
    // Needs both the UI groups added above and the UISystem; the sound load starts only after this
    // form is open.
    co_await UIUtility::OpenFormAsync(BlackForm::UniqueId());
    co_await SoundUtility::InitialLoadAsync();

    AdvertisementSystem::Create();
    ReportEventSystem::Create();  // starts the attribution SDK and initialises the social SDK
    co_await WaitSocialSdkAsync();
}

// Polls once per frame until the SDK is ready or the limit, in seconds, has passed. Running out of
// time is not a failure: a warning is logged and start-up completes normally.
Task<void> GameStartUtility::WaitSocialSdkAsync(float limit) {
    // Unscaled time keeps the limit in real seconds whatever the game's time scale. Starting at 12
    // with a limit of 5, the wait is given up on the first frame at 17 or later.
    const float start = Time::UnscaledTime();
    // Tested before any waiting, so an SDK that is already initialised costs no frame.
    while (!SocialSdk::Current().IsInitialized()) {
        if (Time::UnscaledTime() - start >= limit) {
            Debug::LogWarning("The social-network SDK did not initialise within " + std::to_string(limit) +
                              " s; start-up goes on without it");
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace hitch
