#pragma once

#include "engine/core/Event.h"

namespace Vexmoor::Data {

// The event of a saved record. Its handlers belong to the record object, not to its values: a copy of
// a record starts without handlers, and assigning another record's values to a record keeps the
// handlers it has. So the game's player record keeps its listeners when a load or a new game gives it
// new values.
template <class... Args> class RecordEvent : public engine::Event<Args...>
{
public:
    RecordEvent() = default;
    RecordEvent(const RecordEvent&) : engine::Event<Args...>() {}
    RecordEvent(RecordEvent&&) noexcept : engine::Event<Args...>() {}
    RecordEvent& operator=(const RecordEvent&) { return *this; }
    RecordEvent& operator=(RecordEvent&&) noexcept { return *this; }
};

} // namespace Vexmoor::Data
