#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace hitch::platform {

/// Dense ids for component classes, so that a component lookup is an integer compare rather
/// than a `dynamic_cast` walk. A component's id is taken from its dynamic type when it is
/// attached; whether that type is (or derives from) a class T is asked of the compiler once
/// per pair of types and remembered. Lookups are made on the main thread, like the object model.
class ComponentType {
public:
    /// The id of a type, drawn on its first use (thread-safe).
    static int IdOf(const std::type_info& type);

    template <class T>
    static int Id() {
        static const int id = IdOf(typeid(T));
        return id;
    }

    /// `c` as a T when its dynamic type (id `typeId`) is or derives from T, else null.
    template <class T, class C>
    static T* Cast(C* c, int typeId) {
        if constexpr (std::is_same_v<T, C> || std::is_base_of_v<T, C>) {
            return c;
        } else if constexpr (!std::is_base_of_v<C, T>) {
            return dynamic_cast<T*>(c);  // an interface beside the component tree
        } else {
            if (typeId == Id<T>()) return static_cast<T*>(c);
            if constexpr (std::is_final_v<T>) {
                return nullptr;
            } else {
                // 0: not asked yet, 1: derives from T, 2: does not.
                static std::vector<uint8_t> answers;
                if (typeId < 0) return dynamic_cast<T*>(c);
                const auto slot = static_cast<std::size_t>(typeId);
                if (slot >= answers.size()) answers.resize(slot + 16, 0);
                if (answers[slot] == 0) answers[slot] = dynamic_cast<T*>(c) ? 1 : 2;
                return answers[slot] == 1 ? static_cast<T*>(c) : nullptr;
            }
        }
    }
};

}  // namespace hitch::platform
