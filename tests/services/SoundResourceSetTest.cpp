/*
 * Loads sound sets through the asset database and checks the map from sound id to sound. The first
 * test reads the shipped asset; the others write small sets into a temporary assets folder. Two
 * kinds of bad data are told apart: a null entry or a repeated id logs an error and ends the map
 * at that point, while an entry with an unusable field makes the whole load throw.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetTestSupport.h"
#include "platform/core/FieldReader.h"
#include "runtime/RuntimeTestSupport.h"
#include "services/SoundResourceSet.h"

namespace sound_resource_set_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

const char* const kSetPath = "Assets/Game/Setting/SoundResourceSet.asset";

// Copies a generated sound into the temporary assets folder.
void CopySound(const platform::test::TempAssets& assets, const char* name) {
    const std::string from = std::string(HITCH_SOURCE_ASSETS_DIR) + "/Game/Sound/" + name;
    const std::string to = assets.Root() + "/Game/Sound/" + name;
    // copy_file does not create missing folders, so the target folder has to exist first.
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

TEST(SoundResourceSetTest, TheShippedSetMapsTheThreeSoundsToTheirClips) {
    // Drops whatever earlier tests left in the cache. The clear at the end does the same for later
    // ones, which use other asset folders.
    AssetDatabase::ClearCache();
    auto set = AssetDatabase::Load<SoundResourceSet>(kSetPath);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->soundPropertyMap.size(), 3u);
    // The position is the sound id: 0 is Click, 1 is CoinLand and 2 is Hit.
    const char* clips[] = {"Click", "CoinLand", "Hit"};
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        SoundProperty* p = set->GetAudio(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Index(), id);
        ASSERT_NE(p->Clip(), nullptr);
        EXPECT_EQ(p->Clip()->Name(), clips[id]);
        EXPECT_GT(p->Volume(), 0.0f);
    }
    // An id past the last one gives null and does not throw.
    EXPECT_EQ(set->GetAudio(3), nullptr);
    // Clips come through the shared cache: a second set holds the very same clip objects.
    auto again = AssetDatabase::Load<SoundResourceSet>(kSetPath);
    EXPECT_EQ(again->GetAudio(0)->Clip(), set->GetAudio(0)->Clip());
    AssetDatabase::ClearCache();
}

TEST(SoundResourceSetTest, ALostEntryOrARepeatedIdCutsTheMapShortWithAnError) {
    platform::test::TempAssets assets;
    CopySound(assets, "Click.wav");
    struct Case {
        const char* name;
        const char* list;
        std::vector<int> ids;
        const char* error;
    };
    // Entries before the bad one stay and those after it are dropped, even when valid. For ids 1,
    // 2, 1, 3 the map ends as {1, 2}: the second 1 stops it, so 3 is never reached. A bad first
    // entry leaves an empty map, yet the set itself still loads.
    const Case cases[] = {
        {"lost entry", R"([{"index": 4}, null, {"index": 5}])", {4}, "有音效配置丢失了引用"},
        {"repeated id",
         R"([{"index": 1}, {"index": 2}, {"index": 1}, {"index": 3}])",
         {1, 2},
         "The sound id 1 appears twice in Assets/Game/Setting/Sounds.asset"},
        {"first entry lost", R"([null, {"index": 0}])", {}, "有音效配置丢失了引用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write("Assets/Game/Setting/Sounds.asset",
                     std::string(R"({"$type": "SoundResourceSet", "soundProperties": )") + c.list + "}");
        // Created before the load so that it is listening when the error is logged.
        hitch::test::ErrorLog errors;
        // Sets are read anew on each load, unlike their clips, so one path can serve all the
        // cases.
        auto set = AssetDatabase::Load<SoundResourceSet>("Assets/Game/Setting/Sounds.asset");
        ASSERT_NE(set, nullptr);
        // The size together with the lookups below proves that the map holds these ids and no
        // others.
        EXPECT_EQ(set->soundPropertyMap.size(), c.ids.size());
        for (int id : c.ids) EXPECT_NE(set->GetAudio(id), nullptr);
        EXPECT_TRUE(errors.Contains(c.error));
    }
}

TEST(SoundResourceSetTest, BadEntriesNameTheFileAndTheField) {
    platform::test::TempAssets assets;
    struct Case {
        const char* name;
        const char* entry;
        const char* message;
    };
    // The message is the field to be named. A bare 7 has no fields of its own, so there the error
    // names the list that holds it.
    const Case cases[] = {
        {"loud", R"({"index": 0, "volume": 1.5})", "volume"},
        {"text id", R"({"index": "zero"})", "index"},
        {"missing clip", R"({"index": 0, "clip": "Assets/Game/Sound/Nothing.wav"})", "clip"},
        {"not an object", R"(7)", "soundProperties"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write("Assets/Game/Setting/Bad.asset",
                     std::string(R"({"$type": "SoundResourceSet", "soundProperties": [)") + c.entry + "]}");
        try {
            AssetDatabase::Load<SoundResourceSet>("Assets/Game/Setting/Bad.asset");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Assets/Game/Setting/Bad.asset"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace sound_resource_set_test
