/*
 * Builds the error for a weapon and attachment that do not belong together, with both enumeration
 * values turned to text so that the message names the exact pair.
 */
#pragma once

#include <stdexcept>

#include "game/data/EnumText.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data {

// An attachment id outside the weapon's block.
class InvalidAttachmentException final : public std::runtime_error
{
public:
    InvalidAttachmentException(Weapons::WeaponType weapon, Weapons::AttachmentId attachment)
        : std::runtime_error("Attachment " + EnumText(attachment) + " not an attachment of the weapon " +
                             EnumText(weapon) + ".")
    {
    }
};

} // namespace Vexmoor::Data
