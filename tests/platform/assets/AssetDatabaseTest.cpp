/*
 * Checks how asset paths map to files and how settings, raw data and templates are loaded from
 * them. Tests that load write small files into a TempAssets folder, load them back through the
 * static AssetDatabase and compare the resulting objects or the text of the AssetError. Because
 * the database's root and cache are static, each test makes its own TempAssets first, which points
 * the root at a new folder and clears the cache.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "platform/assets/AssetDatabase.h"

namespace asset_database_test {

using namespace hitch::platform;

namespace {

class SpeedSetting : public SettingsAsset {
public:
    // The initial values here are the defaults a file falls back to: Read leaves a member alone
    // when its key is absent.
    float topSpeed = 10;
    int gears = 5;
    void Read(FieldReader& r) override {
        r.Read("topSpeed", topSpeed);
        r.Read("gears", gears);
    }
};

class ColourSetting : public SettingsAsset {
public:
    std::string name = "red";
    void Read(FieldReader& r) override { r.Read("name", name); }
};

// Runs f and gives the message of the AssetError it throws, or an empty string when it returns
// normally. Exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(AssetDatabaseTest, AssetPathsAnswerFromTheAssetsFolder) {
    test::TempAssets assets;
    EXPECT_EQ(AssetDatabase::FilePath("Assets/Game/Table/Level.bytes"),
              assets.Root() + "/Game/Table/Level.bytes");
    // Refused forms: no leading "Assets/", a ".." or "." segment, an empty segment between two
    // slashes, and an absolute path.
    for (const char* bad :
         {"Game/X.asset", "Assets/../etc/passwd", "Assets/Game//X", "Assets/./X", "/etc/passwd"})
        EXPECT_NE(ErrorOf([&] { AssetDatabase::FilePath(bad); }), "") << bad;
    EXPECT_EQ(AssetDatabase::FileNameWithoutExtension("Assets/Game/Scene/LevelScene/12.scene"), "12");
    // The only dot belongs to the folder "a.b"; the file is "c", so it has no extension.
    EXPECT_EQ(AssetDatabase::Extension("Assets/Game/a.b/c"), "");
    EXPECT_EQ(AssetDatabase::Extension("Setting/GameSetting.asset"), ".asset");
}

TEST(AssetDatabaseTest, SettingsKeepDefaultsForMissingMembers) {
    test::TempAssets assets;
    // topSpeed is left out and must stay 10, gears replaces its default 5 with 6, and a key that
    // Read never asks for is no error.
    assets.Write("Assets/Game/Setting/Speed.asset", R"({"$type": "SpeedSetting", "gears": 6, "unknown": 1})");
    auto s = AssetDatabase::Load<SpeedSetting>("Assets/Game/Setting/Speed.asset");
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->topSpeed, 10);
    EXPECT_EQ(s->gears, 6);
    EXPECT_EQ(s->AssetPath(), "Assets/Game/Setting/Speed.asset");
    EXPECT_EQ(s->Name(), "Speed");
}

TEST(AssetDatabaseTest, FileOfAnotherRegisteredTypeIsNotTheWantedClass) {
    test::TempAssets assets;
    AssetDatabase::RegisterSettings<ColourSetting>();
    assets.Write("Assets/Game/Setting/Colour.asset", R"({"$type": "ColourSetting", "name": "blue"})");
    // A type mismatch gives null rather than an AssetError, so callers must check the pointer.
    // Asking for the base class Asset below yields the type the file itself names.
    EXPECT_EQ(AssetDatabase::Load<SpeedSetting>("Assets/Game/Setting/Colour.asset"), nullptr);
    auto any = AssetDatabase::Load<Asset>("Assets/Game/Setting/Colour.asset");
    ASSERT_TRUE(std::dynamic_pointer_cast<ColourSetting>(any));
    EXPECT_EQ(std::dynamic_pointer_cast<ColourSetting>(any)->name, "blue");
}

TEST(AssetDatabaseTest, BadSettingsNameTheFileAndField) {
    test::TempAssets assets;
    // 2.5 for an int member must be an error, not a silent truncation to 2.
    assets.Write("Assets/Game/Setting/Bad.asset", R"({"gears": 2.5})");
    assets.Write("Assets/Game/Setting/Broken.asset", R"({"gears": )");
    assets.Write("Assets/Game/Setting/List.asset", R"([1, 2])");
    std::string e = ErrorOf([] { AssetDatabase::Load<SpeedSetting>("Assets/Game/Setting/Bad.asset"); });
    EXPECT_NE(e.find("Assets/Game/Setting/Bad.asset"), std::string::npos) << e;
    EXPECT_NE(e.find("gears"), std::string::npos) << e;
    e = ErrorOf([] { AssetDatabase::Load<SpeedSetting>("Assets/Game/Setting/Broken.asset"); });
    EXPECT_NE(e.find("malformed JSON"), std::string::npos) << e;
    EXPECT_NE(ErrorOf([] { AssetDatabase::Load<SpeedSetting>("Assets/Game/Setting/List.asset"); }), "");
    e = ErrorOf([] { AssetDatabase::Load<SpeedSetting>("Assets/Game/Setting/Missing.asset"); });
    EXPECT_NE(e.find("Missing.asset"), std::string::npos) << e;
}

TEST(AssetDatabaseTest, SharedLoadsGiveOneObjectPerPath) {
    test::TempAssets assets;
    assets.Write("Assets/Game/Setting/Speed.asset", R"({"gears": 6})");
    auto a = AssetDatabase::LoadShared<SpeedSetting>("Assets/Game/Setting/Speed.asset");
    auto b = AssetDatabase::LoadShared<SpeedSetting>("Assets/Game/Setting/Speed.asset");
    EXPECT_EQ(a, b);
    AssetDatabase::Evict("Assets/Game/Setting/Speed.asset");
    // The old object is still held by a and b, so its address cannot be reused; a different
    // pointer proves that a new object was loaded after Evict.
    EXPECT_NE(AssetDatabase::LoadShared<SpeedSetting>("Assets/Game/Setting/Speed.asset"), a);
}

TEST(AssetDatabaseTest, RawDataAndTemplatesLoadByType) {
    test::TempAssets assets;
    // The explicit length 3 keeps the zero byte in the middle; built from the bare literal, the
    // string would end after its first byte.
    assets.Write("Assets/Game/Table/T.bytes", std::string("\x01\x00\xff", 3));
    auto text = AssetDatabase::Load<TextAsset>("Assets/Game/Table/T.bytes");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Bytes(), (std::vector<uint8_t>{1, 0, 255}));
    assets.Write("Assets/Game/Entity/P.prefab", R"({"root": {"name": "P"}})");
    auto prefab = AssetDatabase::Load<Asset>("Assets/Game/Entity/P.prefab");
    ASSERT_TRUE(std::dynamic_pointer_cast<PrefabAsset>(prefab));
}

}  // namespace asset_database_test
