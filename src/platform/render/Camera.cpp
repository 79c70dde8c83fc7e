/*
 * Keeps a registry of enabled cameras and converts points between world, camera, viewport and
 * screen space. OnEnable and OnDisable maintain the registry, which GetAllCameras and Main then
 * filter. The conversions rest on PixelRect, which applies the normalised rect to the size of the
 * target texture or the screen, so aspect and projection follow a change of target with nothing
 * cached. Screen conversions pass through viewport space, and rays are built from two unprojected
 * points.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/StableSort.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScriptableRendererFeature.h"

namespace hitch::platform {

namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() {
    SetName("Camera");
}

Camera::~Camera() {
    // The registry holds raw pointers, so a camera must leave it before its memory goes.
    std::erase(EnabledCameras(), this);
}

void Camera::OnEnable() {
    auto& list = EnabledCameras();
    // The search keeps a camera from being listed twice if it is enabled again without a disable
    // between.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : EnabledCameras())
        if (!c->IsDestroyed() && c->IsActiveAndEnabled()) out.push_back(c);
    // The strict comparison treats equal depths as ties, so an insertion sort leaves those cameras
    // in enable order.
    InsertionSort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
}

Camera* Camera::Main() {
    // The search runs in enable order and ignores depth, so with two tagged cameras the one
    // enabled earlier wins.
    for (Camera* c : EnabledCameras())
        if (!c->IsDestroyed() && c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

void Camera::AddToStack(Camera* overlay) {
    if (!overlay || overlay == this) return;
    for (const auto& c : cameraStack_)
        if (c.Get() == overlay) return;
    cameraStack_.emplace_back(overlay);
}

void Camera::RemoveFromStack(Camera* overlay) {
    // Entries whose reference no longer resolves are dropped along with the requested one.
    std::erase_if(cameraStack_, [overlay](const Ref<Camera>& c) { return c.Get() == overlay || !c; });
}

void Camera::SetStack(std::vector<Camera*> overlays) {
    cameraStack_.clear();
    // Going through AddToStack drops nulls, duplicates and this camera itself from the given list.
    for (Camera* c : overlays) AddToStack(c);
}

RenderTexture* Camera::TargetTexture() const {
    return targetTexture_ && !targetTexture_->IsDestroyed() ? targetTexture_.get() : nullptr;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    targetTexture_ = std::move(texture);
}

void Camera::AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    // The flag lives on the feature, so one shared by several cameras is created just once, on its
    // first add.
    if (!feature->created_) {
        feature->Create();
        feature->created_ = true;
    }
    features_.push_back(std::move(feature));
}

void Camera::RemoveRendererFeature(const ScriptableRendererFeature* feature) {
    std::erase_if(features_, [feature](const auto& f) { return f.get() == feature; });
}

void Camera::TargetSize(int& width, int& height) const {
    if (RenderTexture* t = TargetTexture()) {
        width = t->Width();
        height = t->Height();
        return;
    }
    RenderPipeline::ScreenSize(width, height);
}

Rect Camera::PixelRect() const {
    int w = 0, h = 0;
    TargetSize(w, h);
    // The rect is clipped to the target, as a viewport must be.
    const float x0 = Mathf::Clamp01(rect_.x), y0 = Mathf::Clamp01(rect_.y);
    // Clamping both edges, not the width, cuts off what lies outside: x = -0.25 with width 0.5
    // gives edges 0 and 0.25, so 200 pixels on a target 800 wide.
    const float x1 = Mathf::Clamp01(rect_.x + rect_.width), y1 = Mathf::Clamp01(rect_.y + rect_.height);
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rect yields 1, so the projection never divides by a zero height.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    return t ? Matrix4x4::WorldToCamera(t->Position(), t->Rotation()) : Matrix4x4::identity();
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* t = GetTransform();
    // Unit scale keeps the transform's own scale out, so camera-space distances stay world
    // distances.
    return t ? Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::one()) : Matrix4x4::identity();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView_, Aspect(), nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    const float aspect = Aspect();
    // A point in the camera's own plane has no projection; the viewport centre stands in for it
    // and avoids dividing by zero.
    if (std::fabs(c.z) < 1e-7f) return {0.5f, 0.5f, c.z};
    // A negative z flips the signs of x and y, so callers must check the returned z before using a
    // point behind the camera.
    const float nx = c.x / (c.z * tanHalf * aspect), ny = c.y / (c.z * tanHalf);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = PixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    const float z = v.z;
    // Undoes WorldToViewportPoint: 0..1 becomes -1..1, then grows with z. At 90 degrees, aspect 1
    // and z = 2, viewport x = 0.75 gives 0.5 * 2 * 1 = 1. With z = 0 every point collapses onto
    // the camera position.
    const Vector3 c((v.x * 2 - 1) * z * tanHalf * Aspect(), (v.y * 2 - 1) * z * tanHalf, z);
    return CameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane_});
    // Any second depth on the same viewport point would give the same direction; one metre further
    // also works when the near plane is 0.
    const Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane_ + 1.0f});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace hitch::platform
