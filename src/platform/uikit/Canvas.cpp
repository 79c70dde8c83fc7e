/*
 * Keeps a static list of enabled canvases, maintained by OnEnable and OnDisable, and picks from it
 * the roots to lay out and to sort for drawing. Layout goes from the pixel rectangle through the
 * scale factor to a size in canvas units, then to a world position, rotation and scale.
 * EventCamera decides between the camera and pixel-space cases for the viewport, the placement and
 * the draw order alike.
 */
#include "platform/uikit/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/StableSort.h"
#include "platform/render/Camera.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
// Shared by RootCanvases and UpdateAllLayouts, so the list RootCanvases returns keeps its contents
// only until either of them runs again. SortedForDrawing copies it for that reason before it
// sorts.
std::vector<Canvas*>& RootScratch() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

Canvas::Canvas() = default;
Canvas::~Canvas() {
    std::erase(EnabledCanvases(), this);
}

Camera* Canvas::WorldCamera() const {
    return worldCamera_.Get();
}
void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = Ref<Camera>(camera);
}

Camera* Canvas::EventCamera() const {
    if (renderMode_ != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* c = worldCamera_.Get();
    // A missing or disabled world camera gives null as well, so the canvas is then measured,
    // placed and sorted as an overlay.
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

Rect Canvas::PixelRect() const {
    const float sw = static_cast<float>(Application::ScreenWidth());
    const float sh = static_cast<float>(Application::ScreenHeight());
    if (Camera* c = EventCamera()) {
        const Rect r = c->GetRect();
        return {r.x * sw, r.y * sh, r.width * sw, r.height * sh};
    }
    return {0, 0, sw, sh};
}

float Canvas::ScaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>()) {
        const Rect r = PixelRect();
        return scaler->ComputeScaleFactor(r.width, r.height);
    }
    return 1;
}

bool Canvas::IsRootCanvas() const {
    // Only enabled canvases above count, so a nested canvas becomes a root once all those above it
    // are disabled.
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

RectTransform* Canvas::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

void Canvas::UpdateLayout() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !IsRootCanvas()) return;
    const Rect px = PixelRect();
    const float scale = ScaleFactor();
    // A 540 × 960 viewport at scale 0.5 gives a canvas of 1080 × 1920 units. A scale of zero or
    // less gives an empty size rather than a division by zero.
    const Vector2 size = scale > 0 ? Vector2(px.width / scale, px.height / scale) : Vector2::zero();
    if (rt->AnchorMin() != Vector2::zero()) rt->SetAnchorMin(Vector2::zero());
    if (rt->AnchorMax() != Vector2::zero()) rt->SetAnchorMax(Vector2::zero());
    if (rt->Pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);

    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float worldScale = scale;
    if (Camera* cam = EventCamera()) {
        Transform* ct = cam->GetTransform();
        rotation = ct->Rotation();
        position = ct->Position() + ct->Forward() * planeDistance_;
        // Height of the camera's view at the plane. At distance 100 with a 60° field of view it is
        // 200 × tan 30°, about 115.5, so a canvas 1920 units high gets a world scale of about
        // 0.06.
        const float worldHeight = 2 * planeDistance_ * std::tan(cam->FieldOfView() * 0.5f * Mathf::Deg2Rad);
        worldScale = size.y > 0 ? worldHeight / size.y : 1;
    } else {
        // The pivot is the centre, so the position is the middle of the viewport: (540, 960) for a
        // 1080 × 1920 screen.
        position = {px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0};
    }
    Vector3 parentScale = rt->Parent() ? rt->Parent()->LossyScale() : Vector3::one();
    // Dividing by the parent's world scale cancels it: a wanted 0.06 under a parent scaled by 2
    // becomes 0.03. An axis where the parent is 0 skips the division.
    const Vector3 local{parentScale.x != 0 ? worldScale / parentScale.x : worldScale,
                        parentScale.y != 0 ? worldScale / parentScale.y : worldScale,
                        parentScale.z != 0 ? worldScale / parentScale.z : worldScale};
    if (rt->LocalScale() != local) rt->SetLocalScale(local);
    if (rt->Position() != position || rt->Rotation() != rotation)
        rt->SetPositionAndRotation(position, rotation);
}

void Canvas::Collect(Transform* t) {
    GameObject* go = t->GetGameObject();
    // Returning here also skips the children, so an inactive object hides its whole subtree.
    // Below, an object's own graphics are added before those of its children, which therefore draw
    // over it.
    if (!go->ActiveInHierarchy() || go->IsDestroyed()) return;
    for (auto& c : go->Components())
        if (auto* g = c->As<Graphic>(); g && !g->IsDestroyed() && g->Enabled()) graphics_.push_back(g);
    for (Transform* child : t->Children()) {
        // A nested canvas is its own tree; drawn with this one but in its own order.
        Collect(child);
    }
}

const std::vector<Graphic*>& Canvas::CollectGraphics() {
    graphics_.clear();
    Collect(GetTransform());
    for (size_t i = 0; i < graphics_.size(); ++i) graphics_[i]->SetDepth(static_cast<int>(i));
    return graphics_;
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    auto& out = RootScratch();
    out.clear();
    for (Canvas* c : EnabledCanvases())
        if (c->IsRootCanvas()) out.push_back(c);
    return out;
}

void Canvas::SortedForDrawing(std::vector<Canvas*>& out) {
    out = RootCanvases();
    InsertionSort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        // Without an event camera the distance counts as 0. With equal sorting orders, planes at
        // 100 and 50 and an overlay draw in just that sequence.
        const float da = a->EventCamera() ? a->planeDistance_ : 0;
        const float db = b->EventCamera() ? b->planeDistance_ : 0;
        return da > db;
    });
}

void Canvas::UpdateAllLayouts() {
    // Copy: a layout change may enable or disable nothing, but stay safe against re-entry.
    std::vector<Canvas*>& roots = RootScratch();
    roots.clear();
    for (Canvas* c : EnabledCanvases())
        if (c->IsRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) c->UpdateLayout();
}

void Canvas::OnEnable() {
    if (std::find(EnabledCanvases().begin(), EnabledCanvases().end(), this) == EnabledCanvases().end())
        EnabledCanvases().push_back(this);
    // Laid out at once, so code that runs after enabling need not wait for the next
    // UpdateAllLayouts to read the size.
    UpdateLayout();
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

}  // namespace hitch::platform
