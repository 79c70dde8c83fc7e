/*
 * Tests the procedure graph: the runner holds one running node, and ExitProcedure(port) finds a
 * factory by the node's class and id, which builds the successor for that port. One test walks the
 * default map through its factories alone; others swap in small nodes to reach the awkward cases,
 * such as leaving from inside OnEnter or a task that outlives its node's turn. The flow map is
 * static and outlives a test, so a test that changes an entry must put it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/EvaluationFailNode.h"
#include "flow/EvaluationWinNode.h"
#include "flow/GameProcedure.h"
#include "flow/GameStartUpInitNode.h"
#include "flow/InGameNode.h"
#include "flow/LoadLevelBaseNode.h"
#include "flow/ProcedureFlowMap.h"
#include "flow/UnloadLevelNode.h"
#include "flow/WaitGameStartNode.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "util/GameLogicException.h"

namespace game_procedure_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class GameProcedureTest : public ::testing::Test {
protected:
    // The app is a member, so it is already constructed when SetUp creates the object that carries
    // the runner.
    void SetUp() override { runner = GameObject::Create("GameProcedure")->AddComponent<GameProcedure>(); }
    template <class T>
    T* Running() {
        // Null both when nothing runs and when the running node is of another class, so a non-null
        // result proves the class too.
        return dynamic_cast<T*>(GameProcedure::RunningNode());
    }
    platform::test::HeadlessApp app;
    GameProcedure* runner = nullptr;
};

// A node with no flow-map entry, and one that leaves from inside its own OnEnter.
struct Unmapped final : ProcedureNodeBase {
    // Serves in two roles: a node that cannot leave, and a successor that does nothing once
    // entered.
    Unmapped() : ProcedureNodeBase(42) {}
};

}  // namespace

TEST_F(GameProcedureTest, StartingEntersGameStartUpInitNodeWithId0) {
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
    runner->StartProcedure();
    ASSERT_NE(Running<GameStartUpInitNode>(), nullptr);
    EXPECT_EQ(GameProcedure::RunningNode()->ID(), 0);
}

TEST_F(GameProcedureTest, TheFlowMapWiresTheLoop) {
    // The port is the exit taken from the current node; the id and type describe the node it must
    // lead to. Keeping a reference to the type_info is fine, because such objects live as long as
    // the program.
    struct Step {
        int port;
        int expectedId;
        const std::type_info& expectedType;
    };
    // Two rounds from the entrance node: ids 0, 1, 2, 3, 6, 5, 1 through the fail exit (port 1 of
    // InGameNode), then 2, 3, 4, 5, 1 through the win exit (port 0). Both evaluation nodes lead to
    // the same unload node and from there back to loading.
    const Step steps[] = {
        {0, 1, typeid(LoadLevelBaseNode)}, {0, 2, typeid(WaitGameStartNode)},
        {0, 3, typeid(InGameNode)},        {1, 6, typeid(EvaluationFailNode)},
        {0, 5, typeid(UnloadLevelNode)},   {0, 1, typeid(LoadLevelBaseNode)},
        {0, 2, typeid(WaitGameStartNode)}, {0, 3, typeid(InGameNode)},
        {0, 4, typeid(EvaluationWinNode)}, {0, 5, typeid(UnloadLevelNode)},
        {0, 1, typeid(LoadLevelBaseNode)},
    };
    // The factories alone: entering the real nodes would start their work.
    std::shared_ptr<ProcedureNodeBase> node = ProcedureFlowMap::GetEntranceNode();
    // Holding the earlier load node keeps its address in use, so a new instance cannot land on the
    // same address and look like the old one.
    std::shared_ptr<ProcedureNodeBase> previousLoad;
    for (const Step& s : steps) {
        // typeid of the dereferenced pointer gives the node's real class, which is half of the
        // key; the base class would find no entry.
        const ProcedureFlowMap::Factory* factory = ProcedureFlowMap::Find(typeid(*node), node->ID());
        ASSERT_NE(factory, nullptr);
        node = (*factory)(s.port);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(typeid(*node), s.expectedType);
        EXPECT_EQ(node->ID(), s.expectedId);
        if (s.expectedId == 1) {
            EXPECT_NE(node, previousLoad);  // a fresh instance on every visit
            previousLoad = node;
        }
    }
}

TEST_F(GameProcedureTest, AnUnconnectedPortFailsAndTheNodeStaysRunning) {
    runner->StartProcedure();
    GameProcedure::RunningNode()->ExitProcedure(0, nullptr);  // LoadLevelBaseNode
    ProcedureNodeBase* node = GameProcedure::RunningNode();
    // The exception has to come before the runner changes its node, so the pointer taken above
    // must still be the running one afterwards. FAIL() returns from the test, which covers the
    // case where nothing is thrown.
    try {
        node->ExitProcedure(2, nullptr);
        FAIL();
    } catch (const GameLogicException& e) {
        EXPECT_EQ(std::string(e.what()), "流程hitch::LoadLevelBaseNode的2号流程切换口,没有连接任何流程");
    }
    EXPECT_EQ(GameProcedure::RunningNode(), node);
}

TEST_F(GameProcedureTest, ANodeWithoutAnEntryCannotLeave) {
    runner->StartProcedure();
    ProcedureNodeBase* node = GameProcedure::RunningNode();
    auto stray = std::make_shared<Unmapped>();
    // Unlike an unconnected port on a mapped node, a missing entry does not throw: the call
    // returns and the running node is left alone.
    stray->ExitProcedure(0, nullptr);
    EXPECT_EQ(GameProcedure::RunningNode(), node);
}

TEST_F(GameProcedureTest, NodeAttributesAndPorts) {
    EXPECT_EQ(GameStartUpInitNode::GraphNode().nodeName, "游戏启动初始化");
    EXPECT_EQ(WaitGameStartNode::GraphNode().nodeMenuPath, "等待点击开始游戏");
    EXPECT_EQ(WaitGameStartNode::GraphNode().nodeDescription, "");
    ASSERT_EQ(InGameNode::FlowOutPorts().size(), 2u);
    // The three escaped bytes are the UTF-8 form of the full-width comma. The last escape ends
    // before 成 because that is not a hex digit.
    EXPECT_EQ(InGameNode::FlowOutPorts()[0].portName, "抵达终点\xEF\xBC\x8C成功结算");  // U+FF0C
    EXPECT_EQ(InGameNode::FlowOutPorts()[1].portId, 1);
    EXPECT_EQ(InGameNode::FlowOutPorts()[1].portName, "撞击过多，失败结算");
    EXPECT_EQ(UnloadLevelNode::FlowOutPorts()[0].portName, "卸载完成");
    // One entry for each id from 0 to 6. An entry left behind by another test in the same process
    // would also show up here.
    EXPECT_EQ(ProcedureFlowMap::FlowMap().size(), 7u);
}

TEST_F(GameProcedureTest, FlowMapKeysCompareByClassAndId) {
    FlowMapKeyComparer cmp;
    FlowMapKey a{typeid(InGameNode), 3}, b{typeid(InGameNode), 3}, c{typeid(InGameNode), 4},
        d{typeid(UnloadLevelNode), 3};
    EXPECT_TRUE(cmp(a, b));
    EXPECT_FALSE(cmp(a, c));
    EXPECT_FALSE(cmp(a, d));
    // The expected hash is built in 32 bits: the type hash is cut to its low half, multiplied with
    // unsigned wrap-around and XORed with the id, 3. Going through int32_t sign-extends it, so
    // with a 64-bit size_t 0x80000000 becomes 0xFFFFFFFF80000000.
    const uint32_t h = static_cast<uint32_t>(std::type_index(typeid(InGameNode)).hash_code());
    EXPECT_EQ(cmp(a), static_cast<size_t>(static_cast<int32_t>((h * 397u) ^ 3u)));
}

namespace {

// Leaves through port 0 from inside its own OnEnter, as a node does when its work completes
// at once.
struct SelfLeaving final : ProcedureNodeBase {
    static constexpr int NodeId = 50;
    explicit SelfLeaving(std::vector<std::string>* trace) : ProcedureNodeBase(NodeId), trace(trace) {}
    // ExitProcedure calls OnExit before it returns, which is why "exit" lands between the two
    // entries written here.
    void OnEnter(NodeTransitionParameter*) override {
        trace->push_back("enter");
        ExitProcedure(0, nullptr);
        trace->push_back("after exit");  // still alive: the runner holds it while entering
    }
    void OnExit() override { trace->push_back("exit"); }
    std::vector<std::string>* trace;
};

}  // namespace

TEST_F(GameProcedureTest, ANodeLeavingInsideItsOwnOnEnterLeavesTheRunnerOnTheSuccessor) {
    std::vector<std::string> trace;
    const FlowMapKey entrance{typeid(GameStartUpInitNode), 0};
    const FlowMapKey self{typeid(SelfLeaving), SelfLeaving::NodeId};
    // Copied by value, because SetFactory replaces the entry that Find points to and the original
    // is needed again below.
    ProcedureFlowMap::Factory original = *ProcedureFlowMap::Find(entrance.type, entrance.id);
    ProcedureFlowMap::SetFactory(entrance, [&trace](int) { return std::make_shared<SelfLeaving>(&trace); });
    ProcedureFlowMap::SetFactory(self, [](int) { return std::make_shared<LoadLevelBaseNode>(1); });
    runner->StartProcedure();
    // Leaving the entrance node enters SelfLeaving, which leaves again before this call returns.
    // When the outer exit unwinds it must not put SelfLeaving back over the inner successor,
    // LoadLevelBaseNode.
    GameProcedure::RunningNode()->ExitProcedure(0, nullptr);
    // The map is restored before the checks, since a failing ASSERT returns from the test and
    // would leave the changed entries to later tests.
    ProcedureFlowMap::SetFactory(entrance, original);
    ProcedureFlowMap::RemoveFactory(self);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter", "exit", "after exit"}));
    ASSERT_NE(Running<LoadLevelBaseNode>(), nullptr);
    EXPECT_EQ(GameProcedure::RunningNode()->ID(), 1);
}

namespace {

// A node whose task holds it: the graph moves on, the task still finds its node.
struct Working final : ProcedureNodeBase {
    static constexpr int NodeId = 60;
    explicit Working(int* finished) : ProcedureNodeBase(NodeId), finished(finished) {}
    // The coroutine is static and takes the shared pointer by value, so its frame owns a reference
    // to the node for as long as it is suspended. A member coroutine would hold just a raw this
    // pointer.
    void OnEnter(NodeTransitionParameter*) override { Work(SharedThis<Working>()).Forget(); }
    static platform::Task<void> Work(std::shared_ptr<Working> self) {
        co_await platform::NextFrame();
        *self->finished = self->ID();  // the node is still alive here
    }
    int* finished;
};

}  // namespace

TEST_F(GameProcedureTest, ANodesRunningTaskKeepsItAliveAfterTheGraphMovesOn) {
    int finished = 0;
    const FlowMapKey entrance{typeid(GameStartUpInitNode), 0};
    ProcedureFlowMap::Factory original = *ProcedureFlowMap::Find(entrance.type, entrance.id);
    ProcedureFlowMap::SetFactory(entrance, [&finished](int) { return std::make_shared<Working>(&finished); });
    ProcedureFlowMap::SetFactory({typeid(Working), Working::NodeId},
                                 [](int) { return std::make_shared<Unmapped>(); });  // does no work
    runner->StartProcedure();
    GameProcedure::RunningNode()->ExitProcedure(0, nullptr);  // enters Working
    // A weak pointer watches the node without adding an owner, so what it reports depends on the
    // task and the runner alone.
    std::weak_ptr<ProcedureNodeBase> working = GameProcedure::RunningNode()->shared_from_this();
    GameProcedure::RunningNode()->ExitProcedure(0, nullptr);  // leaves it at once
    ProcedureFlowMap::SetFactory(entrance, original);
    ProcedureFlowMap::RemoveFactory({typeid(Working), Working::NodeId});
    EXPECT_FALSE(working.expired());  // its task holds it
    // The task resumes, writes 60 through the pointer and ends, which drops the last reference.
    // The frames must run inside the test because that pointer refers to a local variable.
    app.Frames(2);
    EXPECT_EQ(finished, Working::NodeId);
    EXPECT_TRUE(working.expired());
}

}  // namespace game_procedure_test
