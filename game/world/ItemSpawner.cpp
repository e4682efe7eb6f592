#include "game/world/ItemSpawner.h"

namespace Vexmoor {

engine::Routine ItemSpawner::Initialize(LevelSettings* /*level*/, engine::Scene /*scene*/)
{
    co_return;
}

} // namespace Vexmoor
