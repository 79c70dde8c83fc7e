#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Key of the flow map: a node class and a node id.
struct FlowMapKey {
    std::type_index type;
    int id;
};

/// Keys are equal when class and id are; the hash is the class's hash × 397 XOR the id,
/// in 32-bit arithmetic.
struct FlowMapKeyComparer {
    bool operator()(const FlowMapKey& a, const FlowMapKey& b) const {
        return a.type == b.type && a.id == b.id;
    }
    size_t operator()(const FlowMapKey& k) const {
        const uint32_t classHash = static_cast<uint32_t>(k.type.hash_code());
        return static_cast<size_t>(static_cast<int32_t>((classHash * 397u) ^ static_cast<uint32_t>(k.id)));
    }
};

/// The wiring of the procedure graph: for each (node class, id), a factory that takes a
/// flow-out port and returns a new successor with its id set, or null for an unconnected
/// port.
class ProcedureFlowMap {
public:
    using Factory = std::function<std::shared_ptr<ProcedureNodeBase>(int flowOutPortId)>;
    using Map = std::unordered_map<FlowMapKey, Factory, FlowMapKeyComparer, FlowMapKeyComparer>;

    static const Map& FlowMap();
    /// Replaces or adds an entry (tests and tools; the game's wiring is built in).
    static void SetFactory(const FlowMapKey& key, Factory factory);
    static void RemoveFactory(const FlowMapKey& key);
    static const Factory* Find(std::type_index nodeType, int nodeId);
    /// A new GameStartUpInitNode with id 0.
    static std::shared_ptr<ProcedureNodeBase> GetEntranceNode();
};

}  // namespace hitch
