#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace component_type_test {

using namespace hitch::platform;

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    virtual int Clicks() const = 0;
};
class Shape : public Component {};
class Round : public Shape {};
class Ball final : public Round, public Clickable {
public:
    int Clicks() const override { return 3; }
};
class Brick final : public Shape {};

class ComponentTypeTest : public ::testing::Test {
protected:
    test::HeadlessApp app;
};

}  // namespace

// A lookup by id answers as a cast would: the class itself, its bases at every depth, an
// interface beside the component tree, never a sibling, and skips destroyed components.
TEST_F(ComponentTypeTest, LookupsAnswerAsACastWould) {
    GameObject* go = GameObject::Create("Toys");
    Brick* brick = go->AddComponent<Brick>();
    Ball* ball = go->AddComponent<Ball>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads remembered answers
        EXPECT_EQ(go->GetComponent<Ball>(), ball);
        EXPECT_EQ(go->GetComponent<Round>(), ball);
        EXPECT_EQ(go->GetComponent<Shape>(), brick);
        EXPECT_EQ(go->GetComponent<Brick>(), brick);
        EXPECT_EQ(go->GetComponent<Component>(), go->GetTransform());
        ASSERT_NE(go->GetComponent<Clickable>(), nullptr);
        EXPECT_EQ(go->GetComponent<Clickable>()->Clicks(), 3);
        EXPECT_EQ(go->GetComponent<Transform>(), go->GetTransform());
        std::vector<Shape*> shapes;
        go->GetComponents(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{brick, ball}));
    }
    const uint32_t version = go->ComponentsVersion();
    Object::Destroy(brick);
    EXPECT_NE(go->ComponentsVersion(), version);
    EXPECT_EQ(go->GetComponent<Shape>(), ball);
    EXPECT_EQ(go->GetComponent<Brick>(), nullptr);
    app.Frames(1);
    EXPECT_EQ(go->GetComponent<Shape>(), ball);
}

}  // namespace component_type_test
