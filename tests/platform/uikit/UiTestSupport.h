/*
 * Shared builders for the UI tests: a root canvas with its scaler, and image rectangles to hang
 * under it or under one another. Objects are created with a RectTransform from the start, which is
 * what lets the helpers cast their transforms.
 */
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"

namespace hitch::platform::test {

/// A root canvas in pixel space with the 1080 × 1920 scaler.
inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->AddComponent<CanvasScaler>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->UpdateLayout();
    return canvas;
}

/// A child rectangle with an image, centred on `anchoredPosition`.
inline Image* MakeImage(Transform* parent, const std::string& name, Vector2 anchoredPosition, Vector2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return go->AddComponent<Image>();
}

// The cast is unchecked, so the component's object must have been created with a RectTransform.
inline RectTransform* RectOf(Component* c) {
    return static_cast<RectTransform*>(c->GetTransform());
}

}  // namespace hitch::platform::test
