#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace hitch::platform {

class FieldReader;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
/// How ScaleWithScreenSize fits the reference resolution: blend the two ratios, or expand the
/// canvas so the whole reference area shows (the smaller ratio wins).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

/// Scales a root canvas so a layout made for the reference resolution fits the screen.
/// With ScaleWithScreenSize and MatchWidthOrHeight the factor blends the width and height
/// ratios logarithmically: match 0 follows the width, 1 the height.
class CanvasScaler final : public Component {
public:
    static void Read(CanvasScaler& component, FieldReader& reader);

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{1080, 1920};  ///< canvas units
    float matchWidthOrHeight = 0;             ///< 0 width … 1 height
    float scaleFactor = 1;                    ///< ConstantPixelSize: pixels per unit

    /// Pixels per canvas unit for a viewport of this size in pixels.
    float ComputeScaleFactor(float pixelWidth, float pixelHeight) const;
};

}  // namespace hitch::platform
