#pragma once

#include "game/core/MinMax.h"
#include "game/world/PlayerItemSettings.h"

namespace Vexmoor {

// A health pack: a whole number of health drawn from m_health and of shield from m_shield (both ends
// included), added within the player's maxima.
class HealthItemSettings final : public PlayerItemSettings
{
public:
    HealthItemSettings();

    void Excecute(Player::PlayerHandler& player) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    MinMax m_health{60.0f, 95.0f};
    MinMax m_shield{0.0f, 0.0f};
};

} // namespace Vexmoor
