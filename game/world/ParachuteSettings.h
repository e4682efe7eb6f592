#pragma once

#include "engine/content/ScriptableAsset.h"

namespace Vexmoor {

// One kind of parachute drop of a level. Only the type, which a level's drops name, is declared
// here; its fields come with the parachute drops.
class ParachuteSettings : public engine::ScriptableAsset
{
};

} // namespace Vexmoor
