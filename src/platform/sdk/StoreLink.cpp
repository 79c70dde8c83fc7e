/*
 * Builds the store address from the application's identifier and passes it to the OS on Android
 * only, returning false elsewhere before any call.
 */
#include "platform/sdk/StoreLink.h"

#include "platform/core/Application.h"

namespace hitch::platform {

std::string StoreLink::StorePageUrl() {
    return "market://details?id=" + Application::Identifier();
}

bool StoreLink::OpenStorePage() {
    if (Application::IsEditor() || Application::Platform() != RuntimePlatform::Android) return false;
    Application::OpenURL(StorePageUrl());
    return true;
}

}  // namespace hitch::platform
