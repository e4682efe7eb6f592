#include "game/core/BuffHolder.h"

#include <algorithm>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Vexmoor {

namespace {
// Room made at once for the removal queue: the types a target holds at one time.
constexpr std::size_t QUEUE_CAPACITY = 4;
} // namespace

// One buff held (buff set) or a free slot (buff null) whose timer is stopped.
struct BuffHolder::Slot
{
    BuffType type = BuffType::Monk;
    std::shared_ptr<IBuff> buff;
    Timer timer;
};

BuffHolder::BuffHolder(ExpiredHandler onExpired) : m_onExpired(std::move(onExpired))
{
    m_removeBuffs.reserve(QUEUE_CAPACITY);
}

BuffHolder::~BuffHolder() = default;

bool BuffHolder::Add(std::shared_ptr<IBuff> buff, IBuffable& target)
{
    if (!buff) throw engine::ArgumentNullException("BuffHolder: no buff to add");
    if (Slot* held = Find(buff->Type())) {
        held->timer.Start(buff->Duration());
        return false;
    }
    Slot& slot = FreeSlot();
    buff->Apply(target);
    slot.type = buff->Type();
    slot.timer.Start(buff->Duration());
    slot.buff = std::move(buff);
    return true;
}

void BuffHolder::Remove(IBuff& buff, IBuffable& target)
{
    const BuffType type = buff.Type();
    buff.Remove(target);
    if (std::find(m_removeBuffs.begin(), m_removeBuffs.end(), type) == m_removeBuffs.end())
        m_removeBuffs.push_back(type);
}

void BuffHolder::Clear()
{
    for (const std::unique_ptr<Slot>& slot : m_slots) {
        slot->buff.reset();
        slot->timer.Stop();
    }
    m_removeBuffs.clear();
}

void BuffHolder::Update(float deltaTime)
{
    for (BuffType type : m_removeBuffs)
        if (Slot* slot = Find(type)) {
            slot->buff.reset();
            slot->timer.Stop();
        }
    m_removeBuffs.clear();
    // By index: a handler may add a buff, which may make a slot.
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i]->buff) m_slots[i]->timer.Update(deltaTime);
}

bool BuffHolder::Contains(BuffType type) const
{
    return Find(type) != nullptr;
}

std::size_t BuffHolder::Count() const
{
    return static_cast<std::size_t>(std::count_if(
        m_slots.begin(), m_slots.end(), [](const std::unique_ptr<Slot>& slot) { return slot->buff; }));
}

BuffHolder::Slot* BuffHolder::Find(BuffType type) const
{
    for (const std::unique_ptr<Slot>& slot : m_slots)
        if (slot->buff && slot->type == type) return slot.get();
    return nullptr;
}

BuffHolder::Slot& BuffHolder::FreeSlot()
{
    for (const std::unique_ptr<Slot>& slot : m_slots)
        if (!slot->buff) return *slot;
    auto made = std::make_unique<Slot>();
    Slot* slot = made.get();
    slot->timer.autoReset = false;
    slot->timer.OnElapsed.Add([this, slot] { Expire(*slot); });
    m_slots.push_back(std::move(made));
    return *slot;
}

void BuffHolder::Expire(Slot& slot)
{
    if (!slot.buff || !m_onExpired) return;
    // The handler may clear the holder: the buff it is handed lives until it returns.
    const std::shared_ptr<IBuff> buff = slot.buff;
    m_onExpired(*buff);
}

} // namespace Vexmoor
