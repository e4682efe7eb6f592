/*
 * Exposes the level-step records to an engine FieldVisitor, pairing each member with a text key,
 * and matches delivery rows to colliders by tag. LevelAction is the root: it hands over its own
 * fields and the nested records, whose VisitFields methods list their inner fields. A visitor
 * learns of a member only through these lists, so a new member needs a line here as well as its
 * declaration. The keys repeat the member names letter for letter, odd spellings included, so
 * renaming a member and changing its key are separate decisions.
 */
#include "game/level/LevelAction.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"
#include "game/enemies/EnemySettings.h"
#include "game/ui/menus/Talk.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor {

void BossSpawnData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "settings", settings);
    // The four multipliers start at 0, not 1, so one that the visitor leaves untouched reaches the
    // spawner as 0.
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "scale", scale);
    engine::Field(visitor, "focerSpawnAnimation", focerSpawnAnimation);
    engine::Field(visitor, "spawnAnimationSpeed", spawnAnimationSpeed);
}

bool CharacterDeliveryData::Equals(const engine::Collider& other) const
{
    // Only the tag decides and count plays no part: a row with tag "Guest" and count 3 equals each
    // collider tagged "Guest", however many were delivered before.
    return other.CompareTag(tag);
}

void CharacterDeliveryData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "tag", tag);
    engine::Field(visitor, "count", count);
}

void LevelAction::HudDialogueData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "character", character);
    engine::Field(visitor, "text", text);
    engine::Field(visitor, "duration", duration);
    engine::Field(visitor, "isUp", isUp);
}

void LevelAction::CameraLookAtData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "isAnimated", isAnimated);
}

void LevelAction::HUDRenderer::VisitFields(engine::FieldVisitor& visitor)
{
    // A row left untouched by the visitor keeps its defaults, which name the Pause element with
    // status false.
    engine::Field(visitor, "option", option);
    engine::Field(visitor, "status", status);
}

void LevelAction::VisitFields(engine::FieldVisitor& visitor)
{
    // One flat list serves all step kinds: every field is visited whatever the type, so fields
    // that a kind does not read pass through too.
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "enabledArrow", enabledArrow);
    engine::Field(visitor, "isWaitTimeDisplay", isWaitTimeDisplay);
    engine::Field(visitor, "talkPauseGamePlay", talkPauseGamePlay);
    engine::Field(visitor, "unlimitedAmmo", unlimitedAmmo);
    engine::Field(visitor, "checkWeaponsIsUnlock", checkWeaponsIsUnlock);
    engine::Field(visitor, "isWeaponCameraEnable", isWeaponCameraEnable);
    engine::Field(visitor, "keepObjects", keepObjects);
    engine::Field(visitor, "objectiveCounter", objectiveCounter);
    // Unlike the other flags, this one starts true, so a visitor has to write false to turn it
    // off.
    engine::Field(visitor, "floatinAnimatedDialogues", floatinAnimatedDialogues);
    engine::Field(visitor, "waitTime", waitTime);
    engine::Field(visitor, "actionDelay", actionDelay);
    engine::Field(visitor, "iconShowTime", iconShowTime);
    engine::Field(visitor, "timeScale", timeScale);
    engine::Field(visitor, "magazine", magazine);
    engine::Field(visitor, "floatinDialogeDuration", floatinDialogeDuration);
    engine::Field(visitor, "objectiveID", objectiveID);
    engine::Field(visitor, "objectName", objectName);
    engine::Field(visitor, "objectNames", objectNames);
    engine::Field(visitor, "audioEvent", audioEvent);
    engine::Field(visitor, "killCount", killCount);
    engine::Field(visitor, "pickCount", pickCount);
    engine::Field(visitor, "counterValue", counterValue);
    engine::Field(visitor, "maxCounter", maxCounter);
    engine::Field(visitor, "maxObjectiveCounter", maxObjectiveCounter);
    engine::Field(visitor, "objectiveText", objectiveText);
    engine::Field(visitor, "floatinDialogues", floatinDialogues);
    // Starts as the range 1 to 2 rather than zero, and keeps it unless the visitor writes another.
    engine::Field(visitor, "dialogueDelay", dialogueDelay);
    engine::Field(visitor, "spawnConfig", spawnConfig);
    engine::Field(visitor, "weapon", weapon);
    engine::Field(visitor, "weapons", weapons);
    engine::Field(visitor, "attachments", attachments);
    engine::Field(visitor, "controls", controls);
    engine::Field(visitor, "tutorialAction", tutorialAction);
    engine::Field(visitor, "practiceType", practiceType);
    engine::Field(visitor, "floatingAllignment", floatingAllignment);
    engine::Field(visitor, "talk", talk);
    engine::Field(visitor, "icon", icon);
    engine::Field(visitor, "boss", boss);
    engine::Field(visitor, "hudDialogueData", hudDialogueData);
    engine::Field(visitor, "cameraLookAt", cameraLookAt);
    engine::Field(visitor, "characterDelivery", characterDelivery);
    engine::Field(visitor, "hudRenderer", hudRenderer);
}

} // namespace Vexmoor
