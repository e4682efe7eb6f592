#include "app/vexmoor/StandIns.h"

#include <fmt/format.h>

#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/ai/TargetManager.h"
#include "game/core/Hermes.h"
#include "game/core/HitDamage.h"
#include "game/core/IZombieDamage.h"
#include "game/core/LayersAndTags.h"
#include "game/enemies/EnemySpawner.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/player/PlayerControls.h"
#include "game/ui/LoadingMenu.h"
#include "game/ui/LoadingMenuData.h"

namespace vexmoor {

using Vexmoor::PlayerControls;
using Vexmoor::UI::Hud::GameScoreResult;

namespace {
constexpr float PISTOL_DAMAGE = 20.0f;
constexpr float PISTOL_DELAY = 0.5f;
constexpr float SHOTGUN_PELLET_DAMAGE = 14.0f;
constexpr int SHOTGUN_PELLETS = 7;
constexpr float SHOTGUN_SPREAD = 8.0f;
constexpr float SHOTGUN_DELAY = 0.9f;
// The layers a gun's ray meets (the zombies' hit volumes, not their motors, nor the player).
constexpr int SHOT_MASK = Vexmoor::LayersAndTags::Mask::RAYCAST;

std::string Now()
{
    return fmt::format("[{:6.2f} s]", engine::Time::time());
}

constexpr std::int32_t Bits(PlayerControls control)
{
    return static_cast<std::int32_t>(control);
}
} // namespace

// ---- HUD ----------------------------------------------------------------------------------------

void ConsoleHud::OpenScore(GameScoreResult result, std::string_view reason)
{
    if (m_ended) return;
    m_ended = true;
    fmt::print("{} level end: {} ({})\n", Now(),
               result == GameScoreResult::Completed ? "completed" : "failed", reason);
    if (Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance()) manager->KillGameManager();
    if (onEnd) onEnd(result, std::string(reason));
}

void ConsoleHud::PostNewObjectiveText(std::string_view id, Vexmoor::LanguageKey*, int maxCounter,
                                      bool animated)
{
    if (!animated) return;
    fmt::print("{} objective '{}'{}\n", Now(), id, maxCounter > 0 ? fmt::format(" (0/{})", maxCounter) : "");
}

void ConsoleHud::SetObjectiveComplete(std::string_view id)
{
    fmt::print("{} objective '{}' complete\n", Now(), id);
}

void ConsoleHud::SetObjectiveCounter(std::string_view id, int value)
{
    if (!id.empty()) fmt::print("{} objective '{}' counter {}\n", Now(), id, value);
}

void ConsoleHud::SetMaxTime(float seconds)
{
    fmt::print("{} clock: {:.0f} s\n", Now(), seconds);
}

void ConsoleHud::ForceRenderOption(Vexmoor::UI::Hud::HUDRenderElement option, bool status)
{
    fmt::print("{} HUD element {} {}\n", Now(), engine::EnumName(option), status ? "shown" : "hidden");
}

// ---- menus --------------------------------------------------------------------------------------

std::shared_ptr<engine::AsyncOperation> HeadlessMenus::PushMenu(const std::type_info& menu,
                                                                std::shared_ptr<Vexmoor::IMenuData> data,
                                                                engine::LoadSceneMode)
{
    if (menu != typeid(Vexmoor::LoadingMenu)) return nullptr;
    auto done = std::make_shared<engine::AsyncOperation>();
    StartRoutine(Load(std::move(data), done));
    return done;
}

engine::Routine HeadlessMenus::Load(std::shared_ptr<Vexmoor::IMenuData> data,
                                    std::shared_ptr<engine::AsyncOperation> done)
{
    auto request = std::static_pointer_cast<Vexmoor::LoadingMenuData>(data);
    Vexmoor::SceneSettings* scene = request->loadScene.get();
    fmt::print("{} loading screen: {}\n", Now(), scene->name());
    if (scene->IsLoad()) {
        std::shared_ptr<engine::AsyncOperation> unload = scene->UnloadScene();
        if (unload) co_await unload;
    }
    std::shared_ptr<engine::AsyncOperation> load =
        scene->LoadSceneAsync(request->isActive, engine::LoadSceneMode::Single);
    co_await load;
    while (request->isActive && scene->IsInactive() && scene->IsLoad())
        co_await engine::NextFrame();
    done->Complete();
    if (request->completed) request->completed();
}

// ---- player -------------------------------------------------------------------------------------

void StandInPlayer::PopControlls()
{
    if (m_stack.empty()) return;
    m_controls = m_stack.back();
    m_stack.pop_back();
}

void StandInPlayer::EnableInput(std::int32_t controls, bool overrideData)
{
    m_controls = overrideData ? controls : m_controls | controls;
}

void StandInPlayer::DisableInput(std::int32_t controls, bool overrideData)
{
    m_controls = overrideData ? ~controls : m_controls & ~controls;
}

engine::Routine StandInPlayer::GameStart(int health, int shield, bool isChangeScene, engine::Vector3 position,
                                         engine::Quaternion rotation, Vexmoor::LevelSettings* level,
                                         Vexmoor::SceneSettings* scene)
{
    transform()->SetPositionAndRotation(position, rotation);
    // The player's creation switched its body's controller off until its game start.
    if (auto* controller = GetComponent<engine::CharacterController>()) controller->SetEnabled(true);
    m_health = static_cast<float>(health);
    m_shield = static_cast<float>(shield);
    SetHud(hud);
    if (hud != nullptr) hud->Open(Vexmoor::UI::Hud::HudMenuData(level));
    Vexmoor::TargetManager::Add(this);
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameStart);
    fmt::print("{} player placed in {} with health {}{}\n", Now(), scene != nullptr ? scene->name() : "?",
               health, isChangeScene ? " (scene change)" : "");
    co_await engine::NextFrame();
}

