#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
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
// once, inside the call, in the order added. Each id holds handlers of one shape: no argument, one
// value of a type T, or an array of T. A handler takes its value by value or by const reference,
// the same shape either way (`void OnNoise(SoundInfo)` and `void OnNoise(const SoundInfo&)` both hear
// `Broadcast(id, info)`); a broadcast of another shape or argument type calls nobody. Handlers are
// identified by object and member function (or by the token a lambda subscription returns); the same
// handler may be added twice, and a removal takes out its last occurrence. An empty handler (an empty
// function, a null object or member function) is ignored: it is not added and its token is empty.
// Exceptions from handlers reach the broadcaster. Main thread only.
class Hermes
{
    // The value type a handler's argument stands for: T without reference and const. A handler may
    // not take a non-const reference (a broadcast passes a value that is not its to change).
    template <class A> using ValueOf = std::remove_cvref_t<A>;
    template <class A>
    static constexpr bool TAKES_VALUE =
        !std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>;
    // True when the handler's argument A fits the explicitly named T (or no T was named); for the
    // array shape, when A is an array of T.
    template <class T, class A> struct Fits : std::is_same<ValueOf<T>, ValueOf<A>>
    {
    };
    template <class A> struct Fits<void, A> : std::true_type
    {
    };
    template <class T, class A> struct FitsArray : std::is_same<std::vector<ValueOf<T>>, ValueOf<A>>
    {
    };
    template <class A> struct FitsArray<void, A> : std::true_type
    {
    };
    template <class T, class A> static constexpr bool FITS = Fits<T, A>::value;
    template <class T, class A> static constexpr bool FITS_ARRAY = FitsArray<T, A>::value;

public:
    // Empties the table (run once, before the first scene's start hooks).
    static void Init();
    // The number of event ids that have handlers.
    static int Count();

    // Adding a handler whose shape differs from the id's current handlers throws ArgumentException.
    template <class C> static void AddListener(HermesEvent eventId, C* object, void (C::*method)())
    {
        if (object == nullptr || method == nullptr) return;
        ChainFor<NoArgumentChain>(eventId).event.Add(object, method);
    }
    static engine::EventToken AddListener(HermesEvent eventId, Callback<> handler);
    // T may be named (AddListener<SoundInfo>) or left to the member function's argument.
    template <class T = void, class C, class A>
    requires(FITS<T, A>) static void AddListener(HermesEvent eventId, C* object, void (C::*method)(A))
    {
        static_assert(TAKES_VALUE<A>, "a Hermes handler takes its argument by value or by const reference");
        if (object == nullptr || method == nullptr) return;
        ChainFor<ValueChain<ValueOf<A>, false>>(eventId).AddMember(object, method);
    }
    template <class T> static engine::EventToken AddListener(HermesEvent eventId, Callback<T> handler)
    {
        static_assert(TAKES_VALUE<T>, "a Hermes handler takes its argument by value or by const reference");
        if (!handler) return {};
        return ChainFor<ValueChain<ValueOf<T>, false>>(eventId).event.Add(std::move(handler));
    }
    template <class T = void, class C, class A>
    requires(FITS_ARRAY<T, A>) static void AddListenerArray(HermesEvent eventId, C* object,
                                                            void (C::*method)(A))
    {
        static_assert(TAKES_VALUE<A>, "a Hermes handler takes its argument by value or by const reference");
        if (object == nullptr || method == nullptr) return;
        ChainFor<ValueChain<ValueOf<A>, true>>(eventId).AddMember(object, method);
    }
    template <class T>
    static engine::EventToken AddListenerArray(HermesEvent eventId, CallbackArray<T> handler)
    {
        if (!handler) return {};
        return ChainFor<ValueChain<std::vector<ValueOf<T>>, true>>(eventId).event.Add(std::move(handler));
    }

