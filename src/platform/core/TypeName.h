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

}  // namespace hitch::platform
