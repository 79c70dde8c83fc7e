/*
 * Stretches the rectangle over its parent, then moves its top and bottom edges in to the safe
 * area; screens without a notch are left alone.
 */
#include "ui/RectTransformNotchAdapter.h"

#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Screen.h"
#include "util/CommonUtility.h"

namespace hitch {

using namespace platform;

void RectTransformNotchAdapter::Adapt() {
    auto* rt = dynamic_cast<RectTransform*>(GetTransform());
    if (!rt || !CommonUtility::ScreenHaveNotch()) return;
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    const float h = rt->GetRect().height;
    const float screenH = static_cast<float>(Screen::Height());
    const Rect safe = Screen::SafeArea();
    Vector2 offsetMin = rt->OffsetMin(), offsetMax = rt->OffsetMax();
    // Scales screen pixels to the rectangle's units. For h 1000 on a screen 2000 high, a safe area
    // from 60 with height 1840 gives 30 at the bottom and -50 at the top.
    offsetMin.y = safe.y * h / screenH;
    offsetMax.y = -(screenH - safe.height - safe.y) * h / screenH;
    offsetMin.x = 0;
    offsetMax.x = 0;
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
}

}  // namespace hitch
