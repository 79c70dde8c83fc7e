/*
 * Checks that one UICamera at a time is current and that one without a platform Camera is refused.
 */
#include <gtest/gtest.h>

#include "../ui/UiFormTestSupport.h"

namespace ui_camera_test {

using namespace hitch;
using namespace hitch::platform;

namespace {
class UICameraTest : public hitch::test::UiFormFixture {};
}  // namespace

TEST_F(UICameraTest, OnlyOneUICameraAndItNeedsACamera) {
    EXPECT_EQ(UICamera::Current(), uiCamera);
    hitch::test::ErrorLog log;
    // This object has its Camera, so being the second is the only ground for refusal.
    GameObject::Create("Second")->AddComponent<Camera>()->GetGameObject()->AddComponent<UICamera>();
    EXPECT_TRUE(log.Contains("只允许存在一个UICamera"));
    EXPECT_EQ(UICamera::Current(), uiCamera);
    // With the current one gone, the next refusal can only come from the missing Camera.
    uiCamera->GetGameObject()->SetActive(false);
    EXPECT_EQ(UICamera::Current(), nullptr);
    GameObject::Create("NoCamera")->AddComponent<UICamera>();
    EXPECT_TRUE(log.Contains("UICamera无法找到相机NoCamera"));
    EXPECT_EQ(UICamera::Current(), nullptr);
}

}  // namespace ui_camera_test