void StandInPlayer::Teleport(engine::Transform* target)
{
    transform()->SetPositionAndRotation(target->position(), target->rotation());
}

void StandInPlayer::ApplyDamage(const Vexmoor::IDamage& damage)
{
    if (IsDead()) return;
    m_health -= damage.GetDamage(*this);
    fmt::print("{} player health {:.0f}\n", Now(), std::max(m_health, 0.0f));
    if (IsDead()) Kill();
}

void StandInPlayer::Kill()
{
    m_health = 0.0f;
    // A level of the sample pack offers no revival: the first death fails it.
    Vexmoor::GameManager::EndLevel(GameScoreResult::Faild, "Player Is Dead.");
}

void StandInPlayer::OnFrame()
{
    if (!Vexmoor::Game::IsPlaying() || IsDead()) return;
    const float dt = engine::Time::deltaTime();
    m_cooldown -= dt;
    if (Allowed(Bits(PlayerControls::Rotate))) {
        const float yaw = engine::Input::mouseDelta().x * TURN_PER_PIXEL;
        transform()->SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f) * transform()->rotation());
    }
    if (Allowed(Bits(PlayerControls::Move))) {
        engine::Vector3 move;
        if (engine::Input::GetKey(engine::KeyCode::W)) move = move + transform()->forward();
        if (engine::Input::GetKey(engine::KeyCode::S)) move = move - transform()->forward();
        if (engine::Input::GetKey(engine::KeyCode::D)) move = move + transform()->right();
        if (engine::Input::GetKey(engine::KeyCode::A)) move = move - transform()->right();
        if (auto* controller = GetComponent<engine::CharacterController>())
            controller->Move(move.normalized() * (MOVE_SPEED * dt) + engine::Vector3(0.0f, -1.0f, 0.0f) * dt);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) m_gun = Gun::Pistol;
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha2)) m_gun = Gun::Shotgun;
    if (engine::Input::GetMouseButtonDown(0) && Allowed(Bits(PlayerControls::PrimaryShot)) &&
        m_cooldown <= 0.0f)
        Fire();
}

void StandInPlayer::Fire()
{
    bool hit = false;
    if (m_gun == Gun::Pistol) {
        hit = Ray(transform()->forward(), PISTOL_DAMAGE);
        m_cooldown = PISTOL_DELAY;
    } else {
        for (int pellet = 0; pellet < SHOTGUN_PELLETS; ++pellet) {
            const float yaw = SHOTGUN_SPREAD * (static_cast<float>(pellet) / (SHOTGUN_PELLETS - 1) - 0.5f);
            hit = Ray(engine::Quaternion::Euler(0.0f, yaw, 0.0f) * transform()->forward(),
                      SHOTGUN_PELLET_DAMAGE) ||
                  hit;
        }
        m_cooldown = SHOTGUN_DELAY;
    }
    const Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance();
    if (Vexmoor::LevelSettings* level = manager != nullptr ? manager->CurrentLevel() : nullptr)
        if (Vexmoor::Scoreboard* board = level->scoreboard.get()) board->AddShot(hit);
}

