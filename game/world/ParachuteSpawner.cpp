#include "game/world/ParachuteSpawner.h"

#include "game/world/ParachuteSettings.h"

namespace Vexmoor {

engine::Routine ParachuteSpawner::Initialize(std::vector<engine::Ref<ParachuteSettings>> /*parachutes*/)
{
    co_return;
}

} // namespace Vexmoor
