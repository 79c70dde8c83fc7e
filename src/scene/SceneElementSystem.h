#pragma once
#include <functional>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "runtime/SystemBase.h"
#include "scene/SceneElement.h"
#include "scene/SceneElementInterfaces.h"
#include "util/GameLogicException.h"

namespace hitch {

/// The registry of scene elements: for each notification interface, the elements that
/// implement it in registration order. Destroyed elements are skipped at once and removed
/// at the system's next frame update.
class SceneElementSystem final : public SystemBase<SceneElementSystem> {
public:
    bool NeedUpdate() const override { return true; }

    /// Adds the element to the list of every notification interface it implements.
    void SubscribeElement(SceneElement* sceneElement);
    /// Marks the lists for cleaning at the next update.
    void UnSubscribeElement(SceneElement* sceneElement);
    void RemoveDestroyedElement();
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// Calls `action` on every live element listed under T, in order.
    template <class T>
    static void FilterElementByInterface(const std::function<void(T*)>& action);
    /// Fills `results` (cleared first) with the live elements listed under T.
    template <class T>
    static void FilterElementByInterfaceNonAlloc(std::vector<T*>& results);

    /// A notification interface elements are sorted under. The three of the scene loader are
    /// known from the start; other modules add theirs.
    template <class I>
    static void RegisterInterface() {
        static_assert(std::is_base_of_v<ISceneElementEventInterface, I>);
        for (auto& probe : Interfaces())
            if (probe.type == typeid(I)) return;
        Interfaces().push_back({typeid(I), [](SceneElement* e) { return dynamic_cast<I*>(e) != nullptr; }});
    }

    int ElementCount(std::type_index interfaceType) const;
    bool HaveElementNeedRemove() const { return haveElementNeedRemove_; }

private:
    friend class SystemBase<SceneElementSystem>;
    SceneElementSystem() = default;

    struct Probe {
        std::type_index type;
        std::function<bool(SceneElement*)> implements;
    };
    static std::vector<Probe>& Interfaces();
    const std::vector<platform::Ref<SceneElement>>* ListFor(std::type_index type) const;
    /// Calls `f` with each live element of `list` as a T; one that is not a T is a fault.
    template <class T, class F>
    static void ForEachAs(const std::vector<platform::Ref<SceneElement>>& list, F&& f);

    std::unordered_map<std::type_index, std::vector<platform::Ref<SceneElement>>> eventToElementMap_;
    bool haveElementNeedRemove_ = false;
};

template <class T>
void SceneElementSystem::FilterElementByInterface(const std::function<void(T*)>& action) {
    SceneElementSystem* system = Current();
    if (!system) return;
    const auto* list = system->ListFor(typeid(T));
    if (!list) return;
    // A copy: an action may register or destroy elements.
    const std::vector<platform::Ref<SceneElement>> entries = *list;
    ForEachAs<T>(entries, action);
}

template <class T>
void SceneElementSystem::FilterElementByInterfaceNonAlloc(std::vector<T*>& results) {
    results.clear();
    SceneElementSystem* system = Current();
    if (!system) return;
    const auto* list = system->ListFor(typeid(T));
    if (!list) return;
    ForEachAs<T>(*list, [&results](T* typed) { results.push_back(typed); });
}

template <class T, class F>
void SceneElementSystem::ForEachAs(const std::vector<platform::Ref<SceneElement>>& list, F&& f) {
    for (const auto& entry : list) {
        SceneElement* element = entry.Get();
        if (!element) continue;
        T* typed = dynamic_cast<T*>(element);
        if (!typed)
            throw GameLogicException("类型" + platform::DemangledName(typeid(*element)) + "没有继承自接口" +
                                     platform::TypeName<T>());
        f(typed);
    }
}

}  // namespace hitch
