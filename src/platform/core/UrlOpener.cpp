/*
 * Hands a link to SDL_OpenURL on Android and logs SDL's error if that fails; other builds just log
 * the link.
 */
#include "platform/core/UrlOpener.h"

#include <SDL.h>

#include "platform/core/Debug.h"

namespace hitch::platform {

void UrlOpener::Open(const std::string& url) {
#if defined(__ANDROID__)
    if (SDL_OpenURL(url.c_str()) != 0) Debug::LogError(std::string("Cannot open a link: ") + SDL_GetError());
#else
    Debug::Log("Links open only on the phone builds; ignored: " + url);
#endif
}

}  // namespace hitch::platform
