/*
 * Drives the application frame by frame on a simulated clock and checks what one frame does: how
 * many physics steps it runs, in which order stages and component callbacks come, how it survives
 * an exception, and how focus loss reaches input. Small probe components count or record their
 * callbacks, and the tests compare those records after a known number of frames. A seeded run is
 * also repeated to prove it deterministic, and the command line parser is tested on its own,
 * without an application.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace frame_loop_test {

using namespace hitch::platform;

namespace {

struct StepCounter : Component {
    int fixedSteps = 0;
    int updates = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }
};

// Throws on every update, so each frame should produce one logged error.
struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

}  // namespace

TEST(FrameLoopTest, FixedStepsFollowScaledTimeAndPauseBanksNothing) {
    AppConfig config;
    config.frameTime = 1.0 / 30.0;  // two physics steps per frame
    test::HeadlessApp app(config);
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    app.Frames(3);
    EXPECT_EQ(counter->fixedSteps, 6);
    EXPECT_EQ(counter->updates, 3);

    // Three frames of two steps made 6. Ten paused frames must add none, while the unscaled delta
    // keeps its full 1/30 s.
    Time::SetTimeScale(0);
    app.Frames(10);
    EXPECT_EQ(counter->fixedSteps, 6);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 30.0, 1e-6);

    Time::SetTimeScale(1);
    app.Frames(1);
    EXPECT_EQ(counter->fixedSteps, 8);  // the pause left nothing to catch up on
}

TEST(FrameLoopTest, HeadlessClockIsSimulatedAndClamped) {
    AppConfig config;
    config.frameTime = 0.5;  // longer than the clamp
    test::HeadlessApp app(config);
    app.Frames(4);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime, 1e-6);
    // Real time also advances by the clamped delta, so four frames give four times the maximum and
    // not 4 * 0.5 = 2 seconds.
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble(), 4 * Time::MaximumDeltaTime, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), Time::RealtimeSinceStartup(), 1e-5);
    EXPECT_EQ(Time::FrameCount(), 4);
}

TEST(FrameLoopTest, AnEscapedExceptionIsLoggedAndTheFrameGoesOn) {
    test::HeadlessApp app;
    std::vector<std::string> errors;
    // The listener captures a local vector by reference, so the previous one is put back before
    // that vector goes out of scope; the app, declared earlier, outlives it.
    auto previous = Debug::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    GameObject* go = GameObject::Create("Faulty");
    go->AddComponent<Thrower>();
    auto* counter = go->AddComponent<StepCounter>();
    app.Frames(2);
    Debug::SetListener(previous);
    // The counter sits after the thrower on the same object, so two updates show that the
    // exception cost neither the later component nor the next frame.
    EXPECT_EQ(counter->updates, 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Thrower.Update on 'Faulty': boom"), std::string::npos) << errors[0];
}

TEST(FrameLoopTest, HooksRunInFrameOrder) {
    test::HeadlessApp app;
    std::vector<std::string> order;
    struct Script : Component {
        std::vector<std::string>* order = nullptr;
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
    };
    GameObject::Create("S")->AddComponent<Script>()->order = &order;
    std::vector<int> ids;
    const std::pair<LoopStage, const char*> stages[] = {{LoopStage::DeliverEvents, "DeliverEvents"},
                                                        {LoopStage::PhysicsStep, "PhysicsStep"},
                                                        {LoopStage::UIInput, "UIInput"},
                                                        {LoopStage::FrameworkUpdate, "FrameworkUpdate"},
                                                        {LoopStage::AsyncResume, "AsyncResume"},
                                                        {LoopStage::TweenUpdate, "TweenUpdate"},
                                                        {LoopStage::CameraBrain, "CameraBrain"},
                                                        {LoopStage::Render, "Render"},
                                                        {LoopStage::EndOfFrame, "EndOfFrame"}};
    // n = name copies the pointer into the lambda, as C++17 does not let a lambda capture a
    // structured binding directly. The ids are kept because the hooks refer to the local order
    // vector and must be removed before it is gone.
    for (auto& [stage, name] : stages)
        ids.push_back(PlayerLoop::AddHook(stage, name, [&order, n = name] { order.push_back(n); }));
    app.Frames(1);
    for (int id : ids) PlayerLoop::RemoveHook(id);
    // Callbacks interleave with hooks: FixedUpdate precedes the physics step, Update falls between
    // FrameworkUpdate and AsyncResume, and LateUpdate between the tweens and the camera. At the
    // default frame time this first frame holds exactly one fixed step.
    EXPECT_EQ(order, (std::vector<std::string>{"DeliverEvents", "FixedUpdate", "PhysicsStep", "UIInput",
                                               "FrameworkUpdate", "Update", "AsyncResume", "TweenUpdate",
                                               "LateUpdate", "CameraBrain", "Render", "EndOfFrame"}));
}

TEST(FrameLoopTest, FocusLossReleasesHeldPointersAndReachesComponents) {
    test::HeadlessApp app;
    struct FocusProbe : Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
    };
    auto* probe = GameObject::Create("F")->AddComponent<FocusProbe>();
    Input::QueuePointer({PointerEventType::Down, 1, {100, 100}});
    app.Frames(1);
    ASSERT_EQ(Input::PointerCount(), 1);
    app.App().SetFocus(false);
    app.Frames(1);
    // The released pointer stays listed for one frame with phase Ended, so code that polls input
    // can see the release; the frame after that drops it.
    ASSERT_EQ(Input::PointerCount(), 1);
    EXPECT_EQ(Input::GetPointer(0).phase, PointerPhase::Ended);
    app.Frames(1);
    EXPECT_EQ(Input::PointerCount(), 0);
    // The braces make a list of one element, false: the probe heard of the loss exactly once.
    EXPECT_EQ(probe->seen, std::vector<bool>{false});
}

namespace {

// A tiny simulation whose result depends on the frame clock and the random source.
struct Wanderer : Component {
    Vector3 velocity;
    void FixedUpdate() override {
        // Draws two random numbers per step, so the path depends on the seed, on the number of
        // steps and on the order in which the wanderers run.
        velocity += Vector3(Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)) * Time::DeltaTime();
        GetTransform()->SetPosition(GetTransform()->Position() + velocity * Time::DeltaTime());
    }
};

// Builds a fresh application for each run so that the seed takes effect from the start. The
// positions are summed while that application is still alive, and the sum is returned by value.
Vector3 RunWanderers(uint64_t seed) {
    AppConfig config;
    config.seed = seed;
    test::HeadlessApp app(config);
    std::vector<Wanderer*> ws;
    for (int i = 0; i < 10; ++i) ws.push_back(GameObject::Create("W")->AddComponent<Wanderer>());
    app.Frames(300);
    Vector3 sum;
    for (auto* w : ws) sum += w->GetTransform()->Position();
    return sum;
}

}  // namespace

TEST(FrameLoopTest, SameSeedGivesTheSameRun) {
    const Vector3 a = RunWanderers(7), b = RunWanderers(7), c = RunWanderers(8);
    // Exact equality on purpose: a tolerance would hide small drift between two runs with the same
    // seed.
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.z, b.z);
    EXPECT_NE(a.x, c.x);
}

TEST(CommandLineTest, ModuleOptionsTakeAValueOnlyWhenOneFollows) {
    // "--autopilot" and "--console" are each followed by another option, so they stay without a
    // value, while "--screenshot" takes "a.png" and "--screenshot-frame" takes "3".
    const char* argv[] = {"hitch", "--autopilot", "--screenshot", "a.png", "--screenshot-frame",
                          "3",     "--console",   "--headless"};
    AppConfig c = ParseCommandLine(8, argv);
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.Flag("--autopilot"));
    EXPECT_FALSE(c.Option("--autopilot").has_value());
    EXPECT_EQ(c.Option("--screenshot"), "a.png");
    EXPECT_EQ(c.Options("--screenshot-frame"), std::vector<std::string>{"3"});
    EXPECT_TRUE(c.Flag("--console"));
    EXPECT_FALSE(c.Option("--console").has_value());
}

TEST(CommandLineTest, OptionsNoModuleAskedForAreRejected) {
    const char* argv[] = {"hitch", "--console", "--frame", "100"};
    AppConfig c = ParseCommandLine(4, argv);
    // The result is ignored because asking is what counts: it claims "--console" and leaves
    // "--frame" as the one option to reject. Asking for "--frame" further down claims that too.
    c.Flag("--console");
    try {
        c.RejectUnclaimedOptions();
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unknown option --frame");
    }
    c.Option("--frame");
    EXPECT_NO_THROW(c.RejectUnclaimedOptions());
}

TEST(CommandLineTest, BadValuesOfPlatformOptionsAreRejected) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // "-1" is still taken as the value of "--frames" and fails on its range, whereas the last row
    // has nothing after the option and gets a different message.
    const Case cases[] = {
        {{"--frames", "-1"}, "--frames expects a count of 0 or more"},
        {{"--data-dir", ""}, "--data-dir needs a path"},
        {{"--assets", ""}, "--assets needs a path"},
        {{"--input", ""}, "--input needs a path"},
        {{"--record", ""}, "--record needs a path"},
        {{"--frames"}, "--frames needs a value"},
    };
    for (const Case& c : cases) {
        // The parser expects the program name first, as in main, so it is put ahead of the case's
        // arguments.
        std::vector<const char*> argv = {"hitch"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        try {
            ParseCommandLine(static_cast<int>(argv.size()), argv.data());
            ADD_FAILURE() << c.message << ": no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Zero is the lowest count accepted, just above the rejected -1.
    const char* zero[] = {"hitch", "--frames", "0"};
    EXPECT_EQ(ParseCommandLine(3, zero).frames, 0);
}

}  // namespace frame_loop_test
