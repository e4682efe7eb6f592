#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"

namespace Vexmoor {

// The message types of the game's message bus.
enum class GameEvent : std::int32_t
{
    AddWeaponKill = 0,
    ApplyRigidbodyForce = 1,
};

// Marker base of message payloads. Handlers receive the payload as sent (possibly null) and
// cast it to the type they expect.
class IMessageData
{
public:
    virtual ~IMessageData() = default;
};

namespace MessageSystem {

template <class T> class MessageListener;

// A queued message: its type and its payload, kept alive until it has been delivered.
template <class T> struct Message
{
    T type{};
    std::shared_ptr<IMessageData> data;

    Message() = default;
    Message(T messageType, std::shared_ptr<IMessageData> messageData)
        : type(messageType), data(std::move(messageData))
    {
    }
};

// A pending registration or removal of an endpoint for one message type.
template <class T> struct MessageEvent
{
    T type{};
    engine::Ref<MessageListener<T>> listener;
};

enum class MessageOperation : std::int32_t
{
    Remove = 0,
    Add = 1,
};

} // namespace MessageSystem
} // namespace Vexmoor
