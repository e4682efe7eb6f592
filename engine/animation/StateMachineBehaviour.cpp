/*
 * Maps type names to factories, so that a behaviour can be created from the name alone.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include "engine/core/Exceptions.h"

namespace engine {

StateMachineBehaviourRegistry& StateMachineBehaviourRegistry::Global()
{
    // Built on the first call, so registration during static initialisation works in whatever
    // order the source files are initialised.
    static StateMachineBehaviourRegistry s_registry;
    return s_registry;
}

void StateMachineBehaviourRegistry::Add(std::string_view name, const std::type_info& type, Factory factory)
{
    if (name.empty()) throw ArgumentException("a state machine behaviour type needs a name");
    // An existing entry is left as it is, so the first factory stays. The types are compared by
    // value, since one type may have several type_info objects.
    auto [it, added] = m_entries.emplace(std::string(name), Entry{&type, factory});
    if (!added && *it->second.type != type)
        throw InvalidOperationException("state machine behaviour type name '" + std::string(name) +
                                        "' registered twice");
}

bool StateMachineBehaviourRegistry::IsRegistered(std::string_view name) const
{
    return m_entries.find(std::string(name)) != m_entries.end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviourRegistry::Create(std::string_view name) const
{
    auto found = m_entries.find(std::string(name));
    if (found == m_entries.end()) return nullptr;
    std::unique_ptr<StateMachineBehaviour> behaviour = found->second.factory();
    // Stamped here because a factory knows only the type, not the registered name.
    behaviour->m_typeName = found->first;
    return behaviour;
}

} // namespace engine
