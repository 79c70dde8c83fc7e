#include "../platform/uikit/UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/uikit/EventSystem.h"
#include "runtime/RuntimeTestSupport.h"
#include "services/SoundSystem.h"
#include "services/SoundUtility.h"
#include "ui/ClickAudioPlayer.h"

using namespace hitch;
using namespace hitch::platform;

namespace {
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
    set->BuildPropertyMap();
    SoundUtility::SetSoundResourceSet(set);

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = platform::test::MakeCanvas();
    Image* image = platform::test::MakeImage(canvas->GetTransform(), "Button", {0, 0}, {300, 200});
    image->GetGameObject()->AddComponent<ClickAudioPlayer>()->soundId = 5;

    Input::QueuePointer({PointerEventType::Down, 1, {540, 960}});
    Frames(1);
    Input::QueuePointer({PointerEventType::Up, 1, {540, 960}});
    Frames(1);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);
    EXPECT_EQ(sound->Holder()->GetComponent<AudioSource>()->Clip(), beep->clip);
}
