/*
 * Finds, creates and describes the records of one saved game. The four getters share FindOrAdd, so
 * asking for an id is enough to create its record, and the weapon and prop checks built on them
 * may grow the lists as well. A prop counts as enabled when its record is unlocked and its id is
 * in enablesProps; the two are kept separately.
 */
#include "game/data/InternalGameData.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

namespace {

// A list of records as a JSON array, the same way engine::Field describes a vector.
template <class T>
void RecordsField(engine::FieldVisitor& visitor, std::string_view name, std::deque<T>& records)
{
    // No count means the visitor does not want or have this list, and the current records stay
    // untouched.
    std::optional<std::size_t> count = visitor.BeginArray(name, records.size());
    if (!count) return;
    // The count answered may differ from the size offered, so the list is fitted to it before its
    // elements are visited.
    records.resize(*count);
    for (T& record : records)
        engine::Field(visitor, {}, record);
    visitor.EndArray();
}

template <class T, class Matches, class Make> T& FindOrAdd(std::deque<T>& records, Matches matches, Make make)
{
    for (T& record : records)
        if (matches(record)) return record;
    // Appending to the end of a deque leaves references to its elements valid, which callers
    // holding earlier records depend on; a vector would break them.
    return records.emplace_back(make());
}

} // namespace

WeaponData& InternalGameData::GetWeapon(Weapons::WeaponType weapon)
{
    return FindOrAdd(
        weapons, [weapon](const WeaponData& record) { return record.Equals(weapon); },
        [weapon] { return WeaponData(weapon); });
}

LevelData& InternalGameData::GetLevel(std::string_view level)
{
    return FindOrAdd(
        levels, [level](const LevelData& record) { return record.Equals(level); },
        [level] { return LevelData(std::string(level)); });
}

AchievementData& InternalGameData::GetAchievement(std::string_view achievementID)
{
    return FindOrAdd(
        achievements, [achievementID](const AchievementData& record) { return record.Equals(achievementID); },
        [achievementID] { return AchievementData(std::string(achievementID)); });
}

PropData& InternalGameData::GetProp(PropType prop)
{
    return FindOrAdd(
        props, [prop](const PropData& record) { return record.Equals(prop); },
        [prop] { return PropData(prop); });
}

void InternalGameData::ChangeWeapon(Weapons::WeaponType weapon)
{
    // Asking about a locked weapon still creates its record, but the selection stays.
    if (GetWeapon(weapon).IsUnlock()) selectedWeapon = weapon;
}

bool InternalGameData::IsEnableProp(PropType prop)
{
    return GetProp(prop).IsUnlock() && !IsDisableProp(prop);
}

bool InternalGameData::IsDisableProp(PropType prop) const
{
    // Despite its name, enablesProps lists the props that are switched on, so absence means
    // disabled.
    return std::find(enablesProps.begin(), enablesProps.end(), prop) == enablesProps.end();
}

void InternalGameData::EnableProp(PropType prop)
{
    // The second check keeps a prop from being listed twice, which lets DisableProp erase a single
    // entry.
    if (GetProp(prop).IsUnlock() && IsDisableProp(prop)) enablesProps.push_back(prop);
}

void InternalGameData::DisableProp(PropType prop)
{
    if (!GetProp(prop).IsUnlock()) return;
    const auto found = std::find(enablesProps.begin(), enablesProps.end(), prop);
    if (found != enablesProps.end()) enablesProps.erase(found);
}

void InternalGameData::Clear()
{
    weapons.clear();
    levels.clear();
    props.clear();
    enablesProps.clear();
    achievements.clear();
    player = PlayerData();
    selectedWeapon = Weapons::WeaponType::Beretta;
    playedTime = 0.0;
}

void InternalGameData::VisitFields(engine::FieldVisitor& visitor)
{
    // The names are the document's keys and the order is theirs; a renamed key would no longer be
    // found in existing saves.
    RecordsField(visitor, "weapons", weapons);
    RecordsField(visitor, "levels", levels);
    RecordsField(visitor, "props", props);
    engine::Field(visitor, "enablesProps", enablesProps);
    RecordsField(visitor, "achievements", achievements);
    engine::Field(visitor, "player", player);
    engine::Field(visitor, "selectedWeapon", selectedWeapon);
    engine::Field(visitor, "playedTime", playedTime);
}

} // namespace Vexmoor::Data
