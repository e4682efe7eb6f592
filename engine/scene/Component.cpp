/*
 * Answers a component's name, tag and transform queries through its game object, and hands its
 * enabled flag and routines to the world. SetEnabled and the two stop methods accept that no world
 * is current. StartRoutine instead calls World::Current, after it has checked that the behaviour
 * is alive and its object active.
 */
#include "engine/scene/Component.h"

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const
{
    return m_gameObject != nullptr ? m_gameObject->transform() : nullptr;
}

RectTransform* Component::rectTransform() const
{
    // Null both without a game object and when the object has a plain Transform.
    return dynamic_cast<RectTransform*>(transform());
}

const std::string& Component::name() const
{
    // The name is returned by reference, so the fallback has to be static to outlive the call.
    static const std::string none;
    return m_gameObject != nullptr ? m_gameObject->name() : none;
}

void Component::SetName(std::string name)
{
    if (m_gameObject == nullptr)
        throw InvalidOperationException("SetName: the component has no game object to name");
    m_gameObject->SetName(std::move(name));
}

const std::string& Component::tag() const
{
    // Unlike name(), the tag methods have no fallback: the component must already belong to a game
    // object.
    return m_gameObject->tag();
}

void Component::SetTag(std::string tag)
{
    m_gameObject->SetTag(std::move(tag));
}

bool Component::CompareTag(std::string_view tag) const
{
    return m_gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled)
{
    // Without a current world the flag is simply stored.
    if (World* world = World::TryCurrent())
        world->SetEnabled(*this, enabled);
    else
        m_enabled = enabled;
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && m_gameObject != nullptr && m_gameObject->activeInHierarchy() && IsAlive();
}

void Component::VisitFields(FieldVisitor&) {}

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled)
{
    Component::SetEnabled(enabled);
}

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    // The enabled flag is not tested: a disabled behaviour on an active object can still start
    // routines.
    if (!IsAlive() || gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Routine couldn't be started because the game object '" +
                        (gameObject() != nullptr ? gameObject()->name() : std::string("?")) +
                        "' is inactive!");
        return {};
    }
    return World::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle)
{
    if (World* world = World::TryCurrent()) world->routines().Stop(handle);
}

void Behaviour::StopAllRoutines()
{
    if (World* world = World::TryCurrent()) world->routines().StopAll(this);
}

} // namespace engine
