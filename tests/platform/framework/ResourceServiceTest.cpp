/*
 * Checks that assets load asynchronously: a request returns at once and its result arrives through
 * callbacks when a later frame runs. The fixture writes one good and one broken settings file into
 * a temporary asset folder, and Outcome collects what the callbacks report. Further tests cover
 * the reference count of a shared asset, requests made from inside a callback, and the service's
 * own initialisation.
 */
#include <gtest/gtest.h>

#include "../assets/AssetTestSupport.h"
#include "../core/CoreTestSupport.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ResourceService.h"

namespace resource_service_test {

using namespace hitch::platform;

namespace {

class TestSetting : public SettingsAsset {
public:
    // The default differs from the 7 in the file, so reading 7 proves that the file was used.
    int value = 1;
    void Read(FieldReader& r) override { r.Read("value", value); }
};

struct Outcome {
    int successes = 0, failures = 0;
    std::shared_ptr<Object> asset;
    std::string error;
    LoadResourceStatus status = LoadResourceStatus::Success;
    std::any userData;
};

// The callbacks hold the outcome by reference, so it must outlive the frame in which the load
// finishes.
LoadAssetCallbacks Record(Outcome& o) {
    return {[&o](const std::string&, const std::shared_ptr<Object>& a, float, const std::any& u) {
                ++o.successes;
                o.asset = a;
                o.userData = u;
            },
            [&o](const std::string&, LoadResourceStatus s, const std::string& e, const std::any& u) {
                ++o.failures;
                o.status = s;
                o.error = e;
                o.userData = u;
            }};
}

class ResourceServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::RegisterSettings<TestSetting>();
        assets.Write("Assets/Game/Setting/T.asset", R"({"value": 7})");
        // Valid JSON with text where a number is expected, so the failure comes from reading the
        // field and not from parsing.
        assets.Write("Assets/Game/Setting/Bad.asset", R"({"value": "seven"})");
    }
    test::HeadlessApp app;
    test::TempAssets assets;
    // Belongs to the framework and is gone after Shutdown, so TearDown must be the last to need
    // it.
    ResourceService& service = *FrameworkServices::Get<ResourceService>();
    void TearDown() override { FrameworkServices::Shutdown(); }
};

}  // namespace

TEST_F(ResourceServiceTest, LoadArrivesOnALaterFrameWithUserData) {
    Outcome o;
    service.LoadAsset("Assets/Game/Setting/T.asset", typeid(TestSetting), Record(o), 0, std::string("tag"));
    // No callback may run inside LoadAsset itself; until the next frame the request just counts as
    // loading.
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(service.LoadingAssetCount(), 1);
    app.Frames(1);
    ASSERT_EQ(o.successes, 1);
    // The callback hands over a plain Object, so the cast also checks that the requested type was
    // created.
    auto setting = std::dynamic_pointer_cast<TestSetting>(o.asset);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->value, 7);
    EXPECT_EQ(std::any_cast<std::string>(o.userData), "tag");
}

TEST_F(ResourceServiceTest, FailuresAreDeliveredWithTheFileAndCause) {
    Outcome missing, bad;
    service.LoadAsset("Assets/Game/Setting/None.asset", typeid(TestSetting), Record(missing));
    service.LoadAsset("Assets/Game/Setting/Bad.asset", typeid(TestSetting), Record(bad));
    // One frame settles both requests, so the first failure does not hold up the second.
    app.Frames(1);
    EXPECT_EQ(missing.failures, 1);
    EXPECT_EQ(missing.status, LoadResourceStatus::NotExist);
    EXPECT_NE(missing.error.find("Assets/Game/Setting/None.asset"), std::string::npos);
    EXPECT_EQ(bad.failures, 1);
    EXPECT_EQ(bad.status, LoadResourceStatus::AssetError);
    EXPECT_NE(bad.error.find("Bad.asset"), std::string::npos);
    // The message names the field as well as the file, so a bad value can be found in a large
    // asset.
    EXPECT_NE(bad.error.find("value"), std::string::npos);
    EXPECT_EQ(missing.successes + bad.successes, 0);
}

TEST_F(ResourceServiceTest, SharedAssetIsReleasedByTheLastUnload) {
    Outcome a, b;
    service.LoadAsset("Assets/Game/Setting/T.asset", typeid(TestSetting), Record(a));
    service.LoadAsset("Assets/Game/Setting/T.asset", typeid(TestSetting), Record(b));
    app.Frames(1);
    // Both requests get the same object, and each load adds one reference, hence the 2 below.
    ASSERT_EQ(a.asset, b.asset);
    // The outcomes still hold shared pointers to the asset, so this reference turns false because
    // the asset was unloaded and not because its memory was freed. Those pointers also keep the
    // later get() calls valid.
    Ref<Object> ref(a.asset.get());
    EXPECT_EQ(service.ReferenceCount(a.asset.get()), 2);
    service.UnloadAsset(a.asset.get());
    EXPECT_TRUE(ref);
    service.UnloadAsset(a.asset.get());
    EXPECT_FALSE(ref);
    service.UnloadAsset(a.asset.get());  // unknown now: ignored
    service.UnloadAsset(nullptr);
}

TEST_F(ResourceServiceTest, LoadRequestedFromACallbackWaitsAFrame) {
    Outcome second;
    Outcome first;
    LoadAssetCallbacks chain = Record(first);
    // Copied before the callback is replaced, since calling chain.success from the new one would
    // make it call itself without end.
    auto inner = chain.success;
    chain.success = [&](const std::string& p, const std::shared_ptr<Object>& a, float d, const std::any& u) {
        inner(p, a, d, u);
        service.LoadAsset("Assets/Game/Setting/T.asset", typeid(TestSetting), Record(second));
    };
    service.LoadAsset("Assets/Game/Setting/T.asset", typeid(TestSetting), chain);
    // The first frame delivers the first load; the request made during that delivery must wait for
    // the next frame, even though the asset is already loaded.
    app.Frames(1);
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(second.successes, 0);
    app.Frames(1);
    EXPECT_EQ(second.successes, 1);
}

TEST_F(ResourceServiceTest, InitResourcesCompletesLater) {
    bool done = false;
    service.InitResources([&] { done = true; });
    EXPECT_FALSE(done);
    app.Frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(service.Initialised());
}

}  // namespace resource_service_test
