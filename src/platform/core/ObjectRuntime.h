#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace hitch::platform {

class Component;
class GameObject;
class Object;

/// The object model's bookkeeping: which components take part in which pass, which wait
/// for Start, and which objects were destroyed this frame. Internal to the engine layer.
class ObjectRuntime {
public:
    static ObjectRuntime& Get();

    // Pass membership follows OnEnable / OnDisable.
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void DeliverFocus(bool focused);
    void DeliverQuit();

    void QueueDestroyed(Object* object);
    /// Runs OnDisable / OnDestroy of everything destroyed and releases it.
    void ProcessDestroyed();
    /// Destroys every object of every scene at once (shutdown and between tests), then
    /// reopens an empty start scene.
    void DestroyEverything();

    /// Calls fn, logging an escaped exception with "<type>.<callback> on '<object>'".
    static void Guard(Component* c, const char* callback, const std::function<void()>& fn);
    static void GuardCall(Component* c, const char* callback, void (Component::*method)());

    int EnabledComponentCount() const;

private:
    enum { kUpdate, kLate, kFixed, kPassCount };
    void RunPass(int pass, void (Component::*method)(), const char* name);
    void Compact(int pass);
    void CompactFocus();

    std::vector<Component*> passes_[kPassCount];
    bool passDirty_[kPassCount] = {};
    int iterating_[kPassCount] = {};
    std::vector<Component*> enabled_;  // every component between OnEnable and OnDisable
    bool enabledDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Object*> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;
};

}  // namespace hitch::platform
