#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/scene/Routine.h"
#include "game/core/MessageListener.h"
#include "game/core/MessageSystemOperation.h"
#include "game/core/MessageTypes.h"
#include "game/core/Singleton.h"

namespace Vexmoor {
namespace MessageSystem {

// The message pump: the queue of messages and the endpoints per message type. From its start hook
// on, a routine delivers the queue at every end of frame, one message per pass, making passes while
// each pass takes no more than the budget (8 ms of real time) and messages remain. Registrations
// and removals of endpoints are applied after each pass's message, so a set never changes while a
// message is delivered.
template <class T> class MessageManager : public Singleton<MessageManager<T>>
{
public:
    ~MessageManager() override = default;

    void Attach(T type, MessageListener<T>* receiver)
    {
        m_attachEvents.push_back({type, engine::Ref(receiver)});
    }
    void Deatach(T type, MessageListener<T>* receiver)
    {
        m_deattachEvents.push_back({type, engine::Ref(receiver)});
    }
    void SendMessage(T type, std::shared_ptr<IMessageData> data)
    {
        m_messages.emplace_back(type, std::move(data));
    }

    // The per-pass budget in seconds.
    float maxDuration() const { return m_maxDuration; }
    std::size_t pendingMessageCount() const { return m_messages.size(); }

    void OnStart() override { this->StartRoutine(Pump()); }

protected:
    MessageManager() = default;

    void OnCreate() override
    {
        Singleton<MessageManager<T>>::OnCreate();
        m_listeners.reserve(512);
        m_deattachEvents.reserve(64);
        m_attachEvents.reserve(64);
    }

private:
    engine::Routine Pump()
    {
        for (;;) {
            RunPasses();
            co_await m_wait;
        }
    }

    void RunPasses()
    {
        for (;;) {
            double t0 = engine::Time::realtimeSinceStartupAsDouble();
            MessageSystemOperation::ProcessMessage(m_messages, m_listeners);
            MessageSystemOperation::ProcessEvent(m_listeners, m_attachEvents, MessageOperation::Add);
            MessageSystemOperation::ProcessEvent(m_listeners, m_deattachEvents, MessageOperation::Remove);
            double t1 = engine::Time::realtimeSinceStartupAsDouble();
            if (t1 - t0 > m_maxDuration || m_messages.empty()) return;
        }
    }

    float m_maxDuration = 0.008f;
    ListenerTable<T> m_listeners;
    std::deque<Message<T>> m_messages;
    std::vector<MessageEvent<T>> m_deattachEvents;
    std::vector<MessageEvent<T>> m_attachEvents;
    engine::WaitForEndOfFrame m_wait;
};

} // namespace MessageSystem

// The pump of the game's message bus.
class MessageManager final : public MessageSystem::MessageManager<GameEvent>
{
public:
    MessageManager();
    ~MessageManager() override;
};

} // namespace Vexmoor
