#pragma once

#include "game/data/PropType.h"

namespace Vexmoor::Data {

// A store gadget and whether it was bought.
class PropData
{
public:
    PropType id = PropType::Radar;
    bool isUnlock = false;

    PropData() = default;
    // Not bought yet.
    explicit PropData(PropType prop) : id(prop) {}

    PropType ID() const { return id; }
    bool IsUnlock() const { return isUnlock; }
    bool IsLock() const { return !isUnlock; }
    void Unlock() { isUnlock = true; }
    bool Equals(PropType other) const { return id == other; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
