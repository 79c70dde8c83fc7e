/*
 * Checks the life cycle of procedures and the order in which framework services update. Steps and
 * test services append words to one shared trace, and the tests compare it with the exact sequence
 * expected. Frames are driven either by a headless app or by calling FrameworkServices::Update
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/Log.h"
#include "platform/framework/ProcedureMachine.h"

namespace procedure_machine_test {

using namespace hitch::platform;

namespace {

// Shared by the tests in this file, so SetUp empties it first; otherwise the exact comparisons
// would see entries from an earlier test.
std::vector<std::string> trace;

// The number makes each step a type of its own, which matters because the machine finds and
// changes procedures by type.
template <int N>
struct Step : ProcedureBase {
    void OnInit(ProcedureMachine&) override { trace.push_back("init" + std::to_string(N)); }
    void OnEnter(ProcedureMachine&) override { trace.push_back("enter" + std::to_string(N)); }
    void OnUpdate(ProcedureMachine& owner, float, float) override {
        trace.push_back("update" + std::to_string(N));
        // Just Step<0> asks for a change, and it does so from inside its own update, so the
        // machine must cope with being changed while it is updating.
        if constexpr (N == 0) owner.ChangeProcedure<Step<1>>();
    }
    void OnLeave(ProcedureMachine&, bool shutdown) override {
        // The flag separates an ordinary change from the end of the machine, so the trace shows
        // "leave0" but "shutdown1".
        trace.push_back((shutdown ? "shutdown" : "leave") + std::to_string(N));
    }
};

class ProcedureMachineTest : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    void TearDown() override { FrameworkServices::Shutdown(); }
};

}  // namespace

TEST_F(ProcedureMachineTest, EntersTheEntranceAndChangesFromItsUpdate) {
    test::HeadlessApp app;
    auto* machine = FrameworkServices::Get<ProcedureMachine>();
    std::vector<std::unique_ptr<ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<Step<0>>());
    procedures.push_back(std::make_unique<Step<1>>());
    machine->Initialize(std::move(procedures));
    // A second initialisation is refused even with an empty list.
    EXPECT_THROW(machine->Initialize({}), std::logic_error);
    machine->StartProcedure<Step<0>>();
    EXPECT_NE(machine->GetProcedure<Step<1>>(), nullptr);
    // The first frame updates step 0, which hands over to step 1; the second frame updates step 1.
    app.Frames(2);
    EXPECT_EQ(machine->CurrentProcedure(), machine->GetProcedure<Step<1>>());
    // Shut down here rather than in TearDown, so that "shutdown1" is in the trace before it is
    // compared.
    FrameworkServices::Shutdown();
    EXPECT_EQ(trace, (std::vector<std::string>{"init0", "init1", "enter0", "update0", "leave0", "enter1",
                                               "update1", "shutdown1"}));
}

TEST_F(ProcedureMachineTest, ServicesUpdateInTheirOrderAndLogFollowsTheFramework) {
    struct Late : FrameworkService {
        int UpdateOrder() const override { return 50; }
        void Update(float, float) override { trace.push_back("late"); }
    };
    struct Early : FrameworkService {
        int UpdateOrder() const override { return 5; }
        void Update(float, float) override { trace.push_back("early"); }
    };
    std::vector<std::string> lines;
    auto previous = Debug::SetListener([&](LogLevel, std::string_view s) { lines.emplace_back(s); });
    Log::Info("before");
    // Created in the opposite order to their UpdateOrder, so "early" coming first proves that 5
    // runs before 50 whatever the order of creation.
    FrameworkServices::Get<Late>();
    FrameworkServices::Get<Early>();
    FrameworkServices::Update(0, 0);
    Log::Error("during");
    FrameworkServices::Shutdown();
    Log::Info("after");
    Debug::SetListener(previous);
    EXPECT_EQ(trace, (std::vector<std::string>{"early", "late"}));
    // One line each for before, during and after; the [Framework] prefix appears just while the
    // framework is running.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("before"), std::string::npos);
    EXPECT_EQ(lines[0].find("[Framework]"), std::string::npos);
    EXPECT_NE(lines[1].find("[Framework] during"), std::string::npos);
    EXPECT_EQ(lines[2].find("[Framework]"), std::string::npos);
}

}  // namespace procedure_machine_test
