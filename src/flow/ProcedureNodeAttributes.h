#pragma once
#include <string>
#include <typeindex>

namespace hitch {

// Design-time descriptions of the procedure nodes for a node-graph editor. The running
// game does not read them; each node class exposes its own as static data.

/// Names a node class in the editor. The two flags are accepted and not kept.
struct ProcedureGraphNodeAttribute {
    ProcedureGraphNodeAttribute(std::string name, std::string menuPath, std::string description,
                                bool /*hasFlowIn*/, bool /*isEntranceNode*/)
        : nodeName(std::move(name)),
          nodeMenuPath(std::move(menuPath)),
          nodeDescription(std::move(description)) {}
    std::string nodeName;
    std::string nodeMenuPath;
    std::string nodeDescription;
};

/// One numbered flow-out port of a node.
struct NodeFlowOutPortAttribute {
    int portId;
    std::string portName;
    std::string description;
};

/// A data input port (no node of the game declares one).
struct NodeInputPortAttribute {
    int priority;
    std::string portName;
    std::string description;
};

/// A data output port (no node of the game declares one).
struct NodeOutputPortAttribute {
    int portId;
    std::type_index outputType;
    std::string portName;
    std::string description;
};

}  // namespace hitch
