/*
 * Checks the click sound in two ways: a simulated click on a small hand-built scene must play the
 * clip its player names, and the form templates on disk must give each pressable control exactly
 * one such player. The second check reads the templates as JSON and builds no UI. It walks each
 * tree twice, first to gather the click areas that knobs name, then to judge the nodes.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../platform/uikit/UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/uikit/EventSystem.h"
#include "runtime/RuntimeTestSupport.h"
#include "services/SoundSystem.h"
#include "services/SoundUtility.h"
#include "ui/ClickAudioPlayer.h"

namespace click_audio_player_test {

using namespace hitch;
using namespace hitch::platform;

namespace {
// The test puts its own set into static state, so it is cleared here to keep it from later tests.
class ClickAudioPlayerTest : public hitch::test::RuntimeFixture {
protected:
    void TearDown() override {
        SoundUtility::SetSoundResourceSet(nullptr);
        RuntimeFixture::TearDown();
    }
};
}  // namespace

TEST_F(ClickAudioPlayerTest, AClickPlaysItsSound) {
    SoundSystem* sound = SoundSystem::Create();
    auto set = std::make_shared<SoundResourceSet>();
    auto beep = std::make_shared<SoundProperty>();
    beep->index = 5;
    beep->clip = std::make_shared<AudioClip>("beep", 500, 1, 1000);
    set->soundProperties.push_back(beep);
    // Called once the property is in the list, so that the map can take it in.
    set->BuildPropertyMap();
    SoundUtility::SetSoundResourceSet(set);

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = platform::test::MakeCanvas();
    Image* image = platform::test::MakeImage(canvas->GetTransform(), "Button", {0, 0}, {300, 200});
    image->GetGameObject()->AddComponent<ClickAudioPlayer>()->soundId = 5;

    // Press and release fall on the same point of the image, with a frame between them so that
    // each is handled in turn.
    Input::QueuePointer({PointerEventType::Down, 1, {540, 960}});
    Frames(1);
    Input::QueuePointer({PointerEventType::Up, 1, {540, 960}});
    Frames(1);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);
    EXPECT_EQ(sound->Holder()->GetComponent<AudioSource>()->Clip(), beep->clip);
}

namespace {

// Every pressable control of a form template: objects with a Button, and the click areas that
// ShiftKnobs name. Each must carry one ClickAudioPlayer playing the button click.
void CheckPressables(const nlohmann::json& node, const std::string& form, std::set<std::string>& clickAreas,
                     int& pressables) {
    // Knobs name their click area with a leading "#", so a node with id "area" matches the entry
    // "#area". A node without an id can be pressable only through a Button.
    bool pressable = node.contains("id") && clickAreas.count("#" + node["id"].get<std::string>());
    int players = 0;
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", "");
        if (type == "Button") pressable = true;
        if (type == "ClickAudioPlayer") {
            ++players;
            EXPECT_EQ(c["fields"].value("soundId", -1), SoundUtility::ButtonClickSoundId)
                << form << ": " << node.value("name", "");
        }
    }
    if (pressable) {
        ++pressables;
        // Two players fail just as none does. A player on a node that is not pressable has its
        // sound checked but is not counted here.
        EXPECT_EQ(players, 1) << form << ": " << node.value("name", "") << " plays the click once";
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        CheckPressables(child, form, clickAreas, pressables);
}

// A pass of its own over the whole tree, because a click area may come before the knob that names
// it. A knob without the field adds an empty string, which matches no node, since the strings
// looked up start with "#".
void CollectClickAreas(const nlohmann::json& node, std::set<std::string>& out) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "ShiftKnob") out.insert(c["fields"].value("clickArea", ""));
    for (const auto& child : node.value("children", nlohmann::json::array())) CollectClickAreas(child, out);
}

}  // namespace

TEST(ClickAudioPlayerContentTest, EveryPressableControlOfTheFormsPlaysTheClick) {
    int pressables = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(HITCH_SOURCE_ASSETS_DIR) + "/Game/UI/Form")) {
        if (entry.path().extension() != ".prefab") continue;
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in);
        std::set<std::string> clickAreas;
        CollectClickAreas(doc["root"], clickAreas);
        CheckPressables(doc["root"], entry.path().filename().string(), clickAreas, pressables);
    }
    // Keeps the test from passing when no template or no pressable control was found at all.
    EXPECT_GE(pressables, 3) << "collect, retry and the shift knob";
}

}  // namespace click_audio_player_test
