/*
 * Duplicates a tree of UI objects by creating new objects and setting their properties one at a
 * time. Each level copies the object's settings, its rectangle and its graphics, then recurses
 * into the children. An unsupported part throws from any depth, and the public entry point then
 * destroys the partial copy and passes the exception on.
 */
#include "platform/uikit/UIObjectCopier.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace hitch::platform {

namespace {

void CopyGraphic(const Graphic& from, Graphic& to) {
    to.SetColor(from.GetColor());
    to.SetMaterial(from.GetMaterial());
    to.SetRaycastTarget(from.RaycastTarget());
    to.SetEnabled(from.Enabled());
}

// Properties are listed by hand, so a new one on Image, RawImage or Text must be added to its
// branch to reach the copy.
void CopyComponent(const Component& c, GameObject& to) {
    if (auto* image = dynamic_cast<const Image*>(&c)) {
        auto* copy = to.AddComponent<Image>();
        CopyGraphic(*image, *copy);
        copy->SetSprite(image->GetSprite());
        copy->preserveAspect = image->preserveAspect;
    } else if (auto* raw = dynamic_cast<const RawImage*>(&c)) {
        auto* copy = to.AddComponent<RawImage>();
        CopyGraphic(*raw, *copy);
        copy->SetTexture(raw->GetTexture());
        copy->uvRect = raw->uvRect;
    } else if (auto* text = dynamic_cast<const Text*>(&c)) {
        auto* copy = to.AddComponent<Text>();
        CopyGraphic(*text, *copy);
        copy->SetText(text->GetText());
        copy->SetFont(text->GetFont());
        copy->fontSize = text->fontSize;
        copy->lineSpacing = text->lineSpacing;
        copy->alignment = text->alignment;
        copy->wrap = text->wrap;
    } else {
        // typeid on a reference to a polymorphic object gives its actual class, so the message
        // names the real component and not Component.
        throw std::runtime_error("Cannot copy " + DemangledName(typeid(c)) + " on '" +
                                 c.GetGameObject()->Name() + "'");
    }
}

void CopyInto(const GameObject& original, GameObject* copy) {
    auto* from = dynamic_cast<const RectTransform*>(original.GetTransform());
    if (!from) throw std::runtime_error("Cannot copy '" + original.Name() + "': it has no RectTransform");
    copy->SetLayer(original.Layer());
    copy->SetTag(original.Tag());
    // The unchecked cast holds because both callers create `copy` with a RectTransform; only the
    // original needs the check above.
    auto* to = static_cast<RectTransform*>(copy->GetTransform());
    to->SetAnchorMin(from->AnchorMin());
    to->SetAnchorMax(from->AnchorMax());
    to->SetPivot(from->Pivot());
    to->SetSizeDelta(from->SizeDelta());
    to->SetAnchoredPosition(from->AnchoredPosition());
    to->SetLocalScale(from->LocalScale());
    to->SetLocalRotation(from->LocalRotation());
    // The transform sits among the components but was copied above; without the filter it would
    // reach the throwing branch. Destroyed components still in the list are skipped too.
    for (const auto& c : original.Components())
        if (!c->IsDestroyed() && !dynamic_cast<const Transform*>(c.get())) CopyComponent(*c, *copy);
    for (Transform* child : from->Children()) {
        GameObject* childCopy = GameObject::Create<RectTransform>(child->GetGameObject()->Name(), to);
        CopyInto(*child->GetGameObject(), childCopy);
        // Set by the parent's loop and not inside CopyInto, which is why the root's own flag is
        // never applied. The child's subtree is complete by then.
        childCopy->SetActive(child->GetGameObject()->ActiveSelf());
    }
}

}  // namespace

GameObject* UIObjectCopier::Copy(const GameObject& original, Transform* parent, const std::string& name) {
    GameObject* copy = GameObject::Create<RectTransform>(name, parent);
    try {
        CopyInto(original, copy);
    } catch (...) {
        // Children are created beneath `copy`, so destroying the root covers whatever had been
        // built when the exception came.
        Object::Destroy(copy);  // no half copy is left behind
        throw;
    }
    return copy;
}

}  // namespace hitch::platform
