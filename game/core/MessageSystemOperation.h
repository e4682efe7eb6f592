#pragma once

#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/core/MessageTypes.h"
#include "game/core/UEqualityComparer.h"

namespace Vexmoor::MessageSystem {

template <class T>
using ListenerSet = std::unordered_set<engine::Ref<MessageListener<T>>, UEqualityComparer<MessageListener<T>>,
                                       UEqualityComparer<MessageListener<T>>>;
template <class T> using ListenerTable = std::unordered_map<T, ListenerSet<T>>;

// The message pump's steps.
class MessageSystemOperation
{
public:
    // Delivers the oldest message to every endpoint of its type; dropped when the type has none.
    // An endpoint whose object has been destroyed is skipped and leaves the set. (MessageListener<T>
    // is complete wherever the pump instantiates this.)
    template <class T>
    static void ProcessMessage(std::deque<Message<T>>& messages, ListenerTable<T>& listeners)
    {
        if (messages.empty()) return;
        Message<T> message = std::move(messages.front());
        messages.pop_front();
        auto found = listeners.find(message.type);
        if (found == listeners.end()) return;
        ListenerSet<T>& set = found->second;
        for (auto it = set.begin(); it != set.end();) {
            if (MessageListener<T>* listener = it->get()) {
                listener->ProcessMessage(message.type, message.data.get());
                ++it;
            } else {
                it = set.erase(it);
            }
        }
    }

    // Applies pending registrations (Add) or removals (Remove) in list order, then empties the list.
    template <class T>
    static void ProcessEvent(ListenerTable<T>& listeners, std::vector<MessageEvent<T>>& events,
                             MessageOperation operation)
    {
        for (const MessageEvent<T>& event : events) {
            ListenerSet<T>& set = GetListeners(listeners, event.type);
            if (operation == MessageOperation::Add) {
                if (event.listener) set.insert(event.listener);
            } else {
                set.erase(event.listener);
            }
        }
        events.clear();
    }

    // The type's set, created and stored when missing.
    template <class T> static ListenerSet<T>& GetListeners(ListenerTable<T>& listeners, T type)
    {
        auto found = listeners.find(type);
        if (found == listeners.end()) found = listeners.emplace(type, CreateListenerCollection<T>()).first;
        return found->second;
    }

    template <class T> static ListenerSet<T> CreateListenerCollection() { return ListenerSet<T>(); }
};

} // namespace Vexmoor::MessageSystem
