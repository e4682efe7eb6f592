/*
 * Adds an aura to the melee zombie. Spawn makes or keeps one shared MonkBuff, the effect timer
 * offers it to a player who is near enough, and OnLifeEnd stops the timer and takes the buff back.
 * Activation starts the timer again for the next life, and OnFrame advances it.
 */
#include "game/enemies/ZombieSpecialMonk.h"

#include "engine/runtime/Time.h"
#include "game/enemies/MeleeZombieImpl.h"
#include "game/enemies/ZombieSpecialMonkSettings.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

// The header declares this instantiation extern, so the template's code has to be generated here,
// with the bodies from MeleeZombieImpl.h; without it the program would not link.
template class MeleeZombie<ZombieSpecialMonkBlackboard>;

ZombieSpecialMonk::ZombieSpecialMonk() = default;
ZombieSpecialMonk::~ZombieSpecialMonk() = default;

void ZombieSpecialMonk::OnCreate()
{
    MeleeZombie::OnCreate();
    m_effectTimer.OnElapsed.Add(this, &ZombieSpecialMonk::OnAura);
    m_effectTimer.Start();
}

void ZombieSpecialMonk::OnActivate()
{
    MeleeZombie::OnActivate();
    m_effectTimer.Start();
    TargetManager::Add(this);
}

void ZombieSpecialMonk::OnDeactivate()
{
    MeleeZombie::OnDeactivate();
    TargetManager::Remove(this);
    m_effectTimer.Stop();
}

void ZombieSpecialMonk::Spawn(const SpawnInfo& spawnInfo)
{
    MeleeZombie::Spawn(spawnInfo);
    const ZombieSpecialMonkSettings& settings = *blackboard()->settings;
    const MonkBuff* last = m_buff.get();
    // Before the first spawn there is no buff, and the null test keeps the reads after it from
    // running. A mismatch in one value is enough to build a new buff.
    if (last == nullptr || last->Duration() != settings.effectDuraction ||
        last->Speed() != settings.effectSpeedMultiplier || last->Damage() != settings.effectDamagePerScond)
        m_buff = std::make_shared<MonkBuff>(settings.effectDuraction, settings.effectSpeedMultiplier,
                                            settings.effectDamagePerScond);
}

void ZombieSpecialMonk::OnFrame()
{
    MeleeZombie::OnFrame();
    m_effectTimer.Update(engine::Time::deltaTime());
}

void ZombieSpecialMonk::OnAura()
{
    const ZombieSpecialMonkSettings* settings = blackboard()->settings.get();
    Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    // The timer already starts at creation, before a spawn has made the buff, so a tick can come
    // too early and is then skipped.
    if (settings == nullptr || player == nullptr || !m_buff) return;
    const float reach = settings->effectDistance;
    if ((player->transform()->position() - transform()->position()).sqrMagnitude() < reach * reach)
        player->AddBuff(m_buff);
}

void ZombieSpecialMonk::OnLifeEnd()
{
    m_effectTimer.Stop();
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        if (m_buff) player->RemoveBuff(*m_buff);
}

} // namespace Vexmoor
