#pragma once
#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace hitch::platform {

class FieldReader;

/// The transform of a UI object: a rectangle placed relative to its parent's rectangle by
/// anchors (fractions of the parent), a pivot (fraction of itself), an anchored position
/// (pivot offset from the anchor reference point) and a size delta (size beyond the anchors'
/// span). Units are canvas units. The local position is the stored truth, so code that moves
/// the transform directly (tweens of the local position) and the anchored position agree.
/// When a rectangle changes size, its child rectangles keep their anchored positions.
class RectTransform final : public Transform {
public:
    static void Read(RectTransform& component, FieldReader& reader);

    RectTransform() = default;

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot_; }
    /// Keeps the anchored position (the rectangle moves around the new pivot).
    void SetPivot(Vector2 v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);

    /// Lower-left corner relative to the lower-left anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// The rectangle in local space (origin at the pivot).
    Rect GetRect() const { return RectFor(ParentRect()); }
    /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    /// The same corners in world space.
    void GetWorldCorners(Vector3 corners[4]) const;

    /// Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// Parent's rectangle in the parent's local space; a zero rectangle without a rect parent.
    Rect ParentRect() const;

private:
    Rect RectFor(Rect parentRect) const;
    Vector2 AnchorReference(Rect parentRect) const;
    /// Runs `change`, then puts children back at their anchored positions.
    template <class F>
    void ChangeRect(F&& change);
    void Reanchor(Rect oldParentRect);
    void ReanchorChildren(Rect oldRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace hitch::platform
