#pragma once

#include "game/weapons/AttachmentId.h"

namespace Vexmoor::Data {

// One attachment of a weapon and whether it was bought.
class AttachmentData
{
public:
    Weapons::AttachmentId id = Weapons::AttachmentId::None;
    bool isUnlock = false;

    AttachmentData() = default;
    // Not bought yet.
    explicit AttachmentData(Weapons::AttachmentId attachment) : id(attachment) {}

    Weapons::AttachmentId ID() const { return id; }
    bool IsUnlock() const { return isUnlock; }
    bool IsLock() const { return !isUnlock; }
    void Unlock() { isUnlock = true; }
    bool Equals(Weapons::AttachmentId other) const { return id == other; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
