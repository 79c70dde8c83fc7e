#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace hitch {

/// A free-list pool driven by callbacks, for short-lived visual objects. T is a pointer or
/// handle type. The object released last is reused first. Releasing an object that is not
/// handed out is not checked: callers release each spawned object exactly once.
template <class T>
class SimpleObjectPool {
public:
    SimpleObjectPool(std::function<T()> onInstantiate, std::function<void(T)> onGet = {},
                     std::function<void(T)> onRelease = {}, std::function<void(T)> onDispose = {})
        : onInstantiate(std::move(onInstantiate)),
          onGet(std::move(onGet)),
          onRelease(std::move(onRelease)),
          onDispose(std::move(onDispose)) {}

    T Spawn() {
        T o;
        if (!freeObjectList.empty()) {
            o = freeObjectList.back();
            freeObjectList.pop_back();
            obtainedObjectSet.push_back(o);
            if (onGet) onGet(o);
        } else {
            o = onInstantiate();
            if (onGet) onGet(o);
            obtainedObjectSet.push_back(o);
        }
        return o;
    }

    void Release(T o) {
        if (!o) return;
        if (onRelease) onRelease(o);
        auto it = std::find(obtainedObjectSet.begin(), obtainedObjectSet.end(), o);
        if (it != obtainedObjectSet.end()) obtainedObjectSet.erase(it);
        freeObjectList.push_back(o);
    }

    void ReleaseAllObtainedObjects() {
        for (T o : obtainedObjectSet) {
            if (onRelease) onRelease(o);
            freeObjectList.push_back(o);
        }
        obtainedObjectSet.clear();
    }

    void Dispose() {
        if (onDispose) {
            for (T o : freeObjectList) onDispose(o);
            for (T o : obtainedObjectSet) onDispose(o);
        }
        freeObjectList.clear();
        obtainedObjectSet.clear();
    }

    int FreeCount() const { return static_cast<int>(freeObjectList.size()); }
    int ObtainedCount() const { return static_cast<int>(obtainedObjectSet.size()); }

private:
    std::vector<T> freeObjectList;
    std::vector<T> obtainedObjectSet;  // in hand-out order, so reuse order is deterministic
    std::function<T()> onInstantiate;
    std::function<void(T)> onGet;
    std::function<void(T)> onRelease;
    std::function<void(T)> onDispose;
};

}  // namespace hitch
