#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// An empty marker that some components require on their objects; nothing reads it.
class HideObject final : public Script
{
};

} // namespace Vexmoor
