#include "util/ExtensionUtility.h"
#include "platform/uikit/Graphic.h"

namespace hitch {

void ExtensionUtility::SetAlpha(platform::Graphic* graphic, float a) {
    if (!graphic) return;
    platform::Color c = graphic->GetColor();
    c.a = a;
    graphic->SetColor(c);
}

}  // namespace hitch
