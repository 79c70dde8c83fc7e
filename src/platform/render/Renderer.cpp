/*
 * Keeps the list of enabled renderers and an epoch that tells when anything derived from it is out
 * of date. Each renderer remembers its own slot, -1 meaning not listed. Joining, leaving, new
 * materials and changed sorting or shadow settings raise the epoch, so a reader can compare
 * numbers instead of scanning.
 */
#include "platform/render/Renderer.h"

namespace hitch::platform {

namespace {
uint64_t listEpoch = 0;

std::vector<Renderer*>& List() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

void Remove(Renderer* r, int& slot) {
    auto& list = List();
    if (slot < 0) return;
    ++listEpoch;
    // Swap-remove keeps removal O(1); draw order never depends on this list's order.
    Renderer* last = list.back();
    list[static_cast<size_t>(slot)] = last;
    list.pop_back();
    // With four renderers, removing slot 1 moves the one from slot 3 there, and it must learn its
    // new slot.
    if (last != r) last->OnSlotMoved(slot);
    slot = -1;
}
}  // namespace

Renderer::~Renderer() {
    Remove(this, slot_);
}

void Renderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(List().size());
    List().push_back(this);
    ++listEpoch;
}

void Renderer::OnDisable() {
    Remove(this, slot_);
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
    return List();
}

uint64_t Renderer::ListEpoch() {
    return listEpoch;
}

void Renderer::MaterialsReplaced() {
    ++materialsVersion_;
    ++listEpoch;
}

void Renderer::SetSortingOrder(int order) {
    // Setting the same value leaves the epoch alone, so kept lists stay valid.
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    ++listEpoch;
}

void Renderer::SetReceiveShadows(bool receive) {
    if (receive == receiveShadows_) return;
    receiveShadows_ = receive;
    ++listEpoch;
}

void Renderer::SetShadowCasting(ShadowCastingMode mode) {
    if (mode == shadowCasting_) return;
    shadowCasting_ = mode;
    ++listEpoch;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    ownMaterial_ = false;
    MaterialsReplaced();
}

// Copies a shared first material once, so changes through the returned pointer do not reach its
// other users; later calls return the same copy.
Material* Renderer::GetMaterial() {
    if (materials_.empty() || !materials_[0]) {
        SetSharedMaterial(std::make_shared<Material>());
        // Must follow SetSharedMaterial, which resets the flag to false.
        ownMaterial_ = true;
    } else if (!ownMaterial_) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        ownMaterial_ = true;
        MaterialsReplaced();
    }
    return materials_[0].get();
}

}  // namespace hitch::platform
