/*
 * Computes mask rectangles in screen pixels and intersects them up the hierarchy. Passes relies on
 * ClipRect, which calls ScreenRect for each active mask it meets, so point tests and clip
 * rectangles agree. The shared count of enabled masks, kept by OnEnable and OnDisable, decides
 * whether the walk is needed at all.
 */
#include "platform/uikit/RectMask2D.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"

namespace hitch::platform {

Rect RectMask2D::ScreenRect(const Camera* camera) const {
    auto* rect = dynamic_cast<const RectTransform*>(GetTransform());
    if (!rect) return {};
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // The bounds start from a real corner rather than zero, which would otherwise stretch them to
    // the screen's origin.
    Vector2 lo = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    Vector2 hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectMask2D::ClipRect(const Transform* t, const Camera* camera, Rect& out) {
    if (enabledCount_ <= 0) return false;
    bool clipped = false;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // The walk starts at t itself, so a mask also clips its own object. Disabled masks are passed
    // over without ending the walk.
    for (; t; t = t->Parent()) {
        const RectMask2D* mask = t->GetGameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->IsActiveAndEnabled()) continue;
        const Rect r = mask->ScreenRect(camera);
        if (!clipped) {
            xMin = r.xMin(), yMin = r.yMin(), xMax = r.xMax(), yMax = r.yMax();
            clipped = true;
        } else {
            xMin = std::max(xMin, r.xMin()), yMin = std::max(yMin, r.yMin());
            xMax = std::min(xMax, r.xMax()), yMax = std::min(yMax, r.yMax());
        }
    }
    // Masks that do not overlap would give a negative size. Spans 0 to 100 and 150 to 200
    // intersect to 150 to 100, which becomes 150 to 150: an empty rectangle that still counts as
    // clipped. When nothing clips, out is left untouched.
    if (clipped) out = Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
    return clipped;
}

bool RectMask2D::Passes(const Transform* t, Vector2 p, const Camera* camera) {
    Rect clip;
    if (!ClipRect(t, camera, clip)) return true;
    return p.x >= clip.xMin() && p.x <= clip.xMax() && p.y >= clip.yMin() && p.y <= clip.yMax();
}

}  // namespace hitch::platform
