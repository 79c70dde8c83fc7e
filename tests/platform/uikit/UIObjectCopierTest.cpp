/*
 * Builds a small UI tree by hand, has UIObjectCopier duplicate it under a new name, and compares
 * the copy with the source part by part: layer, rectangle, colours, raycast flag, text and active
 * state. A second case gives it a component it can't copy and expects an exception that names the
 * component, with no partial object remaining in the scene.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "../core/CoreTestSupport.h"
#include "UiTestSupport.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UIObjectCopier.h"

namespace ui_object_copier_test {

using namespace hitch::platform;

// A coin icon with a ring and a label under it: the copy has every part, looking the same.
TEST(UIObjectCopierTest, TheCopyHasEveryChildAndGraphicOfTheOriginal) {
    test::HeadlessApp app;
    Canvas* canvas = test::MakeCanvas();
    Image* coin = test::MakeImage(canvas->GetTransform(), "Coin", {10, 20}, {80, 80});
    coin->SetColor({1, 0.8f, 0.2f, 1});
    coin->GetGameObject()->SetLayer(5);
    Image* ring = test::MakeImage(coin->GetTransform(), "Ring", {0, 0}, {90, 90});
    ring->SetColor({0.8f, 0.6f, 0.1f, 1});
    ring->SetRaycastTarget(false);
    GameObject* label = GameObject::Create<RectTransform>("Label", coin->GetTransform());
    auto* text = label->AddComponent<Text>();
    text->SetText("+1");
    text->fontSize = 30;
    // The label is switched off on its own, apart from the root below, so that the two active
    // flags can be told apart in the copy.
    label->SetActive(false);
    coin->GetGameObject()->SetActive(false);  // a template

    GameObject* copy = UIObjectCopier::Copy(*coin->GetGameObject(), canvas->GetTransform(), "Coin (item)");
    // The root comes out active although its source is inactive, while the inactive label further
    // down keeps its state.
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->Layer(), 5);
    auto* rt = static_cast<RectTransform*>(copy->GetTransform());
    EXPECT_EQ(rt->Parent(), canvas->GetTransform());
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(rt->SizeDelta(), Vector2(80, 80));
    EXPECT_EQ(copy->GetComponent<Image>()->GetColor(), coin->GetColor());
    Transform* ringCopy = rt->Find("Ring");
    ASSERT_NE(ringCopy, nullptr);
    EXPECT_EQ(static_cast<RectTransform*>(ringCopy)->SizeDelta(), Vector2(90, 90));
    EXPECT_EQ(ringCopy->GetGameObject()->GetComponent<Image>()->GetColor(), ring->GetColor());
    EXPECT_FALSE(ringCopy->GetGameObject()->GetComponent<Image>()->RaycastTarget());
    Transform* labelCopy = rt->Find("Label");
    ASSERT_NE(labelCopy, nullptr);
    EXPECT_FALSE(labelCopy->GetGameObject()->ActiveSelf());
    EXPECT_EQ(labelCopy->GetGameObject()->GetComponent<Text>()->GetText(), "+1");
    EXPECT_EQ(labelCopy->GetGameObject()->GetComponent<Text>()->fontSize, 30);
}

TEST(UIObjectCopierTest, APartItCannotCopyIsAnErrorNamingIt) {
    test::HeadlessApp app;
    Canvas* canvas = test::MakeCanvas();
    Image* button = test::MakeImage(canvas->GetTransform(), "Button", {0, 0}, {100, 100});
    button->GetGameObject()->AddComponent<Button>();
    try {
        UIObjectCopier::Copy(*button->GetGameObject(), canvas->GetTransform(), "Copy");
        // Reached when Copy returns normally. ADD_FAILURE records the failure without throwing, so
        // the handler below doesn't swallow it.
        ADD_FAILURE() << "copied a Button";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Button"), std::string::npos) << e.what();
    }
    // A frame runs before the search, so destruction put off until the frame's end has happened by
    // then.
    app.Frames(1);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr) << "no half copy is left behind";
}

}  // namespace ui_object_copier_test
