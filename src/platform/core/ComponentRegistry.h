#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/core/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"

namespace hitch::platform {

/// Maps type names used in asset files to factories that add a component and read its fields.
/// Objects are made in two phases (create everything, then read fields) so that fields may
/// refer to other objects of the same file by local id.
class ComponentRegistry {
public:
    using CreateFn = std::function<Component*(GameObject&)>;
    using ReadFn = std::function<void(Component&, FieldReader&)>;

    struct Entry {
        std::string typeName;
        CreateFn create;
        ReadFn read;
    };

    /// The way a component class is registered: under its own class name (what asset files
    /// call it), read by its static `Read(T&, FieldReader&)` when it declares one.
    template <class T>
    static void Register() {
        if constexpr (requires { &T::Read; }) {
            static_assert(std::is_same_v<decltype(&T::Read), void (*)(T&, FieldReader&)>,
                          "a component's reader is `static void Read(T&, FieldReader&)` on the class itself");
            Register<T>(ClassName<T>(), &T::Read);
        } else {
            Register<T>(ClassName<T>(), nullptr);
        }
    }

    /// Registers T under typeName with a field reader `read(T&, FieldReader&)` (may be null);
    /// for test doubles that stand in for a class of another name.
    /// Registering a name twice replaces the entry only when it is for the same type.
    template <class T>
    static void Register(const std::string& typeName, void (*read)(T&, FieldReader&) = nullptr) {
        Entry e;
        e.typeName = typeName;
        e.create = [](GameObject& go) -> Component* {
            if constexpr (std::is_base_of_v<Transform, T>) {
                return go.GetTransform();  // the transform exists with the object
            } else {
                return go.AddComponent<T>();
            }
        };
        if (read) e.read = [read](Component& c, FieldReader& r) { read(static_cast<T&>(c), r); };
        Add(std::move(e), typeid(T));
    }

    static bool Has(const std::string& typeName);
    static const Entry* Find(const std::string& typeName);
    /// Adds a component of the named type. Throws AssetError naming `path` for unknown types.
    static Component* Create(const std::string& typeName, GameObject& go, const std::string& path);
    /// Reads the fields of a component made by Create.
    static void Read(const std::string& typeName, Component& component, FieldReader& reader);
    static std::vector<std::string> TypeNames();

private:
    static void Add(Entry entry, const std::type_info& type);
};

}  // namespace hitch::platform
