#pragma once

#include <stdexcept>

#include "game/data/EnumText.h"
#include "game/weapons/AttachmentId.h"

namespace Vexmoor::Data {

// Fitting or removing an attachment that was not bought.
class AttachmentLockException final : public std::runtime_error
{
public:
    explicit AttachmentLockException(Weapons::AttachmentId attachment)
        : std::runtime_error("Attachment: " + EnumText(attachment) + " is lock.")
    {
    }
};

} // namespace Vexmoor::Data
