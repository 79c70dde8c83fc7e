#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SmallList.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hitch::platform {

class Camera;
class RenderQueueBuilder;

enum class ShadowCastingMode { Off, On };

/// What a renderer whose draws do not depend on the camera draws: taken once, shared by every
/// camera and pass of a frame, and kept from frame to frame while nothing it came from changes.
struct PreparedDraws {
    struct Draw {
        Mesh* mesh = nullptr;
        Material* material = nullptr;
        int subMesh = 0;
        // Read from the mesh and the material when taken, so that passes need not visit them.
        int meshId = 0;
        uint32_t batchKey = 0;
        int queue = 0;
        bool castsShadows = true;
        uint32_t firstIndex = 0, indexCount = 0;
        MeshTopology topology = MeshTopology::Triangles;
    };
    Bounds bounds;  ///< world space
    Matrix4x4 model;
    /// False while the draws follow something no epoch covers (a mesh rewritten every frame):
    /// a list kept between frames then asks again every frame instead of at pose changes only.
    bool steady = true;
    unsigned layerBit = 0;     ///< the object's layer as a culling-mask bit
    SmallList<Draw, 2> draws;  ///< most renderers draw one or two sub-meshes: no visit to the heap
};

/// Base of components that draw: materials (one per sub-mesh), visibility, sorting and
/// shadows. `material` gives the renderer its own copy of the first shared material.
class Renderer : public Component {
public:
    ~Renderer() override;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
        MaterialsReplaced();
    }
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own instance of the first material (copied on first use).
    Material* GetMaterial();

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode);
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive);

    /// World-space bounds used for culling.
    virtual Bounds WorldBounds() const = 0;
    /// Adds this renderer's draws for one camera (called for renderers that passed culling).
    virtual void Collect(RenderQueueBuilder& builder, const Camera& camera) = 0;
    /// This frame's draws when they are the same for every camera (then the pipeline uses them
    /// instead of Collect and WorldBounds); null for renderers that build theirs per camera.
    virtual const PreparedDraws* Prepare() const { return nullptr; }

    /// Enabled renderers of active objects.
    static const std::vector<Renderer*>& ActiveRenderers();
    /// Changes whenever a renderer joins or leaves ActiveRenderers, has its materials replaced,
    /// its shadow casting or receiving switched or its sorting order changed: a list of renderers kept
    /// between frames compares one number instead of visiting every renderer.
    static uint64_t ListEpoch();

    void OnEnable() override;
    void OnDisable() override;

    /// The renderer list moved this renderer (internal).
    void OnSlotMoved(int slot) { slot_ = slot; }

protected:
    Renderer() = default;
    /// Changes whenever the materials are replaced.
    uint32_t MaterialsVersion() const { return materialsVersion_; }

private:
    void MaterialsReplaced();

    std::vector<std::shared_ptr<Material>> materials_;
    bool ownMaterial_ = false;
    int sortingOrder_ = 0;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int slot_ = -1;
    uint32_t materialsVersion_ = 0;
};

}  // namespace hitch::platform
