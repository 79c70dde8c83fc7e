/*
 * Prepares and lays out plain message lines. Breaking the words is a separate step: AddLine sets
 * its text as given, so a caller with long paths passes them through BreakLongWords first.
 */
#include "platform/uikit/MessageText.h"

#include "platform/core/GameObject.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace hitch::platform {

namespace {
// Characters of a 40-unit line of the system font that surely fit on the reference screen.
constexpr size_t kMaxWordLength = 36;
}  // namespace

std::string MessageText::BreakLongWords(const std::string& text) {
    std::string out;
    size_t run = 0, lastSlash = std::string::npos;
    for (char ch : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx. They neither count as characters nor
        // allow a break before them, so a multi-byte character stays whole.
        const bool continuation = (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
        if (ch == ' ' || ch == '\n') {
            run = 0;
            lastSlash = std::string::npos;
        } else if (!continuation && run >= kMaxWordLength) {
            if (lastSlash != std::string::npos) {
                // The break goes in after the last slash and the tail carries over to the new
                // line. With 36 characters out and the slash at index 30, the size becomes 37 and
                // run restarts at 37 - 32 = 5.
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(lastSlash + 1), '\n');
                run = out.size() - (lastSlash + 2);
            } else {
                out += '\n';
                run = 0;
            }
            lastSlash = std::string::npos;
        }
        out += ch;
        if (!continuation && ch != ' ' && ch != '\n') ++run;
        if (ch == '/') lastSlash = out.size() - 1;
    }
    return out;
}

Text* MessageText::AddLine(Transform* parent, const std::string& text, float top, float height, float size,
                           Color color) {
    GameObject* go = GameObject::Create<RectTransform>("Line", parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    // The pivot must be set before the offsets: SetPivot keeps the anchored position, so a later
    // change would shift the finished rectangle.
    rt->SetPivot({0.5f, 1});
    // Offsets are measured from the parent's top edge with y upwards, so top 100 and height 50
    // give -150 and -100.
    rt->SetOffsetMin({Margin, -top - height});
    rt->SetOffsetMax({-Margin, -top});
    auto* label = go->AddComponent<Text>();
    label->SetFont(Font::Default());
    label->SetText(text);
    label->fontSize = size;
    label->alignment = TextAnchor::UpperLeft;
    label->wrap = true;
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace hitch::platform
