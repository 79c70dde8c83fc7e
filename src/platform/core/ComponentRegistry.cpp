/*
 * Keeps one table from type name to entry for the whole process and runs the functions stored
 * there. The Register templates build an entry and hand it to Add; Create and Read look it up
 * again by name and throw AssetError if it is unknown.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <typeindex>

#include "platform/core/TypeName.h"

namespace hitch::platform {

namespace {

struct Registered {
    ComponentRegistry::Entry entry;
    std::type_index type;
    std::string typeName;  // demangled, for messages
};

// A function-local static is built on first use, so registrations from static initialisers work in
// whatever order they run.
std::map<std::string, Registered>& Entries() {
    static std::map<std::string, Registered> entries;
    return entries;
}

}  // namespace

void ComponentRegistry::Add(Entry entry, const std::type_info& type) {
    auto& entries = Entries();
    auto it = entries.find(entry.typeName);
    if (it != entries.end() && it->second.type != std::type_index(type)) {
        throw std::logic_error("Component type name '" + entry.typeName + "' is already registered for " +
                               it->second.typeName + "; cannot register " + DemangledName(type));
    }
    // The key is copied out first because entry is moved from in the next call.
    std::string name = entry.typeName;
    entries.insert_or_assign(name, Registered{std::move(entry), std::type_index(type), DemangledName(type)});
}

bool ComponentRegistry::Has(const std::string& typeName) {
    return Entries().count(typeName) != 0;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& typeName) {
    auto it = Entries().find(typeName);
    // Map nodes do not move, so the pointer stays valid while other names are added.
    return it == Entries().end() ? nullptr : &it->second.entry;
}

Component* ComponentRegistry::Create(const std::string& typeName, GameObject& go, const std::string& path) {
    const Entry* e = Find(typeName);
    if (!e) throw AssetError("", path, "unknown component type '" + typeName + "'");
    return e->create(go);
}

void ComponentRegistry::Read(const std::string& typeName, Component& component, FieldReader& reader) {
    const Entry* e = Find(typeName);
    if (!e) throw AssetError(reader.File(), reader.Path(), "unknown component type '" + typeName + "'");
    // A type registered without a reader keeps the state Create gave it.
    if (e->read) e->read(component, reader);
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    for (auto& [name, r] : Entries()) names.push_back(name);
    return names;
}

}  // namespace hitch::platform