    // Removes the handler's last occurrence; the id's entry goes with its last handler. For an id
    // without an entry: "Error Event not assigned : <event>" to the plain log.
    template <class C> static void RemoveListener(HermesEvent eventId, C* object, void (C::*method)())
    {
        if (!RemoveFrom<NoArgumentChain>(eventId, [&](auto& chain) { chain.event.Remove(object, method); }))
            LogNotAssigned(eventId);
    }
    static void RemoveListener(HermesEvent eventId, engine::EventToken token);
    // The typed removals report an id without an entry to the error log, as a failed lookup.
    template <class T = void, class C, class A>
    requires(FITS<T, A>) static void RemoveListener(HermesEvent eventId, C* object, void (C::*method)(A))
    {
        if (!RemoveFrom<ValueChain<ValueOf<A>, false>>(
                eventId, [&](auto& chain) { chain.RemoveMember(object, method); }))
            LogLookupFailed(eventId);
    }
    template <class T> static void RemoveListener(HermesEvent eventId, engine::EventToken token)
    {
        if (!RemoveFrom<ValueChain<ValueOf<T>, false>>(eventId,
                                                       [&](auto& chain) { chain.event.Remove(token); }))
            LogLookupFailed(eventId);
    }
    template <class T = void, class C, class A>
    requires(FITS_ARRAY<T, A>) static void RemoveListenerArray(HermesEvent eventId, C* object,
                                                               void (C::*method)(A))
    {
        if (!RemoveFrom<ValueChain<ValueOf<A>, true>>(
                eventId, [&](auto& chain) { chain.RemoveMember(object, method); }))
            LogLookupFailed(eventId);
    }
    template <class T> static void RemoveListenerArray(HermesEvent eventId, engine::EventToken token)
    {
        if (!RemoveFrom<ValueChain<std::vector<ValueOf<T>>, true>>(
                eventId, [&](auto& chain) { chain.event.Remove(token); }))
            LogLookupFailed(eventId);
    }

    static void Broadcast(HermesEvent eventId);
    template <class T> static void Broadcast(HermesEvent eventId, const T& arg)
    {
        std::shared_ptr<ChainBase> entry = Find(eventId);
        if (auto* chain = dynamic_cast<ValueChain<ValueOf<T>, false>*>(entry.get())) chain->event.Invoke(arg);
    }
    template <class T> static void BroadcastArray(HermesEvent eventId, const std::vector<T>& args)
    {
        std::shared_ptr<ChainBase> entry = Find(eventId);
        if (auto* chain = dynamic_cast<ValueChain<std::vector<ValueOf<T>>, true>*>(entry.get()))
            chain->event.Invoke(args);
    }

private:
    // The identity of a member handler: its object and its member function.
    struct MemberId
    {
        const void* object = nullptr;
        std::array<unsigned char, 16> method{};

        template <class M> static MemberId Of(const void* object, M method)
        {
            static_assert(sizeof(M) <= sizeof(MemberId::method), "member function pointer too large");
            MemberId id;
            id.object = object;
            std::memcpy(id.method.data(), &method, sizeof(M));
            return id;
        }
        bool operator==(const MemberId&) const = default;
    };

    class ChainBase
    {
    public:
        virtual ~ChainBase() = default;
        virtual std::size_t Count() const = 0;
    };
    class NoArgumentChain final : public ChainBase
    {
    public:
        std::size_t Count() const override { return event.Count(); }
        engine::Event<> event;
    };
    // Handlers of one value of type V (ARRAY: the array shape, V a vector), each taking it by value
    // or by const reference. Member handlers are subscribed through a token and remembered with the
    // identity of their object and member function, in the order added.
    template <class V, bool ARRAY> class ValueChain final : public ChainBase
    {
    public:
        std::size_t Count() const override { return event.Count(); }

        template <class C, class A> void AddMember(C* object, void (C::*method)(A))
        {
            const engine::EventToken token =
                event.Add([object, method](const V& value) { (object->*method)(value); });
            members.push_back({MemberId::Of(object, method), token});
        }
        template <class C, class A> void RemoveMember(C* object, void (C::*method)(A))
        {
            const MemberId id = MemberId::Of(object, method);
            for (auto it = members.rbegin(); it != members.rend(); ++it) {
                if (it->id != id) continue;
                event.Remove(it->token);
                members.erase(std::next(it).base());
                return;
            }
        }

        engine::Event<const V&> event;

    private:
        struct Member
        {
            MemberId id;
            engine::EventToken token;
        };
        std::vector<Member> members;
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
            erase(*chain);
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
