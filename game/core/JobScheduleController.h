#pragma once

#include <optional>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Routine.h"
#include "game/core/DontDestroy.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A persistent object that, from its start on, waits for the end of every frame and does nothing
// else: the end-of-frame point where jobs scheduled during the frame may be completed.
class JobScheduleController final : public Script
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine WaitEndOfFrames();

    std::optional<engine::WaitForEndOfFrame> m_waitEndFrame;
};

} // namespace Vexmoor
