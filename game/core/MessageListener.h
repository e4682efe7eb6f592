#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/core/MessageTypes.h"
#include "game/core/Script.h"

namespace Vexmoor {
namespace MessageSystem {

template <class T> class MessageManager;

// A message endpoint on an object: handlers per message type, registered with the pump the first
// time a type gets a handler. Messages sent through it are queued with the pump (dropped while no
// pump lives) and delivered at the end of the frame.
template <class T> class MessageListener : public Script
{
public:
    using Handler = std::function<void(IMessageData*)>;

    ~MessageListener() override = default;

    // Adds a handler for the type. The type's first handler also registers this endpoint with the
    // pump, when one lives now (later handlers of the type do not retry).
    template <class C> void AttachListener(T type, C* object, void (C::*method)(IMessageData*))
    {
        bool created = false;
        EventOf(type, created).Add(object, method);
        if (created) RegisterWithPump(type);
    }
    engine::EventToken AttachListener(T type, Handler handler)
    {
        bool created = false;
        engine::EventToken token = EventOf(type, created).Add(std::move(handler));
        if (created) RegisterWithPump(type);
        return token;
    }

    // Removes a handler (the last matching one). The endpoint stays registered with the pump.
    template <class C> void DeattachListener(T type, C* object, void (C::*method)(IMessageData*))
    {
        bool created = false;
        EventOf(type, created).Remove(object, method);
    }
    void DeattachListener(T type, engine::EventToken token)
    {
        bool created = false;
        EventOf(type, created).Remove(token);
    }

    // Queues a message with the pump; dropped while no pump lives.
    void SendMessage(T type, std::shared_ptr<IMessageData> message)
    {
        if (MessageManager<T>* manager = GetMessageManager()) manager->SendMessage(type, std::move(message));
    }

    // Calls the type's handlers in order. An exception from a handler goes to the engine's
    // exception log and ends this endpoint's handling of the message.
    void ProcessMessage(T type, IMessageData* data)
    {
        auto found = m_events.find(type);
        if (found == m_events.end()) return;
        try {
            found->second.Invoke(data);
        } catch (const std::exception& error) {
            engine::Debug::LogException(error, name());
        } catch (...) {
            engine::Debug::Write(engine::LogType::Exception, name() + ": unknown exception");
        }
    }

    // The pump, refreshed from its instance when the cached one is missing or gone.
    MessageManager<T>* GetMessageManager()
    {
        if (!m_manager) m_manager = MessageManager<T>::Instance();
        return m_manager.get();
    }

protected:
    MessageListener() = default;

    void OnDestroyed() override
    {
        if (MessageManager<T>* manager = GetMessageManager())
            for (const auto& entry : m_events)
                manager->Deatach(entry.first, this);
        Script::OnDestroyed();
    }

private:
    engine::Event<IMessageData*>& EventOf(T type, bool& created)
    {
        auto [it, inserted] = m_events.try_emplace(type);
        created = inserted;
        return it->second;
    }
    void RegisterWithPump(T type)
    {
        if (MessageManager<T>* manager = GetMessageManager()) manager->Attach(type, this);
    }

    engine::Ref<MessageManager<T>> m_manager;
    std::unordered_map<T, engine::Event<IMessageData*>> m_events;
};

} // namespace MessageSystem

// The endpoint of the game's message bus.
class MessageListener final : public MessageSystem::MessageListener<GameEvent>
{
public:
    MessageListener();
    ~MessageListener() override;
};

} // namespace Vexmoor

#include "game/core/MessageManager.h"
