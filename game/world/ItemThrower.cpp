#include "game/world/ItemThrower.h"

namespace Vexmoor {

ItemThrower::ItemThrower() = default;
ItemThrower::~ItemThrower() = default;

void ItemThrower::Drop() {}

} // namespace Vexmoor
