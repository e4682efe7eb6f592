#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/animation/AnimatorTypes.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class FieldVisitor;

// A script attached to a state of an animator controller. Each animator gets its own instance of
// every behaviour of its controller, made from the authored one (its fields copied).
// Enter runs when the state starts (at the start of a transition into it), Update on each later
// evaluation while the state plays (also during transitions), Exit when it stops (at the end of a
// transition out of it, or when Play jumps away).
class StateMachineBehaviour : public NamedObject
{
public:
    StateMachineBehaviour() = default;
    ~StateMachineBehaviour() override = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/)
    {
    }
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/)
    {
    }
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/)
    {
    }

    // The authored fields. Derived classes call their base first.
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}

    // The name the behaviour was registered (and authored) under.
    const std::string& typeName() const { return m_typeName; }

private:
    friend class StateMachineBehaviourRegistry;
    std::string m_typeName;
};

// Type names of state behaviours -> factories. Registering a name twice with the same type is
// harmless; with another type it throws InvalidOperationException.
class StateMachineBehaviourRegistry
{
public:
    using Factory = std::unique_ptr<StateMachineBehaviour> (*)();

    static StateMachineBehaviourRegistry& Global();

    template <class T> void Register(std::string_view name)
    {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        Add(name, typeid(T),
            []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); });
    }

    bool IsRegistered(std::string_view name) const;
    // A new behaviour of that type, or null when the name is not registered.
    std::unique_ptr<StateMachineBehaviour> Create(std::string_view name) const;

private:
    struct Entry
    {
        const std::type_info* type;
        Factory factory;
    };
    void Add(std::string_view name, const std::type_info& type, Factory factory);
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace engine
