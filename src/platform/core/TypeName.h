#pragma once
#include <string>
#include <typeinfo>

namespace hitch::platform {

/// Demangled C++ name of a type, e.g. "hitch::GameDataSystem".
std::string DemangledName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

/// The class's own name, without its namespaces, e.g. "GameDataSystem".
template <class T>
const std::string& ClassName() {
    static const std::string name = [] {
        const std::string& full = TypeName<T>();
        const size_t colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }();
    return name;
}

}  // namespace hitch::platform
