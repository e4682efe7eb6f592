#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "game/weapons/AttachmentId.h"

namespace Vexmoor::Weapons {

// An error about one attachment: "<id's name>: <text>".
class AttachmentException : public engine::Exception
{
public:
    AttachmentException(AttachmentId id, const std::string& text)
        : engine::Exception(std::string(engine::EnumName(id)) + ": " + text)
    {
    }
};

} // namespace Vexmoor::Weapons
