#pragma once

#include "engine/content/ScriptableAsset.h"

namespace Vexmoor {

// The table of pickups that dying enemies may drop. Only the type, which a level's drops name, is
// declared here; its rows come with the pickups.
class DropItemSettings : public engine::ScriptableAsset
{
};

} // namespace Vexmoor
