#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/render/ShaderProperties.h"
#include "game/core/Script.h"
#include "game/enemies/ICharacterRenderer.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The fade-in of a spawned character: from m_start, "_ColorAmmount" rises by delta time × m_speed each
// frame and is written to the character's materials (through the ICharacterRenderer on the same
// object) until it passes 1 (the last value written is above 1).
class CharacterSpawnAnimation final : public Script
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;
    static inline const std::int32_t ID_COLOR_AMMOUNT = engine::Shader::PropertyToID("_ColorAmmount");

    CharacterSpawnAnimation();
    ~CharacterSpawnAnimation() override;

    // Starts the fade from its start value, written at once.
    void StartAnimation();
    float Speed() const { return m_speed; }
    // A value of 0 or less is ignored.
    void SetSpeed(float speed);
    bool IsActive() const { return m_isActive; }
    float Value() const { return m_value; }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    void Write();

    float m_speed = 10.0f;
    float m_start = 0.3f;
    engine::Ref<ICharacterRenderer> m_character;
    float m_value = 0.0f;
    bool m_isActive = false;
};

} // namespace Vexmoor
