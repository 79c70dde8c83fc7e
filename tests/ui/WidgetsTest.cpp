/*
 * Checks small UI widgets on a headless 1080 × 1920 screen, from click counting and graying to
 * notch fitting, event propagation and sliding panels. Each test builds its own objects, under a
 * canvas from MakeCanvas where layout or raycasts matter, then reads back component state or what
 * its callbacks recorded. Where a widget reads its settings on activation, the object is kept
 * inactive until they are in place. Pointer input and slides advance only through Frames, while
 * click times are passed in directly.
 */
#include "UiFormTestSupport.h"
#include "platform/render/Mesh.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "ui/EmptyButton.h"
#include "ui/ImageWithUV2.h"
#include "ui/MeshUtility.h"
#include "ui/MoveInAndOutPanel.h"
#include "ui/MultiClickInvoker.h"
#include "ui/RectTransformNotchAdapter.h"
#include "ui/UIGrayHandler.h"
#include "util/PropagateEventTrigger.h"

namespace widgets_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class WidgetsTest : public hitch::test::UiFormFixture {
protected:
    // Scaler and canvas keep their default settings, which give one canvas unit per pixel on this
    // screen. The offsets and hit points in the tests count on that.
    GameObject* MakeCanvas() {
        GameObject* go = GameObject::Create<RectTransform>("Canvas");
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>();
        return go;
    }
    // The cast is unchecked, so go must have been created with GameObject::Create<RectTransform>.
    static RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }
};

}  // namespace

TEST_F(WidgetsTest, MultiClickNeedsQuickClicks) {
    struct Case {
        std::vector<float> clicks;
        int fired;
    };
    // Two quick clicks fire once and the count then starts over: in the last case 0 and 0.5 fire,
    // then 1.0 and 1.5, giving 2. Without the restart, the click at 1.0 would pair with the one at
    // 0.5 as well. A gap of 0.5 s still counts as quick, and one of 1.2 s does not.
    const Case cases[] = {
        {{0, 0.5f}, 1},
        {{0, 1.5f, 2.0f, 2.5f}, 1},  // the click at 1.5 s only ends the lapsed sequence
        {{0, 1.2f}, 0},
        {{0, 0.5f, 1.0f, 1.5f}, 2},
    };
    for (const Case& k : cases) {
        // A new invoker for each case keeps a half-finished sequence from carrying over into the
        // next.
        auto* invoker = GameObject::Create("Clicker")->AddComponent<MultiClickInvoker>();
        int fired = 0;
        invoker->OnClick().AddListener([&] { ++fired; });
        for (float t : k.clicks) invoker->Click(t);
        EXPECT_EQ(fired, k.fired);
    }
}

TEST_F(WidgetsTest, GrayTextsUseTheLumaOfTheirColour) {
    // Pure red yields its luma weight, 0.299, in all three channels, while alpha passes through
    // unchanged.
    EXPECT_EQ(UIGrayHandler::GrayOf({1, 0, 0, 0.5f}), Color(0.299f, 0.299f, 0.299f, 0.5f));
    GameObject* go = GameObject::Create<RectTransform>("Panel");
    // Kept inactive so that Awake does not run before the lists of texts and images are filled.
    go->SetActive(false);
    auto* text = go->AddComponent<Text>();
    text->SetColor({0, 1, 0, 1});
    auto* image = go->AddComponent<Image>();
    auto* gray = go->AddComponent<UIGrayHandler>();
    gray->tmpTexts = {text};
    gray->images = {image};
    go->SetActive(true);  // Awake records the colours
    gray->SetGray(true);
    EXPECT_EQ(text->GetColor(), Color(0.587f, 0.587f, 0.587f, 1));
    // Many colours share one luma, so the gray cannot be turned back into a colour. Only the
    // colour recorded in Awake makes this step possible.
    gray->SetGray(false);
    EXPECT_EQ(text->GetColor(), Color(0, 1, 0, 1));
    // No material was set on the image, so it must have none again after the round trip.
    EXPECT_EQ(image->GetMaterial(), nullptr);
}

