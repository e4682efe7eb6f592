#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/MinMax.h"
#include "game/enemies/Wave.h"
#include "game/level/ActionType.h"
#include "game/level/TutorialAction.h"
#include "game/player/PlayerControls.h"
#include "game/ui/hud/HUDRenderElement.h"
#include "game/weapons/AttachmentId.h"

namespace engine {
class Collider;
class Sprite;
} // namespace engine

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor {

class EnemySettings;
class LanguageKey;
class Talk;

// The boss of a SpawnBoss step: its kind and the multipliers handed to the enemy spawner.
struct BossSpawnData
{
    engine::Ref<EnemySettings> settings;
    float health = 0.0f;
    float damage = 0.0f;
    float speed = 0.0f;
    float scale = 0.0f;
    bool focerSpawnAnimation = false;
    float spawnAnimationSpeed = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

// One row of a CharacterDelivery step: the tag of the characters to deliver and how many.
struct CharacterDeliveryData
{
    std::string tag;
    int count = 0;

    // True when the collider's object carries exactly this tag (the engine's tag comparison); the
    // delivery zone finds a collider's row with this equality.
    bool Equals(const engine::Collider& other) const;
    bool operator==(const engine::Collider& other) const { return Equals(other); }

    void VisitFields(engine::FieldVisitor& visitor);
};

// One step of a level script. One record carries the parameters of every kind; each kind reads its
// own fields (the level director's step table says which).
struct LevelAction
{
    // The helper line of a ShowHudDialogue step.
    struct HudDialogueData
    {
        engine::Ref<engine::Sprite> character;
        engine::Ref<LanguageKey> text;
        float duration = 0.0f;
        // Which side of the HUD.
        bool isUp = false;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    // The turn of a CameraLookAt step.
    struct CameraLookAtData
    {
        float speed = 0.0f;
        bool isAnimated = false;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    // One forced HUD element of a SetHUDRenderer step.
    struct HUDRenderer
    {
        UI::Hud::HUDRenderElement option = UI::Hud::HUDRenderElement::Pause;
        bool status = false;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    ActionType type = ActionType::ConfigSpawner;
    // The receiving object points the player's guide arrow at itself.
    bool enabledArrow = false;
    bool isWaitTimeDisplay = false;
    bool talkPauseGamePlay = false;
    bool unlimitedAmmo = false;
    bool checkWeaponsIsUnlock = false;
    bool isWeaponCameraEnable = false;
    bool keepObjects = false;
    bool objectiveCounter = false;
    bool floatinAnimatedDialogues = true;
    float waitTime = 0.0f;
    float actionDelay = 0.0f;
    float iconShowTime = 0.0f;
    float timeScale = 0.0f;
    float magazine = 0.0f;
    float floatinDialogeDuration = 0.0f;
    std::string objectiveID;
    // The named object a step is addressed to.
    std::string objectName;
    std::vector<std::string> objectNames;
    std::string audioEvent;
    int killCount = 0;
    int pickCount = 0;
    int counterValue = 0;
    // The counter value at which an enemy zone armed by this EnemyHunt step fails the level.
    int maxCounter = 0;
    int maxObjectiveCounter = 0;
    engine::Ref<LanguageKey> objectiveText;
    std::vector<engine::Ref<LanguageKey>> floatinDialogues;
    MinMax dialogueDelay{1.0f, 2.0f};
    // The wave of a ConfigSpawner step.
    Wave spawnConfig;
    engine::Ref<Weapons::WeaponSettings> weapon;
    std::vector<engine::Ref<Weapons::WeaponSettings>> weapons;
    std::vector<Weapons::AttachmentId> attachments;
    PlayerControls controls = PlayerControls::None;
    TutorialAction tutorialAction = TutorialAction::MoveCamera;
    PracticeType practiceType = PracticeType::Tactical;
    engine::TextAlignment floatingAllignment = engine::TextAlignment::TopLeft;
    engine::Ref<Talk> talk;
    engine::Ref<engine::Sprite> icon;
    // The boss of a SpawnBoss step.
    BossSpawnData boss;
    HudDialogueData hudDialogueData;
    CameraLookAtData cameraLookAt;
    std::vector<CharacterDeliveryData> characterDelivery;
    std::vector<HUDRenderer> hudRenderer;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor
