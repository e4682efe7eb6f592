#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

enum class HermesEvent : std::int32_t
{
    None = 0,
    GameStart = 1,
    GameOver = 2,
    OnSpawnSound = 3,
    CountdownFinish = 4,
    KillEnemy = 5,
    Count = 6,
};

// Handler shapes of the global event table: `Callback<>` takes nothing, `Callback<T>` one value.
template <class... T> using Callback = std::function<void(T...)>;
template <class T> using CallbackArray = std::function<void(const std::vector<T>&)>;

// The global table of events without a sender: a broadcast calls every handler of the event id at
// once, inside the call, in the order added. Each id holds handlers of one shape; a broadcast of
// another shape or argument type calls nobody. Handlers are identified by object and member
// function (or by the token a lambda subscription returns); the same handler may be added twice,
// and a removal takes out its last occurrence. Exceptions from handlers reach the broadcaster.
// Main thread only.
class Hermes
{
public:
    // Empties the table (run once, before the first scene's start hooks).
    static void Init();
    // The number of event ids that have handlers.
    static int Count();

    // Adding a handler whose shape differs from the id's current handlers throws ArgumentException.
    template <class C> static void AddListener(HermesEvent eventId, C* object, void (C::*method)())
    {
        ChainFor<Chain<>>(eventId).event.Add(object, method);
    }
    static engine::EventToken AddListener(HermesEvent eventId, Callback<> handler);
    template <class T, class C> static void AddListener(HermesEvent eventId, C* object, void (C::*method)(T))
    {
        ChainFor<Chain<T>>(eventId).event.Add(object, method);
    }
    template <class T> static engine::EventToken AddListener(HermesEvent eventId, Callback<T> handler)
    {
        return ChainFor<Chain<T>>(eventId).event.Add(std::move(handler));
    }
    template <class T, class C>
    static void AddListenerArray(HermesEvent eventId, C* object, void (C::*method)(const std::vector<T>&))
    {
        ChainFor<ArrayChain<T>>(eventId).event.Add(object, method);
    }
    template <class T>
    static engine::EventToken AddListenerArray(HermesEvent eventId, CallbackArray<T> handler)
    {
        return ChainFor<ArrayChain<T>>(eventId).event.Add(std::move(handler));
    }

    // Removes the handler's last occurrence; the id's entry goes with its last handler. For an id
    // without an entry: "Error Event not assigned : <event>" to the plain log.
    template <class C> static void RemoveListener(HermesEvent eventId, C* object, void (C::*method)())
    {
        if (!RemoveFrom<Chain<>>(eventId, [&](auto& event) { event.Remove(object, method); }))
            LogNotAssigned(eventId);
    }
    static void RemoveListener(HermesEvent eventId, engine::EventToken token);
    // The typed removals report an id without an entry to the error log, as a failed lookup.
    template <class T, class C>
    static void RemoveListener(HermesEvent eventId, C* object, void (C::*method)(T))
    {
        if (!RemoveFrom<Chain<T>>(eventId, [&](auto& event) { event.Remove(object, method); }))
            LogLookupFailed(eventId);
    }
    template <class T> static void RemoveListener(HermesEvent eventId, engine::EventToken token)
    {
        if (!RemoveFrom<Chain<T>>(eventId, [&](auto& event) { event.Remove(token); }))
            LogLookupFailed(eventId);
    }
    template <class T, class C>
    static void RemoveListenerArray(HermesEvent eventId, C* object, void (C::*method)(const std::vector<T>&))
    {
        if (!RemoveFrom<ArrayChain<T>>(eventId, [&](auto& event) { event.Remove(object, method); }))
            LogLookupFailed(eventId);
    }
    template <class T> static void RemoveListenerArray(HermesEvent eventId, engine::EventToken token)
    {
        if (!RemoveFrom<ArrayChain<T>>(eventId, [&](auto& event) { event.Remove(token); }))
            LogLookupFailed(eventId);
    }

    static void Broadcast(HermesEvent eventId);
    template <class T> static void Broadcast(HermesEvent eventId, T arg)
    {
        std::shared_ptr<ChainBase> entry = Find(eventId);
        if (auto* chain = dynamic_cast<Chain<T>*>(entry.get())) chain->event.Invoke(arg);
    }
    template <class T> static void BroadcastArray(HermesEvent eventId, const std::vector<T>& args)
    {
        std::shared_ptr<ChainBase> entry = Find(eventId);
        if (auto* chain = dynamic_cast<ArrayChain<T>*>(entry.get())) chain->event.Invoke(args);
    }

private:
    class ChainBase
    {
    public:
        virtual ~ChainBase() = default;
        virtual std::size_t Count() const = 0;
    };
    template <class... A> class Chain final : public ChainBase
    {
    public:
        std::size_t Count() const override { return event.Count(); }
        engine::Event<A...> event;
    };
    template <class T> class ArrayChain final : public ChainBase
    {
    public:
        std::size_t Count() const override { return event.Count(); }
        engine::Event<const std::vector<T>&> event;
    };

    template <class ChainT> static ChainT& ChainFor(HermesEvent eventId)
    {
        std::shared_ptr<ChainBase>& entry = s_eventTable[eventId];
        if (!entry) entry = std::make_shared<ChainT>();
        auto* chain = dynamic_cast<ChainT*>(entry.get());
        if (chain == nullptr) ThrowShapeMismatch(eventId);
        return *chain;
    }

    // False when the id has no entry. A handler of another shape is not in the chain: no change.
    template <class ChainT, class F> static bool RemoveFrom(HermesEvent eventId, F&& erase)
    {
        auto found = s_eventTable.find(eventId);
        if (found == s_eventTable.end()) return false;
        if (auto* chain = dynamic_cast<ChainT*>(found->second.get())) {
            erase(chain->event);
            if (chain->Count() == 0) s_eventTable.erase(found);
        }
        return true;
    }

    static std::shared_ptr<ChainBase> Find(HermesEvent eventId);
    [[noreturn]] static void ThrowShapeMismatch(HermesEvent eventId);
    static void LogNotAssigned(HermesEvent eventId);
    static void LogLookupFailed(HermesEvent eventId);

    static inline std::unordered_map<HermesEvent, std::shared_ptr<ChainBase>> s_eventTable;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::HermesEvent>
{
    static constexpr EnumEntry entries[] = {
        {"None", 0},      {"GameStart", 1}, {"GameOver", 2}, {"OnSpawnSound", 3}, {"CountdownFinish", 4},
        {"KillEnemy", 5}, {"Count", 6},
    };
};