namespace {
// A gun's ray hit as every kind of enemy reads it (the zombies' hit volumes take only zombie damage).
class RayDamage final : public Vexmoor::IZombieDamage
{
public:
    RayDamage(float damage, const engine::Vector3& point, const engine::Vector3& direction,
              Vexmoor::Script* aggressor)
        : m_damage(damage), m_point(point), m_direction(direction), m_aggressor(aggressor)
    {
    }
    Vexmoor::DamageType GetDamageType() const override { return Vexmoor::DamageType::Raycast; }
    float GetDamage(const Vexmoor::IMortal&) const override { return m_damage; }
    engine::Vector3 GetPositon() const override { return m_point; }
    engine::Vector3 GetDirection() const override { return m_direction; }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return {}; }
    Vexmoor::Script* GetAggressor() const override { return m_aggressor; }
    bool IsRagdoll(Vexmoor::RagdollBones) const override { return false; }
    bool IsBrutality() const override { return false; }
    bool IsCritical() const override { return false; }

private:
    float m_damage;
    engine::Vector3 m_point;
    engine::Vector3 m_direction;
    Vexmoor::Script* m_aggressor;
};
} // namespace

bool StandInPlayer::Ray(const engine::Vector3& direction, float damage)
{
    engine::RaycastHit hit;
    const engine::Vector3 eyes = transform()->position() + engine::Vector3(0.0f, EYE_HEIGHT, 0.0f);
    if (!engine::Physics::Raycast(eyes, direction, hit, RANGE, SHOT_MASK)) return false;
    auto* target = hit.collider->gameObject()->GetComponent<Vexmoor::IAttackable>();
    if (target == nullptr || target->IsDead()) return false;
    target->ApplyDamage(RayDamage(damage, hit.point, direction, this));
    return true;
}

// ---- zombie -------------------------------------------------------------------------------------

void StandInZombie::Spawn(const Vexmoor::SpawnInfo& spawnInfo)
{
    m_info = spawnInfo;
    m_health = spawnInfo.GetHealth(BASE_HEALTH);
    m_dead = false;
    m_deadTime = 0.0f;
    m_strikeTime = 0.0f;
    SetSpawnPosition(spawnInfo.position, spawnInfo.rotation, spawnInfo.scale);
    if (auto* player = dynamic_cast<Vexmoor::ITarget*>(spawnInfo.player.get())) {
        SetTarget(player);
        MoveToTarget(player, REACH * 0.5f);
    }
}

void StandInZombie::OnFrame()
{
    GameAIController::OnFrame();
    if (!Vexmoor::Game::IsPlaying()) return;
    if (m_dead) {
        m_deadTime += engine::Time::deltaTime();
        return;
    }
    m_strikeTime -= engine::Time::deltaTime();
}

void StandInZombie::ArtificialIntelligenceUpdate()
{
    Vexmoor::Blackboard& board = *GetBlackboard();
    Vexmoor::ITarget* target = board.target.get();
    if (m_dead || target == nullptr || target->IsDead()) {
        board.speed = 0.0f;
        return;
    }
    const engine::Vector3 toTarget = target->transform()->position() - transform()->position();
    if (toTarget.magnitude() > REACH) {
        board.speed = WALK_SPEED * m_info.speed;
        MoveToTarget(target, REACH * 0.5f);
        return;
    }
    board.speed = 0.0f;
    if (m_strikeTime > 0.0f) return;
    m_strikeTime = STRIKE_DELAY;
    if (auto* victim = dynamic_cast<Vexmoor::IAttackable*>(target))
        victim->ApplyDamage(Vexmoor::HitDamage(m_info.GetDamage(BASE_DAMAGE), 0.0f,
                                               target->GetComponent<engine::Collider>(), this, false));
}

void StandInZombie::ApplyDamage(const Vexmoor::IDamage& damage)
{
    if (m_dead) return;
    m_health -= damage.GetDamage(*this);
    if (m_health <= 0.0f) Die(damage.GetAggressor());
}

void StandInZombie::Die(Vexmoor::Script* aggressor)
{
    if (m_dead) return;
    m_dead = true;
    GetBlackboard()->speed = 0.0f;
    PauseMove();
    const Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance();
    Vexmoor::LevelSettings* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    if (level != nullptr && level->scoreboard && m_info.enemySettings)
        level->scoreboard->AddKill(*m_info.enemySettings, false);
    AddEnemyKillInPlayerStats(aggressor, m_info.enemySettings.get());
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::KillEnemy);
    if (Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance()) spawner->Remove(this, false);
}

void RegisterStandIns()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    if (registry.FindComponent("Zombie") == nullptr) registry.RegisterComponent<StandInZombie>("Zombie");
    if (registry.FindAsset("ZombieSettings") == nullptr)
        registry.RegisterAsset<StandInZombieSettings>("ZombieSettings");
}

} // namespace vexmoor
