/*
 * Keeps three tables keyed by name, for component types, asset factories and methods, and searches
 * them by name or, for components and assets, by type. The header's templates fill them and wrap
 * each method in an invoker that checks the target's class itself, so Invoke only walks the
 * entries of a name until one takes the call. The tables have no lock, so registering must not
 * overlap with lookups on another thread.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/core/Exceptions.h"

namespace engine {

TypeRegistry& TypeRegistry::Global()
{
    static TypeRegistry s_registry;
    return s_registry;
}

void TypeRegistry::AddComponent(std::string_view name, const ComponentType& type)
{
    // emplace leaves an existing entry alone, so a repeat changes nothing and only another
    // ComponentType address under the name throws.
    auto [it, added] = m_components.emplace(std::string(name), &type);
    if (!added && it->second != &type)
        throw InvalidOperationException("component type name '" + std::string(name) + "' registered twice");
}

void TypeRegistry::AddAsset(std::string_view name, const std::type_info& type, AssetFactory factory)
{
    auto [it, added] = m_assets.emplace(std::string(name), AssetEntry{&type, factory});
    if (!added && *it->second.type != type)
        throw InvalidOperationException("asset type name '" + std::string(name) + "' registered twice");
}

void TypeRegistry::AddMethodEntry(std::string_view name, const std::type_info& type, Invoker invoker,
                                  Accepts accepts)
{
    std::vector<MethodEntry>& entries = m_methods[std::string(name)];
    // One name can serve several classes, but each class holds it once: a second method of the
    // same class under that name is dropped, even with other parameters.
    for (const MethodEntry& entry : entries)
        if (*entry.type == type) return;
    entries.push_back(MethodEntry{&type, std::move(invoker), accepts});
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const
{
    auto found = m_components.find(name);
    return found != m_components.end() ? found->second : nullptr;
}

std::string TypeRegistry::ComponentName(const ComponentType& type) const
{
    for (const auto& [name, registered] : m_components)
        if (registered == &type) return name;
    return type.name;
}

TypeRegistry::AssetFactory TypeRegistry::FindAsset(std::string_view name) const
{
    auto found = m_assets.find(name);
    return found != m_assets.end() ? found->second.factory : nullptr;
}

std::string TypeRegistry::AssetName(const std::type_info& type) const
{
    for (const auto& [name, entry] : m_assets)
        if (*entry.type == type) return name;
    return {};
}

bool TypeRegistry::Invoke(Object& target, std::string_view method, const MethodArgument& argument) const
{
    auto found = m_methods.find(method);
    if (found == m_methods.end()) return false;
    // Registration order decides: a base class registered before a derived one also takes the
    // calls on derived objects.
    for (const MethodEntry& entry : found->second)
        if (entry.invoker(target, argument)) return true;
    return false;
}

bool TypeRegistry::HasMethod(const Object& target, std::string_view method) const
{
    auto found = m_methods.find(method);
    if (found == m_methods.end()) return false;
    for (const MethodEntry& entry : found->second)
        if (entry.accepts(target)) return true;
    return false;
}

} // namespace engine
