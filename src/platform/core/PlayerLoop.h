#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hitch::platform {

/// Points of the frame where modules hook their work, in frame order. Script component
/// passes (FixedUpdate, Update, LateUpdate) run between them:
///   PollInput → DeliverEvents → time → per fixed step { scripts' FixedUpdate → PhysicsStep }
///   → UIInput → FrameworkUpdate → scripts' Update → AsyncResume → TweenUpdate
///   → scripts' LateUpdate → CameraBrain → Render → (destroyed objects released) → EndOfFrame
enum class LoopStage {
    PollInput,
    DeliverEvents,
    PhysicsStep,
    UIInput,
    FrameworkUpdate,
    AsyncResume,
    TweenUpdate,
    CameraBrain,
    Render,
    EndOfFrame,
    Count
};

/// Registry of module hooks per stage; hooks of one stage run in registration order.
/// An exception escaping a hook is logged and the frame goes on.
class PlayerLoop {
public:
    using Hook = std::function<void()>;
    /// For engine modules and framework services only, never game code
    /// (docs/per-frame-code.md). Returns an id for RemoveHook.
    static int AddHook(LoopStage stage, std::string name, Hook hook);
    static void RemoveHook(int id);
    static void Run(LoopStage stage);
    static bool HasHooks(LoopStage stage);
    /// Removes every hook (between test runs).
    static void Clear();
};

}  // namespace hitch::platform
