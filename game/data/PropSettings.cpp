/*
 * Turns calls on a gadget's settings asset into reads and changes of the current game's saved
 * state. The asset keeps no bought or enabled flag of its own: each state method fetches the game
 * through one helper, which throws when there is none, and passes on the asset's type. The visitor
 * methods cover the asset's texts, icons and type, not that state.
 */
#include "game/data/PropSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"
#include "game/data/GameData.h"

namespace Vexmoor::Data {

namespace {

GameData& Game(const PropSettings& prop)
{
    GameData* gameData = GameData::Instance();
    if (gameData == nullptr)
        throw engine::InvalidOperationException("PropSettings: no game data holds the state of " +
                                                prop.name());
    return *gameData;
}

} // namespace

void PropSettings::Unlock()
{
    GameData& game = Game(*this);
    // The record is marked bought before EnableProp runs, so the switch-on meets a gadget that is
    // already owned.
    game.GetProp(type).Unlock();
    game.EnableProp(type);
}

void PropSettings::Enable()
{
    Game(*this).EnableProp(type);
}

void PropSettings::Disable()
{
    Game(*this).DisableProp(type);
}

bool PropSettings::IsEnable() const
{
    return Game(*this).IsEnableProp(type);
}

bool PropSettings::IsDisable() const
{
    return Game(*this).IsDisableProp(type);
}

bool PropSettings::IsLock() const
{
    return Game(*this).GetProp(type).IsLock();
}

bool PropSettings::IsUnlock() const
{
    return Game(*this).GetProp(type).IsUnlock();
}

void PropSettings::Info::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "title", title);
    engine::Field(visitor, "info", info);
    engine::Field(visitor, "subInfo", subInfo);
}

void PropSettings::Icons::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "main", main);
    engine::Field(visitor, "preview", preview);
}

void PropSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "info", info);
    engine::Field(visitor, "icons", icons);
}

} // namespace Vexmoor::Data
