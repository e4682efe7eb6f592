#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Identifies a lambda subscription, for removal.
struct EventToken
{
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const EventToken&) const = default;
};

namespace detail {
std::uint64_t NextEventToken();

// Room for a member function pointer (two words in the Itanium ABI).
inline constexpr std::size_t HANDLER_METHOD_BYTES = 16;

// Identity of a handler: object + member function, or a free function, or a token.
struct HandlerKey
{
    const void* target = nullptr;
    std::array<unsigned char, HANDLER_METHOD_BYTES> method{};
    std::uint64_t token = 0;
    bool operator==(const HandlerKey&) const = default;
};

template <class M> HandlerKey MakeKey(const void* target, M method)
{
    static_assert(sizeof(M) <= HANDLER_METHOD_BYTES, "member function pointer too large for a handler key");
    HandlerKey key;
    key.target = target;
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
}
} // namespace detail

// An ordered multicast event. Duplicates are allowed; a raise runs over a snapshot, so handlers
// added during a raise are not called by it; removal removes the last matching entry.
template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler)
    {
        detail::HandlerKey key;
        key.token = detail::NextEventToken();
        Push(std::move(handler), key);
        return EventToken{key.token};
    }

    template <class C, class R> void Add(C* object, R (C::*method)(Args...))
    {
        Push([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); },
             detail::MakeKey(object, method));
    }
    template <class C, class R> void Add(const C* object, R (C::*method)(Args...) const)
    {
        Push([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); },
             detail::MakeKey(object, method));
    }
    template <class R> void Add(R (*function)(Args...))
    {
        Push(function, detail::MakeKey(nullptr, function));
    }

    void Remove(EventToken token)
    {
        detail::HandlerKey key;
        key.token = token.value;
        if (token.value != 0) Erase(key);
    }
    template <class C, class R> void Remove(C* object, R (C::*method)(Args...))
    {
        Erase(detail::MakeKey(object, method));
    }
    template <class C, class R> void Remove(const C* object, R (C::*method)(Args...) const)
    {
        Erase(detail::MakeKey(object, method));
    }
    template <class R> void Remove(R (*function)(Args...)) { Erase(detail::MakeKey(nullptr, function)); }

    void Clear() { m_entries.reset(); }
    std::size_t Count() const { return m_entries ? m_entries->size() : 0; }
    bool empty() const { return Count() == 0; }

    // Calls every handler in order, over a snapshot of the list. An exception leaves the raise.
    void Invoke(Args... args) const
    {
        if (!m_entries || m_entries->empty()) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = m_entries;
        for (const Entry& entry : *snapshot)
            entry.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry
    {
        Handler handler;
        detail::HandlerKey key;
    };

    // Copy-on-write: a raise in progress keeps its snapshot.
    std::vector<Entry>& Writable()
    {
        if (!m_entries)
            m_entries = std::make_shared<std::vector<Entry>>();
        else if (m_entries.use_count() > 1)
            m_entries = std::make_shared<std::vector<Entry>>(*m_entries);
        return *m_entries;
    }

    void Push(Handler handler, const detail::HandlerKey& key)
    {
        Writable().push_back({std::move(handler), key});
    }

    void Erase(const detail::HandlerKey& key)
    {
        if (!m_entries) return;
        auto found = std::find_if(m_entries->rbegin(), m_entries->rend(),
                                  [&](const Entry& entry) { return entry.key == key; });
        if (found == m_entries->rend()) return;
        std::ptrdiff_t index = std::distance(found, m_entries->rend()) - 1;
        std::vector<Entry>& entries = Writable();
        entries.erase(entries.begin() + index);
    }

    std::shared_ptr<std::vector<Entry>> m_entries;
};

} // namespace engine
