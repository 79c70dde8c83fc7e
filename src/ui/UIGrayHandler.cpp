/*
 * Grays images and texts together; text colours are recorded once in Awake, so repeated SetGray
 * calls always start from the originals.
 */
#include "ui/UIGrayHandler.h"

#include "platform/uikit/Image.h"
#include "platform/uikit/Text.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

Color UIGrayHandler::GrayOf(Color c) {
    // Pure red (1, 0, 0) becomes 0.299 in each channel; alpha is kept.
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

void UIGrayHandler::Awake() {
    originTextColors.clear();
    // A null text still gets an entry, keeping both lists matched by index.
    for (Text* t : tmpTexts) originTextColors.push_back(t ? t->GetColor() : Color::white());
}

void UIGrayHandler::SetGray(bool isGray) {
    for (Image* img : images) UIUtility::SetGray(img, isGray);
    // Texts added after Awake have no recorded colour and are skipped.
    for (size_t i = 0; i < tmpTexts.size() && i < originTextColors.size(); ++i)
        if (Text* t = tmpTexts[i]) t->SetColor(isGray ? GrayOf(originTextColors[i]) : originTextColors[i]);
}

}  // namespace hitch
