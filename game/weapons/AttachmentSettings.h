#pragma once

#include "game/weapons/AttachmentId.h"
#include "game/weapons/AttachmentType.h"

namespace Vexmoor::Weapons {

// One attachment a weapon can carry: the fields the saved game and the store read.
struct AttachmentSettings
{
    AttachmentId id = AttachmentId::None;
    AttachmentType type = AttachmentType::None;
    // The slot it occupies; one fitted attachment per slot.
    int slot = 0;
    // Whether it is offered and may show at all.
    bool enable = true;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
