#pragma once

// Stand-ins of the subsystems the level flow calls that are not built yet, so that `vexmoor` can play a
// sample level headless: a HUD that prints what it is told, a loading screen, a player moved and fired
// by the engine's input (a pistol and a shotgun as plain rays), and a walking zombie for the sample
// levels' waves. Each goes as its subsystem lands.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/scene/Routine.h"
#include "game/ai/GameAIController.h"
#include "game/core/IAttackable.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/IEnemy.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/HudMenu.h"
#include "game/ui/MenuManager.h"

namespace vexmoor {

// Prints the level's HUD events; its first OpenScore of a level stops the level routine.
class ConsoleHud final : public Vexmoor::UI::Hud::HudMenu
{
public:
    // Called once with the result and reason of the level's end.
    std::function<void(Vexmoor::UI::Hud::GameScoreResult, const std::string&)> onEnd;

    void OpenScore(Vexmoor::UI::Hud::GameScoreResult result, std::string_view reason) override;
    void PostNewObjectiveText(std::string_view id, Vexmoor::LanguageKey* text, int maxCounter,
                              bool animated) override;
    void SetObjectiveComplete(std::string_view id) override;
    void SetObjectiveCounter(std::string_view id, int value) override;
    void SetMaxTime(float seconds) override;
    void ForceRenderOption(Vexmoor::UI::Hud::HUDRenderElement option, bool status) override;

    bool Ended() const { return m_ended; }

private:
    bool m_ended = false;
};

// The loading screen of the level director: loads the requested scene, waits until it is active, then
// reports it ready.
class HeadlessMenus final : public Vexmoor::MenuManager
{
protected:
    std::shared_ptr<engine::AsyncOperation> PushMenu(const std::type_info& menu,
                                                     std::shared_ptr<Vexmoor::IMenuData> data,
                                                     engine::LoadSceneMode mode) override;

private:
    engine::Routine Load(std::shared_ptr<Vexmoor::IMenuData> request,
                         std::shared_ptr<engine::AsyncOperation> done);
};

// A first-person player driven by the engine's input: W, A, S, D move, the mouse's horizontal motion
// turns, the left button fires the held weapon, 1 and 2 hold the pistol and the shotgun. Shots are
// rays from the eyes that hand their damage to what they hit and count in the level's scoreboard.
class StandInPlayer final : public Vexmoor::Player::PlayerHandler
{
public:
    enum class Gun
    {
        Pistol,
        Shotgun,
    };

    static constexpr float MOVE_SPEED = 4.0f;
    static constexpr float TURN_PER_PIXEL = 0.25f;
    static constexpr float EYE_HEIGHT = 1.6f;
    static constexpr float RANGE = 200.0f;

    float Health() const override { return m_health; }
    float Shield() const override { return m_shield; }
    Gun Held() const { return m_gun; }

    void ClearControlls() override { m_stack.clear(); }
    void PushControlls() override { m_stack.push_back(m_controls); }
    void PopControlls() override;
    void EnableInput(std::int32_t controls, bool overrideData) override;
    void DisableInput(std::int32_t controls, bool overrideData) override;
    engine::Routine GameStart(int health, int shield, bool isChangeScene, engine::Vector3 position,
                              engine::Quaternion rotation, Vexmoor::LevelSettings* level,
                              Vexmoor::SceneSettings* scene) override;
    void Teleport(engine::Transform* target) override;

    // ITarget and IAttackable.
    bool IsDead() const override { return m_health <= 0.0f; }
    float GetRadius() const override { return 0.4f; }
    Vexmoor::TargetType GetTargetType() const override { return Vexmoor::TargetType::Player; }
    void ApplyDamage(const Vexmoor::IDamage& damage) override;
    void Kill() override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }

    // The HUD the game start opens.
    Vexmoor::UI::Hud::HudMenu* hud = nullptr;

protected:
    void OnFrame() override;

private:
    bool Allowed(std::int32_t control) const { return (m_controls & control) != 0; }
    void Fire();
    // One ray along `direction` from the eyes; true when it hit something that takes damage.
    bool Ray(const engine::Vector3& direction, float damage);

    float m_health = 0.0f;
    float m_shield = 0.0f;
    std::int32_t m_controls = -1;
    std::vector<std::int32_t> m_stack;
    Gun m_gun = Gun::Pistol;
    float m_cooldown = 0.0f;
};

// The standard zombie's stand-in: it walks to the player, strikes at arm's length, and dies of the
// damage it takes, reporting its kill as every zombie kind does.
class StandInZombie final : public Vexmoor::GameAIController<Vexmoor::Blackboard>,
                            public virtual Vexmoor::IEnemy,
                            public virtual Vexmoor::IAttackable
{
public:
    static constexpr float BASE_HEALTH = 80.0f;
    static constexpr float BASE_DAMAGE = 8.0f;
    static constexpr float WALK_SPEED = 3.0f;
    static constexpr float REACH = 1.6f;
    static constexpr float STRIKE_DELAY = 1.0f;
    static constexpr float REMOVE_DELAY = 1.0f;

    void Spawn(const Vexmoor::SpawnInfo& spawnInfo) override;
    bool RedyToRemove() const override { return m_dead && m_deadTime >= REMOVE_DELAY; }
    bool IsDead() const override { return m_dead; }
    void Kill() override { Die(nullptr); }
    engine::Sprite* GetRadarIcon() const override { return nullptr; }
    std::int32_t GetSpawnPointID() const override { return m_info.spawnPointID; }
    Vexmoor::TargetType GetTargetType() const override { return Vexmoor::TargetType::Zombie; }
    void MoveToScene(engine::Scene scene) override { GameAIController::MoveToScene(scene); }

    void ApplyDamage(const Vexmoor::IDamage& damage) override;
    bool IsCriticalDamageEnable() const override { return true; }
    bool IsCritaicalForceEnable() const override { return true; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return false; }

protected:
    void OnFrame() override;
    void ArtificialIntelligenceUpdate() override;
    void OnUpdateTargets() override {}
    void OnAnimatorStateChange(const engine::AnimatorStateInfo&, int) override {}
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float) override {}
    void OnEndFalling() override {}
    void OnMoveToScene(engine::Scene) override {}
    void OnCreateBlackboard(Vexmoor::Blackboard& blackboard) override { blackboard.isRootMotion = false; }

private:
    void Die(Vexmoor::Script* aggressor);

    Vexmoor::SpawnInfo m_info;
    float m_health = 0.0f;
    float m_strikeTime = 0.0f;
    float m_deadTime = 0.0f;
    bool m_dead = false;
};

class StandInZombieSettings final : public Vexmoor::EnemySettings
{
public:
    void Preload() override {}
};

// Registers the stand-in zombie under the standard zombie's names while those are free.
void RegisterStandIns();

} // namespace vexmoor
