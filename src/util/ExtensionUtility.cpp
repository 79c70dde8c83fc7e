/*
 * Small helpers over scene objects that set up and copy transforms, turn object hierarchies into
 * names and back, and switch groups of objects, colliders and particle effects. The list helpers
 * skip null entries and those reporting themselves destroyed, so one dead entry does not stop the
 * rest. GetHierarchyNames reads names off the parent chain and FindChildByHierarchyNames walks
 * down by such names. The particle calls share one loop, EachEffect, and differ only in what they
 * do to an effect.
 */
#include "util/ExtensionUtility.h"
#include "platform/uikit/Graphic.h"

#include <cmath>
#include <stdexcept>

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"

namespace hitch {

void ExtensionUtility::SetAlpha(platform::Graphic* graphic, float a) {
    if (!graphic) return;
    // Changed as a local colour and written back whole, so red, green and blue stay as they were.
    platform::Color c = graphic->GetColor();
    c.a = a;
    graphic->SetColor(c);
}

using namespace platform;

double ExtensionUtility::ConvertToUnixTimestamp(std::chrono::system_clock::time_point time) {
    const auto since = std::chrono::duration_cast<std::chrono::duration<double>>(time.time_since_epoch());
    // floor rounds towards minus infinity: half a second before 1970 gives -1, where an integer
    // cast would give 0.
    return std::floor(since.count());
}

void ExtensionUtility::ResetTransformLocal(Transform* transform, bool ignorePosition, bool ignoreRotation,
                                           bool ignoreScale) {
    if (!transform) return;
    if (!ignorePosition) transform->SetLocalPosition(Vector3::zero());
    if (!ignoreRotation) transform->SetLocalRotation(Quaternion::identity());
    if (!ignoreScale) transform->SetLocalScale(Vector3::one());
}

void ExtensionUtility::AlignTransforms(Transform* from, const Transform* target) {
    if (!from || !target) return;
    from->SetPositionAndRotation(target->Position(), target->Rotation());
}

std::vector<std::string> ExtensionUtility::GetHierarchyNames(const Transform* target,
                                                             const Transform* stopNode) {
    std::vector<std::string> names;
    // Climbs from target, so names are collected bottom first. stopNode itself is left out; if it
    // is not an ancestor, the climb runs to the root.
    for (const Transform* t = target; t && t != stopNode; t = t->Parent())
        names.push_back(t->GetGameObject()->Name());
    // Reversed into top-first order: for A/B/C with stopNode A, the loop collects C, B and the
    // result is B, C.
    return {names.rbegin(), names.rend()};
}

Transform* ExtensionUtility::FindChildByHierarchyNames(const Transform* parent,
                                                       const std::vector<std::string>* hierarchyNames) {
    if (!parent || !hierarchyNames || hierarchyNames->empty()) return nullptr;
    const Transform* current = parent;
    for (const std::string& name : *hierarchyNames) {
        const Transform* next = nullptr;
        // The first live child with the name is taken for good. Later siblings of the same name
        // are not tried, even if the rest of the path exists only below them.
        for (Transform* child : current->Children()) {
            if (!child->GetGameObject()->IsDestroyed() && child->GetGameObject()->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* ExtensionUtility::CreateHierarchy(Transform* root, std::string_view hierarchyPath) {
    Transform* current = root;
    size_t start = 0;
    // The <= lets the last part through: "a/b" makes a under root and b under a. An empty path or
    // a trailing slash yields a part with an empty name.
    while (start <= hierarchyPath.size()) {
        size_t slash = hierarchyPath.find('/', start);
        if (slash == std::string_view::npos) slash = hierarchyPath.size();
        std::string part(hierarchyPath.substr(start, slash - start));
        // Existing children are not looked up, so repeating a call builds a second chain.
        GameObject* go = GameObject::Create(part, current);
        ResetTransformLocal(go->GetTransform());
        current = go->GetTransform();
        start = slash + 1;
    }
    return current;
}

std::string ExtensionUtility::PathInScene(const GameObject* gameObject) {
    if (!gameObject) return "null game object";
    std::string path;
    for (const std::string& name : GetHierarchyNames(gameObject->GetTransform())) path += name + "/";
    return path;
}

void ExtensionUtility::SetActive(const std::vector<GameObject*>& gameObjects, bool isActive) {
    for (GameObject* go : gameObjects)
        if (go && !go->IsDestroyed()) go->SetActive(isActive);
}

void ExtensionUtility::SetEnable(const std::vector<Collider*>* colliders, bool isEnable) {
    if (!colliders) return;
    for (Collider* c : *colliders)
        if (c && !c->IsDestroyed()) c->SetEnabled(isEnable);
}

Vector3 ExtensionUtility::GetAverageCenterPosition(const std::vector<Collider*>* colliders) {
    if (!colliders) throw std::invalid_argument("Value cannot be null. (Parameter 'colliders')");
    Vector3 sum;
    int count = 0;
    for (Collider* c : *colliders) {
        if (!c || c->IsDestroyed()) continue;
        sum += c->GetBounds().center;
        ++count;
    }
    // The count covers only the colliders used, and may be zero even for a list with entries.
    return count > 0 ? sum / static_cast<float>(count) : Vector3::zero();
}

namespace {

// Calls f with each live effect; a null list counts as empty.
template <class F>
void EachEffect(const std::vector<platform::ParticleSystem*>* fxs, F&& f) {
    if (!fxs) return;
    for (platform::ParticleSystem* fx : *fxs)
        if (fx && !fx->IsDestroyed()) f(*fx);
}

}  // namespace

void ExtensionUtility::Play(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) { fx.Play(true); });
}

void ExtensionUtility::Stop(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) {
        fx.Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
    });
}

void ExtensionUtility::StopAndClear(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) {
        fx.Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    });
}

void ExtensionUtility::DisablePlayOnAwake(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) { fx.settings.playOnAwake = false; });
}

void ExtensionUtility::SetColor(platform::RenderTexture* renderTexture, platform::Color color) {
    if (!renderTexture || renderTexture->IsDestroyed()) return;
    // The active target is shared state: without putting it back, later drawing would land in this
    // texture.
    platform::RenderTexture* previous = platform::RenderTexture::Active();
    platform::RenderTexture::SetActive(renderTexture);
    renderTexture->Clear(true, true, color);
    platform::RenderTexture::SetActive(previous);
}

}  // namespace hitch