TEST_F(WidgetsTest, GridMesh) {
    // Cells of size 1 on a 10 × 4 quad make 40 cells, hence 11 × 5 = 55 vertices and 40 × 2 = 80
    // triangles of three indices each.
    auto mesh = MeshUtility::CreateQuad({10, 4}, 1, 0);
    EXPECT_EQ(mesh->Vertices().size(), 55u);
    uint32_t first = 0, count = 0;
    mesh->SubMeshRange(0, first, count);
    EXPECT_EQ(count, 80u * 3);
    // The grid is centred on the origin in the xz plane. Its vertices run from the lowest corner
    // to the highest, which carries UV (1, 1).
    EXPECT_EQ(mesh->Vertices().front(), Vector3(-5, 0, -2));
    EXPECT_EQ(mesh->Vertices().back(), Vector3(5, 0, 2));
    EXPECT_EQ(mesh->UV().back(), Vector2(1, 1));
    auto raised = MeshUtility::CreateQuad({3, 3}, 1.4f, 2);  // floor(3 / 1.4) = 2 cells a side
    EXPECT_EQ(raised->Vertices().size(), 9u);
    // Two cells a side make 3 × 3 vertices, so index 4 is the middle one. The third argument of
    // CreateQuad comes out as its y.
    EXPECT_EQ(raised->Vertices()[4], Vector3(0, 2, 0));
    // floor(0.5 / 1) = 0 cells along x, and one side without a cell is enough for an exception.
    EXPECT_THROW(MeshUtility::CreateQuad({0.5f, 1}, 1, 0), std::invalid_argument);
}

TEST_F(WidgetsTest, NotchAdapterFitsTheSafeArea) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = GameObject::Create<RectTransform>("Panel", canvas->GetTransform());
    // Inactive while the size is set, so the adapter first runs on the final layout. The second
    // panel below is built the same way.
    panel->SetActive(false);
    Rect(panel)->SetSizeDelta({400, 400});
    panel->AddComponent<RectTransformNotchAdapter>();
    panel->SetActive(true);  // no notch: unchanged
    EXPECT_EQ(Rect(panel)->SizeDelta(), Vector2(400, 400));

    // The safe area starts at y 60 and is 1780 high, so it ends at 1840 and leaves 1920 - 1840 =
    // 80 pixels above it.
    Application::SetSafeAreaOverride(0, 60, 1080, 1780);  // 60 px at the bottom, 80 at the top
    GameObject* notched = GameObject::Create<RectTransform>("Notched", canvas->GetTransform());
    notched->SetActive(false);
    Rect(notched)->SetAnchorMin({0, 0});  // a full-screen panel
    Rect(notched)->SetAnchorMax({1, 1});
    Rect(notched)->SetSizeDelta({0, 0});
    auto* adapter = notched->AddComponent<RectTransformNotchAdapter>();
    notched->SetActive(true);
    // The override is global, so it is cleared as soon as activation has used it. No frame runs
    // before the checks, which therefore see the values set on activation.
    Application::SetSafeAreaOverride(0, 0, 0, 0);
    (void)adapter;
    RectTransform* rt = Rect(notched);
    // The anchors still span the whole canvas and the inset lies in the offsets alone: positive
    // from the bottom edge, negative from the top edge.
    EXPECT_EQ(rt->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rt->AnchorMax(), Vector2(1, 1));
    EXPECT_NEAR(rt->OffsetMin().y, 60, 1e-3f);  // one canvas unit per pixel on this screen
    EXPECT_NEAR(rt->OffsetMax().y, -80, 1e-3f);
    EXPECT_NEAR(rt->OffsetMin().x, 0, 1e-4f);
}

TEST_F(WidgetsTest, ImagesWithUV2AndEmptyButtons) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = GameObject::Create<RectTransform>("UV2", canvas->GetTransform());
    auto* img = go->AddComponent<ImageWithUV2>();
    VertexHelper vh;
    img->PopulateMesh(vh);
    ASSERT_EQ(vh.CurrentVertCount(), 4);
    // The second UV set must cover the whole unit square, one corner per vertex, in this order.
    EXPECT_EQ(vh.Vertex(0).uv1, Vector2(0, 1));
    EXPECT_EQ(vh.Vertex(1).uv1, Vector2(0, 0));
    EXPECT_EQ(vh.Vertex(2).uv1, Vector2(1, 0));
    EXPECT_EQ(vh.Vertex(3).uv1, Vector2(1, 1));

    GameObject* hit = GameObject::Create<RectTransform>("Empty", canvas->GetTransform());
    Rect(hit)->SetSizeDelta({300, 300});
    auto* empty = hit->AddComponent<EmptyButton>();
    // The helper still holds the four vertices of the image, so a count of zero also shows that
    // PopulateMesh clears what was there.
    empty->PopulateMesh(vh);
    EXPECT_EQ(vh.CurrentVertCount(), 0);
    std::vector<RaycastResult> hits;
    // (540, 960) is the middle of the screen, where the button lies. It draws no vertices and must
    // still catch the pointer.
    eventSystem->RaycastAll({540, 960}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.Get(), hit);
}

