/*
 * Turns compiler type names into readable ones through the C++ ABI's demangler, and shortens them
 * by trimming template arguments and scopes.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string_view>

namespace engine {

std::string DemangledName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type)
{
    std::string full = DemangledName(type);
    // Arguments are cut first, or the last "::" could lie inside them:
    // "engine::Ref<engine::Object>" becomes "engine::Ref", then "Ref".
    std::size_t templateStart = full.find('<');
    std::string head = templateStart == std::string::npos ? full : full.substr(0, templateStart);
    constexpr std::string_view SCOPE = "::";
    std::size_t lastScope = head.rfind(SCOPE);
    return lastScope == std::string::npos ? head : head.substr(lastScope + SCOPE.size());
}

} // namespace engine
