/*
 * Tracks the vehicle colliders inside a trigger sphere and turns the nearest one into a marker
 * pose and a warning level. The enter and exit callbacks maintain carColliders_; the fixed update
 * drops vanished colliders from it, finds the closest point and hands it to RefreshWarning. Each
 * place that empties the list also switches the marker off. A scene reset moves the listed
 * colliders to clearedByReset_, which lets their later exits pass without an exception.
 */
#include "scene/ElementDangerDistanceDetector.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "scene/BarrierFieldReading.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
template <class T>
bool Holds(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; });
}
template <class T>
void Erase(std::vector<Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; }),
               list.end());
}
}  // namespace

void ElementDangerDistanceDetector::Awake() {
    SceneElement::Awake();
    SetMarkerActive(false);
}

bool ElementDangerDistanceDetector::IsVehicle(const Collider* collider) {
    return collider && collider->GetGameObject()->Layer() == kVehicleLayer;
}

void ElementDangerDistanceDetector::SetMarkerActive(bool active) {
    if (Transform* marker = radar.radarTransform.Get()) marker->GetGameObject()->SetActive(active);
}

void ElementDangerDistanceDetector::OnTriggerEnter(Collider* other) {
    if (!IsVehicle(other)) return;
    // A collider that comes back in after a reset is tracked normally again, so its next exit must
    // not be taken for the one the reset left open.
    Erase(clearedByReset_, other);
    if (Holds(carColliders_, other)) return;
    carColliders_.emplace_back(other);
    if (carColliders_.size() == 1) SetMarkerActive(true);
}

void ElementDangerDistanceDetector::OnTriggerExit(Collider* other) {
    if (!IsVehicle(other)) return;
    // An exit without a listed entry is accepted once for a collider that a reset took off the
    // list; for other vehicle colliders it throws.
    if (!Holds(carColliders_, other)) {
        if (Holds(clearedByReset_, other)) {
            Erase(clearedByReset_, other);
            return;
        }
        throw GameLogicException("碰撞体" + other->GetGameObject()->Name() + "并不存在于之前的触发记录中");
    }
    Erase(carColliders_, other);
    if (carColliders_.empty()) SetMarkerActive(false);
}

Vector3 ElementDangerDistanceDetector::Centre() const {
    const SphereCollider* sphere = detectCollider.Get();
    if (!sphere) return GetTransform()->Position();
    return sphere->GetTransform()->TransformPoint(sphere->Center());
}

void ElementDangerDistanceDetector::OnLightweightFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    SceneElement::OnLightweightFixedUpdate(elapseSeconds, realElapseSeconds);
    if (carColliders_.empty()) return;
    // A vehicle destroyed inside the zone leaves no exit behind: drop it here.
    Erase(carColliders_, static_cast<const Collider*>(nullptr));
    if (carColliders_.empty()) {
        SetMarkerActive(false);
        return;
    }
    const Vector3 centre = Centre();
    Vector3 closest;
    float best = Mathf::Infinity;
    // Erasing the null references above is what permits the unchecked dereference here. The strict
    // comparison keeps the earlier entrant when two are equally near.
    for (const Ref<Collider>& collider : carColliders_) {
        const Vector3 p = collider->ClosestPoint(centre);
        const float d = (p - centre).magnitude();
        if (d < best) {
            best = d;
            closest = p;
        }
    }
    RefreshWarning(centre, closest);
}

// Both bounds are fractions of the radius and exclusive. With radius 4 and range 0.25 to 0.75,
// distance 0.8 gives k = 0.2 and level 3, distance 2 gives 0.5 and level 2, and distance 3 gives
// 0.75 and level 1. A zero radius avoids the division and counts any distance above zero as the
// rim.
int ElementDangerDistanceDetector::LevelAt(float distance, float radius, const RangeFloat& levelRange) {
    const float k = radius > 0 ? Mathf::Clamp01(distance / radius) : (distance > 0 ? 1.0f : 0.0f);
    if (k < levelRange.min) return 3;
    if (k < levelRange.max) return 2;
    return 1;
}

void ElementDangerDistanceDetector::RefreshWarning(Vector3 centre, Vector3 closest) {
    const Vector3 toVehicle = closest - centre;
    Vector3 dir = toVehicle.normalized();
    dir.y = 0;  // onto the ground plane, not normalised again
    if (Transform* marker = radar.radarTransform.Get()) {
        // A height difference pulls the marker inwards: direction (0.6, 0.8, 0) has become (0.6,
        // 0, 0), so an offset of 0.5 puts it 0.3 from the centre.
        marker->SetPosition(centre + dir * showWarningDistanceFromCenter);
        marker->SetRotation(Quaternion::FromToRotation(Vector3::forward(), dir) *
                            Quaternion::AngleAxis(90, Vector3::right()));
    }
    const SphereCollider* sphere = detectCollider.Get();
    const int level = LevelAt(toVehicle.magnitude(), sphere ? sphere->Radius() : 0, warningLevelRange);
    MeshRenderer* renderer = radar.renderer.Get();
    const auto& textures = radar.warningTextures;
    // The texture is set only when the level changes. Level 1 uses entry 0; with just two
    // textures, level 3 is clamped to entry 1. The empty check keeps the upper bound from becoming
    // -1.
    if (renderer && level != warningLevel_ && !textures.empty()) {
        const int index = std::clamp(level - 1, 0, static_cast<int>(textures.size()) - 1);
        renderer->GetMaterial()->SetTexture("_BaseMap", textures[static_cast<size_t>(index)]);
    }
    warningLevel_ = level;
    // A point straight above or below the centre leaves no ground direction to show, so the marker
    // is hidden.
    if (renderer) renderer->SetEnabled(dir != Vector3::zero());
}

void ElementDangerDistanceDetector::OnSceneReset(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    // Must run before the list is cleared; the Holds check prevents duplicates over repeated
    // resets.
    for (const Ref<Collider>& c : carColliders_)
        if (c.Get() && !Holds(clearedByReset_, c.Get())) clearedByReset_.push_back(c);
    carColliders_.clear();
    SetMarkerActive(false);
}

void ElementDangerDistanceDetector::Read(ElementDangerDistanceDetector& c, FieldReader& r) {
    r.Read("showWarningDistanceFromCenter", c.showWarningDistanceFromCenter);
    ReadRangeFloat(r, "warningLevelRange", c.warningLevelRange);
    r.ReadRef("detectCollider", c.detectCollider);
    r.ReadObject("radar", [&](FieldReader& w) {
        w.ReadRef("radarTransform", c.radar.radarTransform);
        w.ReadRef("renderer", c.radar.renderer);
        if (!w.Has("warningTextures")) return;
        const nlohmann::json& list = w.Json()["warningTextures"];
        if (!list.is_array()) w.Fail("warningTextures", "expected an array of texture asset paths");
        c.radar.warningTextures.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string field = "warningTextures[" + std::to_string(i) + "]";
            // Each entry gets its own one-key object, because ReadAssetReference takes a field
            // name; errors can then name an entry such as warningTextures[1].
            nlohmann::json wrapper = {{field, list[i]}};
            FieldReader one(wrapper, w.File(), w.Path());
            std::shared_ptr<Texture2D> texture;
            ReadAssetReference(one, field.c_str(), texture);
            if (!texture) w.Fail(field.c_str(), "expected a texture asset path");
            c.radar.warningTextures.push_back(std::move(texture));
        }
    });
}

}  // namespace hitch
