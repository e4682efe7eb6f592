#pragma once

#include "game/core/IDamage.h"

namespace Vexmoor {

// A damage-over-time tick: an amount, and no point, direction, push or aggressor.
class BuffDamage : public IDamage
{
public:
    explicit BuffDamage(float damage) : m_damage(damage) {}

    DamageType GetDamageType() const override { return DamageType::Buff; }
    float GetDamage(const IMortal&) const override { return m_damage; }
    engine::Vector3 GetPositon() const override { return engine::Vector3::zero(); }
    engine::Vector3 GetDirection() const override { return engine::Vector3::zero(); }
    Force GetForce(const IMortal&) const override;
    Script* GetAggressor() const override { return nullptr; }

private:
    float m_damage = 0.0f;
};

} // namespace Vexmoor
