#pragma once

#include <cstdint>

#include "game/core/IScript.h"

namespace Vexmoor {

// A character whose materials take shader values (the spawn fade-in, the dissolve).
class ICharacterRenderer : public virtual IScript
{
public:
    // Sets a float property on the character's materials.
    virtual void SetMaterialFloat(std::int32_t id, float value) = 0;
};

} // namespace Vexmoor
