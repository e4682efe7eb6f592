#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// A marker component of the pickup content; it has no behaviour.
class PickItemController final : public Script
{
};

} // namespace Vexmoor
