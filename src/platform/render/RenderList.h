#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/RenderQueueBuilder.h"

namespace hitch::platform {

class Renderer;
class Transform;
struct PreparedDraws;

/// The live renderers, in ActiveRenderers() order, with their bounds, layers and shadow
/// casting, kept from frame to frame: rebuilt only when a renderer, a material, a mesh or an
/// object's components change (one epoch each), and otherwise updated where a watched
/// transform reported a pose change, so that a renderer standing still costs nothing per frame.
class RenderList {
public:
    struct Entry {
        Renderer* renderer = nullptr;
        const PreparedDraws* prepared = nullptr;  ///< null: the renderer collects per camera
        unsigned layerBit = 0;
        bool castsShadows = false;
        /// Steady prepared draws are copied in here as ready records (first, count): a pass
        /// adds them without visiting the renderer. Otherwise (count 0) the pass asks prepared.
        uint32_t firstReady = 0, readyCount = 0;
    };

    RenderList();
    ~RenderList();
    RenderList(const RenderList&) = delete;
    RenderList& operator=(const RenderList&) = delete;

    /// Brings the list up to this frame's renderers and poses.
    void Gather();
    size_t Size() const { return entries_.size(); }
    const Entry& operator[](size_t i) const { return entries_[i]; }
    Bounds EntryBounds(size_t i) const;
    /// Ready records of entry i (see Entry), their casts flags and the model matrix they share.
    const RenderQueueBuilder::Record* Ready(size_t i) const { return ready_.data() + entries_[i].firstReady; }
    const uint8_t* ReadyCasts(size_t i) const { return readyCasts_.data() + entries_[i].firstReady; }
    const Matrix4x4& Model(size_t i) const { return models_[i]; }
    /// Changes whenever entry i is taken again (moved, rebuilt, or taken every frame): what a
    /// pass derives from an entry's pose keeps while it holds.
    uint64_t EntryVersion(size_t i) const { return versions_[i]; }
    /// Whether entry i was destroyed since the gathering (a render pass may destroy objects).
    bool Gone(size_t i) const;

    /// Indices, ascending, of the entries in a layer of mask whose bounds meet every plane
    /// (inward normals); only shadow casters when asked. Returns how many entries were in the
    /// mask (and cast shadows when asked), seen or not.
    size_t Visible(const Vector4 (&planes)[6], unsigned mask, bool castersOnly,
                   std::vector<uint32_t>& out) const;

    /// Full rebuilds so far (a test's and a profile's figure).
    uint64_t Rebuilds() const { return rebuilds_; }

private:
    void Rebuild();
    void Take(uint32_t i);
    void MakeReady(Entry& e);
    bool ListChanged() const;

    std::vector<Entry> entries_;
    // Bounds apart, padded to whole groups of four: the frustum test runs four entries at a time.
    std::vector<float> centreX_, centreY_, centreZ_, extentX_, extentY_, extentZ_;
    std::vector<unsigned> layerBits_;  ///< as the entries', 0 for the padding
    unsigned layers_ = 0;              ///< every layer an entry is or was in since the rebuild
    std::vector<uint8_t> casters_;     ///< 1 for a shadow caster, 0 for the padding
    std::vector<RenderQueueBuilder::Record> ready_;
    std::vector<uint8_t> readyCasts_;
    std::vector<Matrix4x4> models_;
    std::vector<uint64_t> versions_;
    uint64_t takes_ = 0;
    std::vector<int32_t> sameTransform_;  ///< the next entry on the same transform, or -1
    std::vector<uint32_t> unsteady_;      ///< entries taken again every frame
    mutable std::vector<uint8_t> visible_;
    uint32_t watchGeneration_ = 0;  ///< the transforms' watch generation this list's watches are in
    uint64_t listEpoch_ = 0, contentsEpoch_ = 0, shapesEpoch_ = 0, drawStateEpoch_ = 0;
    bool built_ = false;
    uint64_t rebuilds_ = 0;
};

}  // namespace hitch::platform
