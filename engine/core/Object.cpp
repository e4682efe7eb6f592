/*
 * Gives each object an instance id and a life block that its Refs share. The constructor points
 * the block at the object; MarkDestroyed or the destructor clears it, so a Ref that outlives the
 * object reads the block and not freed memory.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {
std::atomic<std::int32_t> s_nextInstanceId{1};

std::int32_t AllocateInstanceId()
{
    // Relaxed order is enough: the ids only have to differ, and no other data is published through
    // the counter.
    std::int32_t id = s_nextInstanceId.fetch_add(1, std::memory_order_relaxed);
    if (id == std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("engine: instance ids exhausted");
    return id;
}
} // namespace

Object::Object() : m_instanceId(AllocateInstanceId()), m_life(std::make_shared<detail::ObjectLife>())
{
    m_life->object = this;
}

Object::~Object()
{
    m_life->object = nullptr;
}

void Object::MarkDestroyed()
{
    m_destroyed = true;
    m_life->object = nullptr;
    m_destroyPending = false;
}

std::int32_t Object::PeekNextInstanceID()
{
    return s_nextInstanceId.load(std::memory_order_relaxed);
}

} // namespace engine
