#pragma once
#include "platform/core/TypeName.h"
#include "scene/SceneElement.h"
#include "util/GameLogicException.h"

namespace hitch {

/// A scene element of which a scene holds exactly one, reachable as `Current` while it lives.
template <class T>
class UniqueSceneElement : public SceneElement {
public:
    static T* Current() { return current; }

    void Awake() override {
        SceneElement::Awake();
        if (current) throw GameLogicException("SceneElement 是UniqueSceneElement，一个场景中只能存在一个");
        T* typed = dynamic_cast<T*>(this);
        if (!typed)
            throw GameLogicException(platform::DemangledName(typeid(*this)) +
                                     "设置的泛型不匹配。 泛型类型： " + platform::TypeName<T>());
        current = typed;
    }
    void OnDestroy() override {
        // Cleared first so that a refused second element never clears the first.
        struct Clear {
            UniqueSceneElement* self;
            ~Clear() {
                if (static_cast<UniqueSceneElement*>(current) == self) current = nullptr;
            }
        } clear{this};
        SceneElement::OnDestroy();
    }

private:
    static inline T* current = nullptr;
};

}  // namespace hitch
