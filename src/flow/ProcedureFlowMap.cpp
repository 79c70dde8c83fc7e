/*
 * Wires the game's procedure nodes into a graph and hands out successors on demand. The graph runs
 * from start-up through loading, waiting and play to a win or fail result, then unloading, which
 * leads back to loading, so levels repeat. Lookups and edits share one map that lives as long as
 * the process, so a changed entry stays changed for later lookups.
 */
#include "flow/ProcedureFlowMap.h"

#include "flow/EvaluationFailNode.h"
#include "flow/EvaluationWinNode.h"
#include "flow/GameStartUpInitNode.h"
#include "flow/InGameNode.h"
#include "flow/LoadLevelBaseNode.h"
#include "flow/UnloadLevelNode.h"
#include "flow/WaitGameStartNode.h"

namespace hitch {

namespace {

template <class From>
FlowMapKey Key() {
    return {typeid(From), From::NodeId};
}

template <class To>
std::shared_ptr<ProcedureNodeBase> Make() {
    // The successor carries its class's own NodeId, the same id Key() files that class under, so
    // its own exit finds its entry.
    return std::make_shared<To>(To::NodeId);
}

ProcedureFlowMap::Map Build() {
    ProcedureFlowMap::Map map;
    map.emplace(Key<GameStartUpInitNode>(),
                [](int port) { return port == 0 ? Make<LoadLevelBaseNode>() : nullptr; });
    map.emplace(Key<LoadLevelBaseNode>(),
                [](int port) { return port == 0 ? Make<WaitGameStartNode>() : nullptr; });
    map.emplace(Key<WaitGameStartNode>(), [](int port) { return port == 0 ? Make<InGameNode>() : nullptr; });
    // The return type is spelled out because the branches return a shared_ptr and a bare nullptr,
    // which deduction can't unify.
    map.emplace(Key<InGameNode>(), [](int port) -> std::shared_ptr<ProcedureNodeBase> {
        if (port == 0) return Make<EvaluationWinNode>();   // reached the level-complete area
        if (port == 1) return Make<EvaluationFailNode>();  // crashed
        return nullptr;
    });
    map.emplace(Key<EvaluationWinNode>(),
                [](int port) { return port == 0 ? Make<UnloadLevelNode>() : nullptr; });
    map.emplace(Key<EvaluationFailNode>(),
                [](int port) { return port == 0 ? Make<UnloadLevelNode>() : nullptr; });
    map.emplace(Key<UnloadLevelNode>(),
                [](int port) { return port == 0 ? Make<LoadLevelBaseNode>() : nullptr; });
    return map;
}

}  // namespace

namespace {

ProcedureFlowMap::Map& MutableMap() {
    static ProcedureFlowMap::Map map = Build();
    return map;
}

}  // namespace

const ProcedureFlowMap::Map& ProcedureFlowMap::FlowMap() {
    return MutableMap();
}

void ProcedureFlowMap::SetFactory(const FlowMapKey& key, Factory factory) {
    MutableMap()[key] = std::move(factory);
}

void ProcedureFlowMap::RemoveFactory(const FlowMapKey& key) {
    MutableMap().erase(key);
}

// The pointer refers into the shared map: it survives additions, but is invalid once that key is
// removed.
const ProcedureFlowMap::Factory* ProcedureFlowMap::Find(std::type_index nodeType, int nodeId) {
    const Map& map = FlowMap();
    auto it = map.find(FlowMapKey{nodeType, nodeId});
    return it == map.end() ? nullptr : &it->second;
}

std::shared_ptr<ProcedureNodeBase> ProcedureFlowMap::GetEntranceNode() {
    return std::make_shared<GameStartUpInitNode>(0);
}

}  // namespace hitch
