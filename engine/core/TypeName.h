#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable (demangled) name of a type, without namespaces kept out: "engine::Transform".
std::string DemangledName(const std::type_info& type);

// The demangled name without any namespace or template arguments: "Transform".
std::string ShortTypeName(const std::type_info& type);

} // namespace engine
