/*
 * Maps between screen pixels and world space with a perspective camera, or treats the two as the
 * same x and y when there is no camera. The point queries first turn the screen point into a ray
 * and then intersect it with the rectangle's plane. ScreenPointToRay and WorldToScreenPoint use
 * the same field of view, aspect and pixel rectangle, and must be changed together to remain
 * inverses.
 */
#include "platform/uikit/RectTransformUtility.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

namespace {
// The camera's rectangle is in fractions of the screen; this scales it to pixels.
Rect CameraPixelRect(const Camera& c) {
    const float sw = static_cast<float>(Application::ScreenWidth());
    const float sh = static_cast<float>(Application::ScreenHeight());
    const Rect r = c.GetRect();
    return {r.x * sw, r.y * sh, r.width * sw, r.height * sh};
}
}  // namespace

void RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screen, Vector3& origin,
                                            Vector3& direction) {
    if (!camera) {
        // The ray starts far back on z, so that planes at ordinary depths lie ahead of it and pass
        // the t < 0 tests.
        origin = {screen.x, screen.y, -100000.0f};
        direction = Vector3::forward();
        return;
    }
    const Rect px = CameraPixelRect(*camera);
    // Position within the camera's view, 0 to 1; a view of no size falls back to its centre.
    const float vx = px.width > 0 ? (screen.x - px.x) / px.width : 0.5f;
    const float vy = px.height > 0 ? (screen.y - px.y) / px.height : 0.5f;
    const float tanY = std::tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float aspect = px.height > 0 ? px.width / px.height : 1;
    // A point on the plane one unit ahead of the camera. With a 90 degree field of view tanY is 1,
    // so at aspect 2 the right edge (vx 1) has x = 2.
    const Vector3 local{(vx * 2 - 1) * tanY * aspect, (vy * 2 - 1) * tanY, 1};
    const Transform* t = camera->GetTransform();
    origin = t->Position();
    direction = (t->Rotation() * local).normalized();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    const Rect px = CameraPixelRect(*camera);
    const Transform* t = camera->GetTransform();
    const Vector3 local = Quaternion::Inverse(t->Rotation()) * (world - t->Position());
    // A point level with or behind the camera has no screen position. NaN fails every ordered
    // comparison, so a caller's range test on it comes out false.
    if (local.z <= 1e-6f) return {NAN, NAN};
    const float tanY = std::tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float aspect = px.height > 0 ? px.width / px.height : 1;
    const float vx = (local.x / (local.z * tanY * aspect) + 1) * 0.5f;
    const float vy = (local.y / (local.z * tanY) + 1) * 0.5f;
    return {px.x + vx * px.width, px.y + vy * px.height};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Vector3 origin, dir;
    ScreenPointToRay(camera, screenPoint, origin, dir);
    // The plane passes through the rectangle's pivot and takes its tilt from the world rotation
    // alone. On failure worldPoint keeps its old value.
    const Vector3 normal = rect.Rotation() * Vector3::back();
    const float denom = Vector3::Dot(dir, normal);
    // The ray runs parallel to the plane, so there is no single meeting point and the division
    // below would blow up.
    if (std::fabs(denom) < 1e-8f) return false;
    const float t = Vector3::Dot(rect.Position() - origin, normal) / denom;
    if (t < 0) return false;
    worldPoint = origin + dir * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        // Failure still writes a zero point, so callers must check the result to tell it from a
        // hit on the pivot.
        localPoint = Vector2::zero();
        return false;
    }
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    // The rectangle as it is drawn: its corners through the whole transform chain, scale and
    // rotation included. A rectangle scaled or sized to nothing covers no point.
    const Rect r = rect.GetRect();
    const Vector3 corner = rect.TransformPoint({r.xMin(), r.yMin(), 0});
    const Vector3 u = rect.TransformPoint({r.xMax(), r.yMin(), 0}) - corner;
    const Vector3 v = rect.TransformPoint({r.xMin(), r.yMax(), 0}) - corner;
    const Vector3 normal = Vector3::Cross(u, v);
    const float area = normal.magnitude();
    // The length of the cross product is the drawn area. Written as a negated comparison, the test
    // rejects NaN as well as zero.
    if (!(area > 1e-12f)) return false;
    Vector3 origin, dir;
    ScreenPointToRay(camera, screenPoint, origin, dir);
    const float denom = Vector3::Dot(dir, normal);
    // The normal is not unit length here, so the threshold is scaled by the area to depend on the
    // angle only.
    if (std::fabs(denom) < 1e-6f * area) return false;
    const float t = Vector3::Dot(corner - origin, normal) / denom;
    if (t < 0) return false;
    const Vector3 d = origin + dir * t - corner;
    // Coordinates of the hit along the two edges, each 0…1 inside.
    const float uu = Vector3::Dot(u, u), uv = Vector3::Dot(u, v), vv = Vector3::Dot(v, v);
    const float du = Vector3::Dot(d, u), dv = Vector3::Dot(d, v);
    const float det = uu * vv - uv * uv;
    if (!(det > 0)) return false;
    // Solves d = a*u + b*v by dot products, which also works when the edges are not perpendicular.
    // For u = (4,0,0), v = (0,2,0) and d = (1,1,0), det is 64, a = 4 * 4 / 64 = 0.25 and b = 2 *
    // 16 / 64 = 0.5, so the point is inside.
    const float a = (du * vv - dv * uv) / det;
    const float b = (dv * uu - du * uv) / det;
    constexpr float kEdge = 1e-5f;  // points on the edge count, as they always have
    return a >= -kEdge && a <= 1 + kEdge && b >= -kEdge && b <= 1 + kEdge;
}

}  // namespace hitch::platform
