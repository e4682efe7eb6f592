/*
 * Keeps one chain of handlers per event id in a shared static table. The functions here serve
 * handlers without arguments and the look-ups and error reports that the typed templates share.
 * Adding creates the chain on first use, and removing drops it when it becomes empty.
 */
#include "game/core/Hermes.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Vexmoor {

namespace {
// The enumerator's name, or its number when it has none.
std::string EventName(HermesEvent eventId)
{
    std::string_view name = engine::EnumName(eventId);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(eventId)) : std::string(name);
}
} // namespace

void Hermes::Init()
{
    s_eventTable.clear();
}

int Hermes::Count()
{
    return static_cast<int>(s_eventTable.size());
}

engine::EventToken Hermes::AddListener(HermesEvent eventId, Callback<> handler)
{
    // Tested before ChainFor, which creates a missing entry: an empty handler would otherwise
    // leave an empty chain that fixes the id's shape.
    if (!handler) return {};
    return ChainFor<NoArgumentChain>(eventId).event.Add(std::move(handler));
}

void Hermes::RemoveListener(HermesEvent eventId, engine::EventToken token)
{
    // False means only that the id has no entry; a chain of another shape gives true and is left
    // unchanged, without a log.
    if (!RemoveFrom<NoArgumentChain>(eventId, [&](auto& chain) { chain.event.Remove(token); }))
        LogNotAssigned(eventId);
}

void Hermes::Broadcast(HermesEvent eventId)
{
    // The entry is held for the raise, so handlers may remove themselves (or empty the table).
    std::shared_ptr<ChainBase> entry = Find(eventId);
    // The cast gives null both for a missing entry and for a chain of another shape.
    if (auto* chain = dynamic_cast<NoArgumentChain*>(entry.get())) chain->event.Invoke();
}

std::shared_ptr<Hermes::ChainBase> Hermes::Find(HermesEvent eventId)
{
    auto found = s_eventTable.find(eventId);
    return found != s_eventTable.end() ? found->second : nullptr;
}

void Hermes::ThrowShapeMismatch(HermesEvent eventId)
{
    throw engine::ArgumentException("Hermes: the handler's arguments differ from those of the listeners of " +
                                    EventName(eventId));
}

void Hermes::LogNotAssigned(HermesEvent eventId)
{
    engine::Debug::Log("Error Event not assigned : " + EventName(eventId));
}

void Hermes::LogLookupFailed(HermesEvent eventId)
{
    std::string name = EventName(eventId);
    // Built for its message text only; it is never thrown.
    engine::KeyNotFoundException error("The given key '" + name + "' was not present in the dictionary.");
    engine::Debug::LogError(std::string(error.what()) + " Evento: " + name);
}

} // namespace Vexmoor
