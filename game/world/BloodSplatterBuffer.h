#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class BloodWall;

// The blood walls of a level: the invisible surfaces that take blood, laid out as children of the
// blood splatter's object. At creation it puts its own object back to a neutral local pose (the walls
// are laid out in the scene's space), collects every BloodWall among its children (inactive ones
// included), and on a lower-end device (Script::IsLowerHardwareDevice) switches every wall's object
// off, so that no blood ray hits and no blood shows there.
class BloodSplatterBuffer final : public Script
{
public:
    static constexpr std::size_t WALLS_CAPACITY = 160;

    BloodSplatterBuffer();
    ~BloodSplatterBuffer() override;

    const std::vector<engine::Ref<BloodWall>>& GetWalls() const { return m_walls; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    std::vector<engine::Ref<BloodWall>> m_walls;
    // Authored; nothing reads it at run time.
    bool m_force = false;
};

} // namespace Vexmoor
