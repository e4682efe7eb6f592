/*
 * Carries out one step of a level script per call of Execute. The step first goes to
 * ExecuteInstant, whose kinds finish without suspending; the others suspend the routine until a
 * timer, a completion signal or a completer resumes it. Helpers throw StepFieldError for content a
 * step cannot do without, and Execute turns that into a failed level through the GameManager. The
 * runner's only member is the reference to that manager: player, HUD and spawner are looked up
 * when a step uses them, since they may be gone or replaced after a wait. Time scale and player
 * controls are shared state that outlasts a step.
 */
#include "game/level/LevelActionRunner.h"

#include <exception>
#include <fmt/format.h>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/GameAnalytics.h"
#include "game/core/LanguageKey.h"
#include "game/core/Log.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/level/LevelContentException.h"
#include "game/level/LevelSettings.h"
#include "game/level/LevelWaits.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/FloatinDialogueSpawner.h"
#include "game/ui/hud/FloatingDialogueManager.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/Talk.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ParachuteSpawner.h"

namespace Vexmoor {

using Player::PlayerHandler;

namespace {
using UI::Hud::HudMenu;
using UI::Hud::HUDRenderElement;

// The channels a ChangeWeapon step takes away: the previous and next weapon and the weapon menu.
constexpr std::int32_t WEAPON_CHANGE_CONTROLS = static_cast<std::int32_t>(PlayerControls::PrevWeapon) |
                                                static_cast<std::int32_t>(PlayerControls::NextWeapon) |
                                                static_cast<std::int32_t>(PlayerControls::ChangeWeaponMenu);
// The channels a BlockWeaponShot step takes away: the three fire buttons.
constexpr std::int32_t SHOT_CONTROLS = static_cast<std::int32_t>(PlayerControls::PrimaryShot) |
                                       static_cast<std::int32_t>(PlayerControls::SecondaryShot) |
                                       static_cast<std::int32_t>(PlayerControls::TertiaryShot);
// Pins both masks to their numbers, so a change of the PlayerControls values stops the build. 1048
// is 1024 + 16 + 8 and 12290 is 8192 + 4096 + 2: three bits each, none shared.
static_assert(WEAPON_CHANGE_CONTROLS == 1048 && SHOT_CONTROLS == 12290);

// The analytics service's standard tutorial events.
constexpr const char* EVENT_TUTORIAL_BEGIN = "tutorial_begin";
constexpr const char* EVENT_TUTORIAL_COMPLETE = "tutorial_complete";

// A step's content error: the field it lies in and what is wrong.
class StepFieldError : public std::runtime_error
{
public:
    // The problem goes to the base class and comes back through what(); the field is kept apart
    // because StepError takes the two as separate arguments.
    StepFieldError(std::string fieldName, const std::string& problem)
        : std::runtime_error(problem), field(std::move(fieldName))
    {
    }
    std::string field;
};

// Turns a failed precondition into the exception that Execute reports. The message is built before
// the condition is tested, so its arguments must be valid even when the condition is false: do not
// read the tested pointer in it.
void Require(bool condition, const char* field, const std::string& problem)
{
    if (!condition) throw StepFieldError(field, problem);
}

// For steps that are impossible without a player: throws instead of returning null. Do not keep
// the reference across a wait; PlayTalk asks for the instance again afterwards.
PlayerHandler& LivePlayer()
{
    PlayerHandler* player = PlayerHandler::Instance();
    if (player == nullptr) throw StepFieldError("type", "no player");
    return *player;
}

// Null when there is no player or the player has no HUD. Callers treat the HUD as optional and
// leave out the display work, in contrast to LivePlayer and Spawner, which throw.
HudMenu* Hud()
{
    PlayerHandler* player = PlayerHandler::Instance();
    return player != nullptr ? player->Hud() : nullptr;
}

// Fails the step when the manager has no spawner, so the spawner steps can use the result without
// a test.
EnemySpawner& Spawner(GameManager& manager)
{
    EnemySpawner* spawner = manager.Spawner();
    if (spawner == nullptr) throw StepFieldError("type", "no enemy spawner in the scene");
    return *spawner;
}
} // namespace

engine::Routine LevelActionRunner::Execute(LevelSettings* level, int index)
{
    // The reference points into the level's own list and is used across the waits below, so the
    // level must stay alive and its actions unchanged until the routine ends. The index is not
    // tested: it must lie between 0 and the number of actions less one.
    const LevelAction& action = level->actions[static_cast<std::size_t>(index)];
    try {
        // True means the step is done. Only kinds that ExecuteInstant does not know reach the
        // second switch.
        if (ExecuteInstant(*level, action)) co_return;
        switch (action.type) {
        case ActionType::WaitTime: {
            if (action.isWaitTimeDisplay)
                if (HudMenu* hud = Hud()) hud->SetMaxTime(action.waitTime);
            // Real time runs on at time scale 0, so this wait still ends after a PauseGame step.
            co_await engine::WaitForSecondsRealtime(action.waitTime);
            break;
        }
        case ActionType::Survive: {
            if (action.isWaitTimeDisplay)
                if (HudMenu* hud = Hud()) hud->SetMaxTime(action.waitTime);
            // Scaled time: at a time scale of 0.5 a waitTime of 10 takes 20 real seconds, and at 0
            // the wait stands still.
            co_await engine::WaitForSeconds(action.waitTime);
            break;
        }
        case ActionType::WaitSpawner: {
            // The wait object is a local of the coroutine, so it lives in its frame for as long as
            // the routine is suspended on it.
            WaitForEnemySpawner wait(&Spawner(m_manager));
            co_await wait;
            break;
        }
        case ActionType::WaitLoadScene: {
            HudMenu* hud = Hud();
            // ExitScene returns the seconds to wait before the scene may change; without a HUD the
            // wait is zero.
            co_await engine::WaitForSeconds(hud != nullptr ? hud->ExitScene() : 0.0f);
            co_await m_manager.ChangeScene(level);
            // The change can fail the level. Stopping here keeps the entry into a scene from being
            // shown for a level that has already ended.
            if (m_manager.Failed()) co_return;
            // Looked up again because the scene change may have replaced the player and its HUD,
            // which would leave the earlier pointer stale.
            hud = Hud();
            co_await engine::WaitForSeconds(hud != nullptr ? hud->EnterScene() : 0.0f);
            break;
        }
        case ActionType::Pick:
        case ActionType::Open:
        case ActionType::DestroyDoor:
        case ActionType::FollowCat:
        case ActionType::TakeCat:
            // The listener is called first, which sets the object to work; the routine then waits
            // for a completion signal of the same kind and adds one to the counter.
            m_manager.CallActionListener(action);
            co_await WaitSignalAndCount(action.type, true);
            break;
        case ActionType::CharacterDelivery:
            m_manager.CallActionListener(action);
            co_await WaitSignalAndCount(action.type, false);
            break;
        case ActionType::WaitKillEnemies: {
            WaitForKill wait(action.killCount, m_manager);
            co_await wait;
            break;
        }
        case ActionType::Talk:
            Require(static_cast<bool>(action.talk), "talk", "the step has no talk");
            // The result is dropped on purpose: the call only throws when there is no player, so
            // that the error arises here, inside the try block of Execute, before the talk starts.
            LivePlayer();
            co_await PlayTalk(action);
            break;
        case ActionType::WaitKillBoss:
            co_await WaitKillBoss(action);
            break;
        case ActionType::WaitForTutorialAction: {
            WaitForTutorialAction wait(m_manager, action.tutorialAction);
            co_await wait;
            break;
        }
        case ActionType::WaitForPractice: {
            WaitForPractice wait(m_manager, action.practiceType);
            co_await wait;
            break;
        }
        case ActionType::MultiPick:
            co_await MultiPick(action);
            break;
        case ActionType::ShowFloatinDialogue:
            ShowFloatinDialogue(action);
            // Waits as long as the line was told to show, so the next step does not start before
            // that time is over.
            co_await engine::WaitForSecondsRealtime(action.floatinDialogeDuration);
            break;
        case ActionType::ShowHudDialogue:
            co_await ShowHudDialogue(action);
            break;
        case ActionType::CameraLookAt: {
            engine::Transform* target = TransformOf(action);
            WaitForAction wait;
            // The target is resolved before this call, so an unknown name fails the level without
            // moving the camera. The camera gets the completer of the wait, and the step ends when
            // that is called.
            LivePlayer().LookAt(target, action.cameraLookAt.isAnimated, action.cameraLookAt.speed,
                                wait.Completer());
            co_await wait;
            break;
        }
        // Reached by a kind that neither switch handles. A new ActionType therefore needs a case
        // here if it waits, or in ExecuteInstant if it does not.
        default:
            engine::Debug::LogError(
                fmt::format("Action not defined:{0}", static_cast<std::int32_t>(action.type)));
            break;
        }
    } catch (const StepFieldError& error) {
        // This handler must stay ahead of the general one: StepFieldError is itself a
        // std::exception, and in the other order the name of the faulty field would be lost.
        m_manager.Fail(LevelContentException::StepError(*level, static_cast<std::size_t>(index), action.type,
                                                        error.field, error.what()));
    } catch (const std::exception& error) {
        // Other exceptions carry no field, so they are reported under "type".
        m_manager.Fail(LevelContentException::StepError(*level, static_cast<std::size_t>(index), action.type,
                                                        "type", error.what()));
    }
}

// Returns false from the default case alone. True also covers a step that found nothing to do,
// such as SpawnBoss with an unknown name, so Execute does not go on to log it as undefined.
// Exceptions pass through to the handlers in Execute.
bool LevelActionRunner::ExecuteInstant(const LevelSettings& level, const LevelAction& action)
{
    switch (action.type) {
    case ActionType::ConfigSpawner:
        ConfigSpawner(level, action);
        return true;
    case ActionType::StartSpawn:
        Spawner(m_manager).UnPause(action.actionDelay);
        return true;
    case ActionType::StopSpawn:
        Spawner(m_manager).Pause();
        return true;
    case ActionType::NewObjective:
        m_manager.PostObjective(action);
        return true;
    case ActionType::AttackObjective:
        m_manager.CallActionListener(action);
        return true;
    case ActionType::DisableObjects:
        for (const std::string& name : action.objectNames)
            m_manager.ObjectSetActive(name, false);
        return true;
    case ActionType::EnableObjects:
        for (const std::string& name : action.objectNames)
            m_manager.ObjectSetActive(name, true);
        return true;
    case ActionType::DisableSoldierMove:
    case ActionType::EnableSoldierMove:
    case ActionType::EnemyHunt:
        CallEach(action);
        return true;
    case ActionType::ChangeWeapon:
        ChangeWeapon(action);
        return true;
    case ActionType::BlockWeaponShot:
        LivePlayer().DisableInput(SHOT_CONTROLS, false);
        return true;
    case ActionType::SpawnBoss:
        SpawnBoss(action);
        return true;
    case ActionType::StopParachuteItems:
        // Without a parachute spawner there is nothing to stop, and the step still counts as done.
        if (ParachuteSpawner* parachutes = ParachuteSpawner::Instance()) parachutes->Stop();
        return true;
    case ActionType::BeginTutorial:
        Game::SetIsTutorial(true);
        GameAnalytics::Report(EVENT_TUTORIAL_BEGIN);
        return true;
    case ActionType::EndTutorial:
        Game::SetIsTutorial(false);
        GameAnalytics::Report(EVENT_TUTORIAL_COMPLETE);
        return true;
    case ActionType::SetControls:
        LivePlayer().EnableInput(static_cast<std::int32_t>(action.controls), true);
        return true;
    case ActionType::SetTimeScale:
        engine::Time::SetTimeScale(action.timeScale);
        return true;
    case ActionType::DisableWeapons:
        // Empty references are skipped rather than failing the level. The player is looked up only
        // for a live entry, so an empty list needs no player.
        for (const engine::Ref<Weapons::WeaponSettings>& weapon : action.weapons)
            if (Weapons::WeaponSettings* live = weapon.get()) LivePlayer().RemoveEnableWeapon(live);
        return true;
    case ActionType::EnableWeapons:
        for (const engine::Ref<Weapons::WeaponSettings>& weapon : action.weapons)
            if (Weapons::WeaponSettings* live = weapon.get())
                LivePlayer().AddEnableWeapon(live, action.checkWeaponsIsUnlock);
        return true;
    case ActionType::SetUnlimitedAmmo:
        LivePlayer().SetUnlimitedAmmo(action.unlimitedAmmo);
        return true;
    case ActionType::SetHUDRenderer:
        if (HudMenu* hud = Hud())
            for (const LevelAction::HUDRenderer& entry : action.hudRenderer)
                hud->ForceRenderOption(entry.option, entry.status);
        return true;
    case ActionType::SetWeaponCamera:
        LivePlayer().SetWeaponCameraEanble(action.isWeaponCameraEnable);
        return true;
    case ActionType::SetWeaponBullets:
        SetWeaponBullets(action);
        return true;
    case ActionType::SetAttachmentBlackList:
        LivePlayer().SetAttachmentBlackList(action.attachments);
        return true;
    case ActionType::SetCounter:
        m_manager.SetCounter(action.counterValue);
        return true;
    case ActionType::SetClock:
        // Only sets the time on the HUD and goes on at once; WaitTime and Survive are the steps
        // that also wait for it.
        if (HudMenu* hud = Hud()) hud->SetMaxTime(action.waitTime);
        return true;
    case ActionType::CompleteObjective:
        m_manager.CompleteObjective(action.objectiveID);
        return true;
    case ActionType::RespawnPlayer:
        RespawnPlayer(action);
        return true;
    case ActionType::FloatinDialogueStart:
        FloatinDialogueStart(action);
        return true;
    case ActionType::FloatinDialogueStop: {
        FloatinDialogueSpawner* spawner = FloatinDialogueSpawner::Instance();
        Require(spawner != nullptr, "type",
                "no FloatinDialogueSpawner in the scene or on the persistent object");
        spawner->Stop();
        return true;
    }
    case ActionType::PauseGame:
        // The scale stays at 0 after the step. A following WaitTime of 5 still ends after 5 real
        // seconds, while a Survive cannot end until something raises the scale.
        engine::Time::SetTimeScale(0.0f);
        return true;
    case ActionType::UnPauseGame:
        engine::Time::SetTimeScale(1.0f);
        return true;
    case ActionType::EmitAudio: {
        AudioManager* audio = AudioManager::Instance();
        Require(audio != nullptr, "audioEvent", "no AudioManager to play the event");
        audio->Play(action.audioEvent, nullptr);
        return true;
    }
    default:
        return false;
    }
}

void LevelActionRunner::ConfigSpawner(const LevelSettings& level, const LevelAction& action)
{
    // A wave without rows is a missing wave: it could spawn nothing.
    if (action.spawnConfig.spawnEnemies.empty()) {
        // Logged, not thrown: the level goes on, and the spawner keeps the configuration it had
        // because SetWaveConfig is not reached.
        Log::Error("Spawn Config is null: ", level.name());
        return;
    }
    Spawner(m_manager).SetWaveConfig(action.spawnConfig);
}

// Hands the same step to each named object in list order. An empty list calls nobody, and a name
// listed twice is called twice.
void LevelActionRunner::CallEach(const LevelAction& action)
{
    for (const std::string& name : action.objectNames)
        m_manager.CallActionListener(name, action);
}

void LevelActionRunner::SpawnBoss(const LevelAction& action)
{
    IActionObject* object = m_manager.FindActionObject(action.objectName);
    // An object the scene does not hold makes the step do nothing; LevelContentCheck likewise
    // leaves out its boss check for such a name.
    if (object == nullptr) return;
    // A cast across interfaces: it succeeds only if the object that implements IActionObject is
    // also an IEnemy. An object that exists but is no enemy fails the level, unlike a missing one.
    auto* boss = dynamic_cast<IEnemy*>(object);
    Require(boss != nullptr, "objectName",
            fmt::format("the action object {} is no enemy", action.objectName));
    Require(static_cast<bool>(action.boss.settings), "boss.settings", "the step has no enemy kind");
    const BossSpawnData& data = action.boss;
    Spawner(m_manager).Spawn(boss, data.settings.get(), data.health, data.damage, data.speed, data.scale,
                             data.focerSpawnAnimation, data.spawnAnimationSpeed);
}

void LevelActionRunner::ChangeWeapon(const LevelAction& action)
{
    const Weapons::WeaponSettings* weapon = action.weapon.get();
    Require(weapon != nullptr, "weapon", "the step has no weapon");
    PlayerHandler& player = LivePlayer();
    player.ChangeWeapon(weapon->type, true, false);
    // The swap comes before the change channels are taken away, so the player is left holding the
    // weapon of the step.
    player.DisableInput(WEAPON_CHANGE_CONTROLS, false);
    if (HudMenu* hud = Hud()) hud->ForceRenderOption(HUDRenderElement::ChangeWeaponButtons, false);
}

void LevelActionRunner::SetWeaponBullets(const LevelAction& action)
{
    PlayerHandler& player = LivePlayer();
    // The cast gives null for a weapon without a magazine interface and also for no current
    // weapon. The magazine is then left alone, but the ammo flag below is set in either case.
    if (auto* magazine = dynamic_cast<Weapons::IRelodableWeapon*>(player.CurrentWeapon()))
        magazine->SetMagazine(action.magazine);
    player.SetUnlimitedAmmo(action.unlimitedAmmo);
}

void LevelActionRunner::RespawnPlayer(const LevelAction& action)
{
    // An unknown object leaves the player in place. The player is required only once the object is
    // found.
    if (IActionObject* object = m_manager.FindActionObject(action.objectName))
        LivePlayer().Teleport(object->transform());
}

void LevelActionRunner::FloatinDialogueStart(const LevelAction& action)
{
    FloatinDialogueSpawner* spawner = FloatinDialogueSpawner::Instance();
    Require(spawner != nullptr, "type", "no FloatinDialogueSpawner in the scene or on the persistent object");
    const std::vector<engine::Transform*> targets = m_manager.GetTransforms(action.objectNames, true);
    // Hands the whole set over and returns without waiting; the lines are then the spawner's work
    // until a FloatinDialogueStop step calls its Stop.
    spawner->Play(targets, action.floatinDialogues, action.dialogueDelay, action.floatinDialogeDuration,
                  action.floatingAllignment, action.floatinAnimatedDialogues);
}

// Takes the kind by value, so it does not depend on the step after the start. The counter goes up
// only once the signal has come; with count false it is left to others.
engine::Routine LevelActionRunner::WaitSignalAndCount(ActionType type, bool count)
{
    WaitForCompletedAction wait(type);
    co_await wait;
    if (count) m_manager.IncrementCounter(1);
}

engine::Routine LevelActionRunner::PlayTalk(const LevelAction& action)
{
    Talk* talk = action.talk.get();
    // A talk of another type ends the step here, before controls or time scale are touched, so
    // there is nothing to restore.
    if (talk == nullptr || (talk->type != TalkType::Hud && talk->type != TalkType::Full)) co_return;
    PlayerHandler& player = LivePlayer();
    // The controls must be saved before they are disabled below; the PopControlls after the wait
    // brings this saved state back.
    player.PushControlls();
    // A Full talk stops the game whatever the flag says; a Hud talk stops it only with
    // talkPauseGamePlay.
    if (action.talkPauseGamePlay || talk->type == TalkType::Full) {
        engine::Time::SetTimeScale(0.0f);
        player.DisableInput(ALL_PLAYER_CONTROLS, false);
    }
    if (HudMenu* hud = Hud()) {
        hud->ShowPickIcon(action.icon.get(), action.iconShowTime);
        hud->ShowTalk(talk);
    }
    WaitForCompletedAction wait(ActionType::Talk);
    co_await wait;
    // Asks for the instance again, as the player may have gone during the talk; the reference
    // taken above must not be used here.
    if (PlayerHandler* live = PlayerHandler::Instance()) live->PopControlls();
    // Sets normal speed whether or not the talk paused the game, so a scale of 0.5 from an earlier
    // SetTimeScale ends with the talk.
    engine::Time::SetTimeScale(1.0f);
}

engine::Routine LevelActionRunner::MultiPick(const LevelAction& action)
{
    CallEach(action);
    // Needs pickCount signals, not one per object. With five names and a pickCount of 3 the step
    // ends after three picks and adds 3 to the counter; a pickCount of 0 waits for nothing.
    for (int picked = 0; picked < action.pickCount; ++picked)
        co_await WaitSignalAndCount(ActionType::MultiPick, true);
    // Switches off all the named objects, those not picked included, unless the step keeps them.
    if (!action.keepObjects)
        for (const std::string& name : action.objectNames)
            m_manager.ObjectSetActive(name, false);
}

engine::Routine LevelActionRunner::WaitKillBoss(const LevelAction& action)
{
    auto* boss = dynamic_cast<IEnemy*>(m_manager.FindActionObject(action.objectName));
    // Covers both a missing object and one that is no enemy, since a cast of null gives null. The
    // step then ends at once instead of waiting for a kill that cannot come.
    if (boss == nullptr) co_return;
    WaitForKillEnemy wait(boss);
    co_await wait;
    // Read only after the wait, so it tells whether the player is dead at the moment the boss wait
    // ends.
    const PlayerHandler* player = PlayerHandler::Instance();
    if (player != nullptr && player->IsDead()) m_manager.KillGameManager();
}

engine::Transform* LevelActionRunner::TransformOf(const LevelAction& action)
{
    try {
        return m_manager.GetTransform(action.objectName, true);
    } catch (const LevelContentException& error) {
        // Rethrown with its field: otherwise the general handler in Execute would blame "type"
        // instead of the wrong objectName.
        throw StepFieldError("objectName", error.what());
    }
}

void LevelActionRunner::ShowFloatinDialogue(const LevelAction& action)
{
    engine::Transform* target = TransformOf(action);
    Require(!action.floatinDialogues.empty(), "floatinDialogues", "the step has no lines");
    FloatingDialogueManager* dialogues = FloatingDialogueManager::Instance();
    Require(dialogues != nullptr, "type",
            "no FloatingDialogueManager in the scene or on the persistent object");
    // One line is picked at random. The check above keeps count at 1 or more, and the index is
    // valid only because Range leaves out its upper bound: three lines give 0, 1 or 2.
    const int count = static_cast<int>(action.floatinDialogues.size());
    LanguageKey* line =
        action.floatinDialogues[static_cast<std::size_t>(engine::Random::Range(0, count))].get();
    dialogues->Add(target, line, action.floatinDialogeDuration, action.floatinAnimatedDialogues,
                   action.floatingAllignment);
}

engine::Routine LevelActionRunner::ShowHudDialogue(const LevelAction& action)
{
    HudMenu* hud = Hud();
    // Without a HUD nobody could call the completer, so the step ends here instead of waiting.
    if (hud == nullptr) co_return;
    WaitForAction wait;
    const LevelAction::HudDialogueData& data = action.hudDialogueData;
    hud->ShowHelperDialogue(data.character.get(), data.text.get(), data.duration, data.isUp,
                            wait.Completer());
    co_await wait;
    // The HUD is looked up again, because the pointer from before the wait may no longer be valid.
    if (HudMenu* live = Hud()) live->HideHelperDialogue();
}

} // namespace Vexmoor
