/*
 * Forwards size and safe area queries to Application, packing the safe area's four values into a
 * Rect.
 */
#include "platform/uikit/Screen.h"

#include "platform/core/Application.h"

namespace hitch::platform {

int Screen::Width() {
    return Application::ScreenWidth();
}
int Screen::Height() {
    return Application::ScreenHeight();
}

Rect Screen::SafeArea() {
    float x, y, w, h;
    Application::GetSafeArea(x, y, w, h);
    return {x, y, w, h};
}

}  // namespace hitch::platform
