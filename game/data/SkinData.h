#pragma once

#include "game/data/SkinID.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Data {

// A skin of a weapon and whether it was bought.
class SkinData
{
public:
    SkinID id = SkinID::None;
    bool isUnlock = false;

    SkinData() = default;
    // A skin not bought yet.
    explicit SkinData(SkinID skin) : id(skin) {}

    SkinID ID() const { return id; }
    bool IsUnlock() const { return isUnlock; }
    bool IsLock() const { return !isUnlock; }
    void Unlock() { isUnlock = true; }
    bool Equals(SkinID other) const { return id == other; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
