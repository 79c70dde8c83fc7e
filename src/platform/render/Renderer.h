#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"

namespace hitch::platform {

class Camera;
class RenderQueueBuilder;

enum class ShadowCastingMode { Off, On };

/// Base of components that draw: materials (one per sub-mesh), visibility, sorting and
/// shadows. `material` gives the renderer its own copy of the first shared material.
class Renderer : public Component {
public:
    ~Renderer() override;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
    }
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own instance of the first material (copied on first use).
    Material* GetMaterial();

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    /// World-space bounds used for culling.
    virtual Bounds WorldBounds() const = 0;
    /// Adds this renderer's draws for one camera (called for renderers that passed culling).
    virtual void Collect(RenderQueueBuilder& builder, const Camera& camera) = 0;

    /// Enabled renderers of active objects.
    static const std::vector<Renderer*>& ActiveRenderers();

    void OnEnable() override;
    void OnDisable() override;

    /// The renderer list moved this renderer (internal).
    void OnSlotMoved(int slot) { slot_ = slot; }

protected:
    Renderer() = default;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownMaterial_ = false;
    int sortingOrder_ = 0;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int slot_ = -1;
};

}  // namespace hitch::platform
