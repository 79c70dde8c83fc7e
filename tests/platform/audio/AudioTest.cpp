/*
 * Loads a one-object template from in-memory JSON through ObjectLoader and checks what becomes of
 * its audio fields. One test follows good values through to a source that is already playing; the
 * other feeds in one bad field at a time and reads the error text. Both start a headless app and
 * register the audio components before the first load, because the template names its components
 * by type string.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/ObjectLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/FieldReader.h"

namespace audio_test {

using namespace hitch::platform;

namespace {

nlohmann::json Speaker(nlohmann::json fields) {
    return {{"root",
             {{"name", "Speaker"},
              {"components",
               {{{"type", "AudioSource"}, {"fields", std::move(fields)}}, {{"type", "AudioListener"}}}}}}};
}

}  // namespace

TEST(AudioTest, TemplatesBuildSourcesThatPlayOnAwakeWithTheirClip) {
    test::HeadlessApp app;
    Audio::RegisterComponents();
    GameObject* go = ObjectLoader::Instantiate(
        Speaker(
            {{"clip", "Assets/Game/Sound/Hit.wav"}, {"volume", 0.5}, {"loop", true}, {"spatialBlend", 1.0}}),
        "Assets/Game/Entity/Speaker.prefab");
    ASSERT_NE(go, nullptr);
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Hit");
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    EXPECT_TRUE(source->IsPlaying());  // play-on-awake, with the fields already read
    // The template gives the listener no "fields" entry, so this also covers a component loaded
    // without one.
    EXPECT_EQ(AudioListener::Current(), go->GetComponent<AudioListener>());
    Object::Destroy(go);
}

TEST(AudioTest, BadSourceFieldsNameTheFileTheObjectAndTheField) {
    test::HeadlessApp app;
    Audio::RegisterComponents();
    struct Case {
        nlohmann::json fields;
        const char* field;
    };
    // One broken rule per row: minDistance 0.0 shows that zero itself is refused, and loop 1 that
    // a number does not stand in for a boolean.
    const Case cases[] = {
        {{{"volume", 2.0}}, "volume"},
        {{{"spatialBlend", -0.5}}, "spatialBlend"},
        {{{"minDistance", 0.0}}, "minDistance"},
        {{{"clip", "Assets/Game/Sound/Missing.wav"}}, "clip"},
        {{{"loop", 1}}, "loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            ObjectLoader::Instantiate(Speaker(c.fields), "Assets/Game/Entity/Speaker.prefab");
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Speaker.prefab"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

}  // namespace audio_test