TEST_F(WidgetsTest, APropagatingTriggerPassesWhatItDoesNotHandle) {
    GameObject* canvas = MakeCanvas();
    GameObject* scroll = GameObject::Create<RectTransform>("Scroll", canvas->GetTransform());
    Rect(scroll)->SetSizeDelta({800, 800});
    std::vector<std::string> log;
    UIUtility::AddEventListener(scroll, EventTriggerType::Drag,
                                [&](PointerEventData&) { log.push_back("scroll drag"); });
    // The item is a child of the scroll object and covers its middle, so the pointer meets the
    // item first and the scroll hears only what is passed up.
    GameObject* item = GameObject::Create<RectTransform>("Item", scroll->GetTransform());
    Rect(item)->SetSizeDelta({300, 300});
    item->AddComponent<Image>();
    UIUtility::AddPropagateEventListener(item, EventTriggerType::PointerClick,
                                         [&](PointerEventData&) { log.push_back("item click"); });
    // Press and release at the same point make a plain click without a drag.
    Pointer(PointerEventType::Down, 1, {540, 960});
    Pointer(PointerEventType::Up, 1, {540, 960});
    Frames(1);
    // Moving 40 pixels between press and release is enough to start a drag. All three events are
    // queued together and handled in one frame.
    Pointer(PointerEventType::Down, 1, {540, 960});
    Pointer(PointerEventType::Move, 1, {540, 1000});
    Pointer(PointerEventType::Up, 1, {540, 1000});
    Frames(1);
    // The drag reaches the scroll view; the press stays the item's, so it is still clicked.
    EXPECT_EQ(log, (std::vector<std::string>{"item click", "scroll drag", "item click"}));
    // With the flag set, the same gesture adds only the item's click: the log grows from three
    // entries to four, with no second scroll drag.
    item->GetComponent<PropagateEventTrigger>()->isStopAllEventPropagate = true;
    Pointer(PointerEventType::Down, 1, {540, 960});
    Pointer(PointerEventType::Move, 1, {540, 1000});
    Pointer(PointerEventType::Up, 1, {540, 1000});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"item click", "scroll drag", "item click", "item click"}));
}

TEST_F(WidgetsTest, PanelsSlideInAndOut) {
    GameObject* canvas = MakeCanvas();
    GameObject* panelGo = GameObject::Create<RectTransform>("Panel", canvas->GetTransform());
    GameObject* inside = GameObject::Create<RectTransform>("Inside", canvas->GetTransform());
    GameObject* outside = GameObject::Create<RectTransform>("Outside", canvas->GetTransform());
    // The panel slides between the anchored positions of these two marker objects.
    Rect(outside)->SetAnchoredPosition({0, -1500});
    Rect(inside)->SetAnchoredPosition({0, -200});
    auto* panel = panelGo->AddComponent<MoveInAndOutPanel>();
    panel->rootTransform = Rect(panelGo);
    panel->insidePoint = Rect(inside);
    panel->outsidePoint = Rect(outside);
    panel->moveInTime = 0.5f;
    panel->moveOutTime = 0.5f;
    int done = 0;
    panel->MoveIn([&] { ++done; });
    EXPECT_TRUE(panel->IsMoving());
    // MoveIn puts the panel at the outside point at once, before any frame has run, and slides
    // from there.
    EXPECT_NEAR(Rect(panelGo)->AnchoredPosition().y, -1500, 1e-2f);
    // Forty frames outlast the 0.5 s slide, while the ten run after MoveOut below leave that one
    // unfinished.
    Frames(40);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(panel->IsMoving());
    EXPECT_NEAR(Rect(panelGo)->AnchoredPosition().y, -200, 1e-2f);
    panel->MoveOut([&] { ++done; });
    Frames(10);
    panel->MoveIn(nullptr);  // a new slide stops the running one
    Frames(40);
    // The interrupted MoveOut must not call its callback, so the count stays at 1. The second
    // MoveIn passed null, which is allowed.
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(Rect(panelGo)->AnchoredPosition().y, -200, 1e-2f);
}

}  // namespace widgets_test
