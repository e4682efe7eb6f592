#pragma once

#include "engine/core/Ref.h"
#include "game/core/MessageTypes.h"
#include "game/core/Script.h"
#include "game/enemies/EnemySettings.h"

namespace Vexmoor {

// The payload of GameEvent::AddWeaponKill: who dealt the killing blow and what kind of enemy died.
class AddWeaponKillMessage final : public IMessageData
{
public:
    AddWeaponKillMessage(Script* aggressor, EnemySettings* settings)
        : m_aggressor(aggressor), m_settings(settings)
    {
    }

    Script* Aggressor() const { return m_aggressor.get(); }
    void SetAggressor(Script* aggressor) { m_aggressor = aggressor; }
    EnemySettings* Settings() const { return m_settings.get(); }
    void SetSettings(EnemySettings* settings) { m_settings = settings; }

private:
    engine::Ref<Script> m_aggressor;
    engine::Ref<EnemySettings> m_settings;
};

} // namespace Vexmoor
