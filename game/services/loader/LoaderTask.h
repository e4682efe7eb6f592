#pragma once

#include "game/core/Script.h"
#include "game/services/loader/ILoaderTask.h"

namespace Vexmoor {

// The component base of the loading steps a LoaderController runs.
class LoaderTask : public Script, public ILoaderTask
{
};

} // namespace Vexmoor
