#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "game/core/Buff.h"
#include "game/core/Timer.h"

namespace Vexmoor {

class IBuffable;

// The buffs a buffable target keeps: at most one per BuffType, each with the timer of its duration.
//
// The holder shares the ownership of every buff it applied, and reaches no other: a buff handed to Add
// for a type already held only restarts that type's timer and is not kept, and a giver may drop or
// replace its own handles at any time. A held buff leaves at the Update after its removal (its timer
// running out, or Remove), so the table never changes while Update walks it; once it has left, the
// holder keeps nothing of it and no timer of it runs.
//
// A slot is made when more types are held at once than ever before and reused afterwards: adding,
// renewing, removing and updating allocate nothing once the slots exist. Main thread only.
class BuffHolder
{
public:
    // Called with the held buff when its time runs out: the target's own removal, which calls Remove.
    using ExpiredHandler = std::function<void(IBuff&)>;

    explicit BuffHolder(ExpiredHandler onExpired);
    ~BuffHolder();
    BuffHolder(const BuffHolder&) = delete;
    BuffHolder& operator=(const BuffHolder&) = delete;

    // A buff of a type already held restarts that type's timer with its own duration and is neither
    // applied nor kept: answers false. Otherwise its Apply(target) runs, then it is kept with a started
    // timer of its duration: answers true (an Apply that throws keeps nothing). Throws
    // engine::ArgumentNullException for a null buff.
    bool Add(std::shared_ptr<IBuff> buff, IBuffable& target);
    // Calls the buff's Remove(target) and queues its type to leave at the next Update. The buff need not
    // be the one held (a giver lifts its type with a buff of its own); a type not held leaves nothing.
    void Remove(IBuff& buff, IBuffable& target);
    // Drops every buff and the queue at once, without calling any Remove.
    void Clear();
    // The queued types leave; then every held buff's timer advances by deltaTime, and one that runs out
    // calls the expired handler with its buff.
    void Update(float deltaTime);

    bool Contains(BuffType type) const;
    // The buffs held.
    std::size_t Count() const;

private:
    struct Slot;

    Slot* Find(BuffType type) const;
    Slot& FreeSlot();
    void Expire(Slot& slot);

    ExpiredHandler m_onExpired;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<BuffType> m_removeBuffs;
};

} // namespace Vexmoor
