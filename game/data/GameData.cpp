/*
 * Keeps one saved game in memory and moves it between its JSON text, the running game and the save
 * services. A load parses the text into a separate root record, drops what carries unknown
 * enumeration values, applies the limits and only then replaces the current record. Load, Delete
 * and ReplaceData all end in ChangedGame, which tells the listeners. Played time is split between
 * seconds stored in the record and a start mark on the game clock, so the two must be changed
 * together. The user settings are static and go straight to the preference store, outside the
 * record.
 */
#include "game/data/GameData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PreferencesSystem.h"
#include "game/core/Log.h"
#include "game/core/Script.h"
#include "game/core/StringUtility.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedTime.h"

namespace Vexmoor::Data {

namespace {

// These texts are the names the player's choices are stored under; changing one makes an existing
// choice read as its default.
constexpr const char* TEXTURE_QUALITY_KEY = "texture-quality";
constexpr const char* SENSIBILITY_KEY = "sensibility";
constexpr const char* ENABLE_SHADOWS_KEY = "enable-shadows";
constexpr const char* MAX_FRAME_RATE_KEY = "max-frame-rate";
constexpr const char* MUTE_MUSIC_KEY = "mute-music";
constexpr const char* AUDIO_VOLUME_KEY = "audio-volume";
constexpr const char* LANGUAGE_KEY = "language";
constexpr const char* AUTO_SHOT_KEY = "auto-shot";
constexpr const char* DIFFICULTY_KEY = "game-difficulty";
constexpr const char* ACCEPT_PRIVACY_KEY = "accept-privacy-police";

constexpr float DEFAULT_SENSIBILITY = 3.0f;
constexpr int DEFAULT_MAX_FRAME_RATE = 30;
constexpr float DEFAULT_AUDIO_VOLUME = 1.0f;

// A clamp that takes a value that is not a number to the lower bound.
float ClampNumber(float value, float low, float high)
{
    // std::clamp would hand a NaN back unchanged, because its comparisons with both bounds are
    // false.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

void SetFlag(const char* key, bool value)
{
    engine::Preferences::SetInt(key, value ? 1 : 0);
}

bool GetFlag(const char* key)
{
    // An absent flag reads as false, and a number other than 0 reads as true.
    return engine::Preferences::GetInt(key, 0) != 0;
}

void NotNegative(SafeInt32& counter)
{
    if (counter.Value() < 0) counter.Set(0);
}

double UsableSeconds(double seconds)
{
    return IsUsableSeconds(seconds) ? seconds : 0.0;
}

// A newer game's values are dropped after reading, not refused with the whole document.
constexpr engine::JsonRecord::UnnamedValues UNNAMED_VALUES = engine::JsonRecord::UnnamedValues::Keep;

// ---- Values a newer game may have written ------------------------------------------------------
// A document read with its unnamed enumeration values kept: a record identified by such a value is
// dropped, a single field holding one reads as its default; each with one warning naming its place
// in the document.

template <class E> bool IsNamed(E value)
{
    // An enumerator that EnumName has no text for counts as unknown here, so a new one needs its
    // name too, or loading would drop the records that use it.
    return !engine::EnumName(value).empty();
}

// Why a value is not one of its enumeration's, or nothing when it is.
template <class E> std::string Unnamed(E value, std::string_view type)
{
    if (IsNamed(value)) return {};
    // The number is widened so that it prints as a number whatever the enumeration's underlying
    // type; a difficulty of 7 gives "7 is not a value of GameDifficulty".
    return fmt::format("{} is not a value of {}", static_cast<std::int64_t>(value), type);
}

// Drops the elements for which `reason` names one, with a warning each ("weapons[2] is dropped: ...").
template <class List, class Reason> void DropElements(List& list, std::string_view path, Reason reason)
{
    // Counts positions in the document, not in the shrinking list: if the elements at 1 and 3 are
    // unknown, the warnings say [1] and [3], although the second stands at index 2 once the first
    // is erased.
    std::size_t place = 0;
    for (auto element = list.begin(); element != list.end(); ++place) {
        const std::string why = reason(*element);
        if (why.empty()) {
            ++element;
            continue;
        }
        Log::Warning(fmt::format("Saved game: {}[{}] is dropped: {}", path, place, why));
        // Erasing invalidates the iterator, so the walk goes on from the one erase returns, which
        // already is the next element; only the position is advanced by the loop.
        element = list.erase(element);
    }
}

template <class E> void ResetUnnamed(E& field, E reset, std::string_view path, std::string_view type)
{
    if (IsNamed(field)) return;
    // The warning comes before the assignment because it prints the number that is about to be
    // overwritten.
    Log::Warning(fmt::format("Saved game: {} holds {}, not a value of {}; it reads as {}", path,
                             static_cast<std::int64_t>(field), type, engine::EnumName(reset)));
    field = reset;
}

// Handles the contents of one weapon whose own id is known. Single selections fall back to a
// default, list entries are removed, and the path prefix gives warnings such as
// "weapons[2].skins[0]".
void DropUnnamedValues(WeaponData& weapon, const std::string& path)
{
    ResetUnnamed(weapon.selectedBullet, Weapons::BulletType::Default, path + ".selectedBullet", "BulletType");
    ResetUnnamed(weapon.selectedSkin, SkinID::None, path + ".selectedSkin", "SkinID");
    DropElements(weapon.enableAttachments, path + ".enableAttachments",
                 [](Weapons::AttachmentId id) { return Unnamed(id, "AttachmentId"); });
    DropElements(weapon.bullets, path + ".bullets",
                 [](const BulletData& bullet) { return Unnamed(bullet.id, "BulletType"); });
    DropElements(weapon.attachments, path + ".attachments",
                 [](const AttachmentData& attachment) { return Unnamed(attachment.id, "AttachmentId"); });
    DropElements(weapon.skins, path + ".skins",
                 [](const SkinData& skin) { return Unnamed(skin.id, "SkinID"); });
}

void DropUnnamedValues(InternalGameData& data)
{
    // The contents go first, while each index still matches the document. A weapon with an unknown
    // id is passed over here because the next step drops it whole, which leaves one warning for it
    // instead of several.
    for (std::size_t i = 0; i < data.weapons.size(); ++i)
        if (IsNamed(data.weapons[i].id)) DropUnnamedValues(data.weapons[i], fmt::format("weapons[{}]", i));
    DropElements(data.weapons, "weapons",
                 [](const WeaponData& weapon) { return Unnamed(weapon.id, "WeaponType"); });
    // Levels are identified by text and are not dropped themselves, so their indexes stay those of
    // the document.
    for (std::size_t i = 0; i < data.levels.size(); ++i)
        DropElements(
            data.levels[i].difficulty, fmt::format("levels[{}].difficulty", i),
            [](const DifficultyData& difficulty) { return Unnamed(difficulty.type, "GameDifficulty"); });
    DropElements(data.props, "props", [](const PropData& prop) { return Unnamed(prop.id, "PropType"); });
    DropElements(data.enablesProps, "enablesProps", [](PropType prop) { return Unnamed(prop, "PropType"); });
    ResetUnnamed(data.selectedWeapon, Weapons::WeaponType::Beretta, "selectedWeapon", "WeaponType");
}

// What a loaded document may not hold, however it was written.
void ApplyLoadLimits(InternalGameData& data, int maxMoney)
{
    PlayerData& player = data.player;
    // Clamped against the ceiling passed in, so lowering the ceiling in the player settings cuts
    // the coins of an older save at its next load.
    player.money.Set(PlayerData::Clamp(player.money.Value(), maxMoney));
    if (player.level.Value() < 1) player.level.Set(1);
    NotNegative(player.experience);
    NotNegative(player.spentMoney);
    NotNegative(player.totalExperience);
    for (WeaponData& weapon : data.weapons) {
        for (BulletData& bullet : weapon.bullets)
            NotNegative(bullet.count);
        NotNegative(weapon.stats.shots.count);
        NotNegative(weapon.stats.shots.succesfull);
        NotNegative(weapon.stats.shots.headshots);
        for (WeaponKillData& kill : weapon.stats.kills)
            NotNegative(kill.count);
        // Unusable weapon time becomes 0 without a warning, unlike the played time of the whole
        // game below.
        weapon.stats.time = UsableSeconds(weapon.stats.time);
    }
    for (LevelData& level : data.levels)
        for (DifficultyData& difficulty : level.difficulty)
            difficulty.KeepBestScores();
    if (!IsUsableSeconds(data.playedTime)) {
        // A plain zero is replaced by zero without a message. NaN compares unequal to 0, so it is
        // reported.
        if (data.playedTime != 0.0)
            Log::Warning(
                fmt::format("Saved game: playedTime holds {}, not a time the game counts; it reads as 0",
                            data.playedTime));
        data.playedTime = 0.0;
    }
}

// Looks at the Normal difficulty alone: a level unlocked only on Hard is not counted.
std::size_t CountUnlockedLevels(const InternalGameData& data)
{
    return static_cast<std::size_t>(
        std::count_if(data.levels.begin(), data.levels.end(),
                      [](const LevelData& level) { return level.IsUnlock(GameDifficulty::Normal); }));
}

} // namespace

void GameData::OnCreate()
{
    Singleton<GameData>::OnCreate();
    RestartPlayedTime();
    if (Script::IsReleaseBuild()) {
        engine::Screen::SetSleepTimeout(engine::SleepTimeout::NEVER_SLEEP);
        engine::QualitySettings::SetSoftVegetation(false);
        engine::QualitySettings::SetSkinWeights(
            Script::IsLowerHardwareDevice() ? engine::SkinWeights::TwoBones : engine::SkinWeights::FourBones);
        engine::QualitySettings::SetVSyncCount(1);
        // SetTextureQuality only stores its number; this line hands the stored number, or the
        // device's default, to the engine.
        engine::QualitySettings::SetMasterTextureLimit(TextureQuality());
    }
}

bool GameData::SaveRequiredUpdate(std::string_view)
{
    // The answer does not depend on the text passed in.
    return true;
}

std::string GameData::GetSaveData()
{
    WriteInformation();
    const double now = engine::Time::timeAsDouble();
    // Folds the time since the mark into the record and then moves the mark, so no second is
    // counted twice. With 100 stored, a mark of 20 and a clock of 50, the record becomes 130 and
    // the mark 50; a save at 60 then adds 10 and gives 140.
    m_data.playedTime = UsableSeconds(m_data.playedTime + (now - m_playedSince));
    m_playedSince = now;
    // The size of the previous document is passed as a hint for the room to reserve; it is 0 for
    // the first one.
    std::string document = engine::JsonRecord::Write(m_data, true, m_documentSize);
    m_documentSize = document.size();
    return document;
}

TimeSpan GameData::PlayedTime() const
{
    // The same sum as in GetSaveData, but neither the record nor the mark is changed, so it can be
    // asked at any time.
    return TimeSpanOfSeconds(
        UsableSeconds(m_data.playedTime + (engine::Time::timeAsDouble() - m_playedSince)));
}

TimeSpan GameData::PlayedTimeOf(std::string_view document)
{
    // Keeping unnamed values lets a newer game's document be read here too. Nothing needs
    // dropping, since only the seconds are taken from the temporary record.
    return TimeSpanOfSeconds(
        UsableSeconds(engine::JsonRecord::Parse<InternalGameData>(document, UNNAMED_VALUES).playedTime));
}

void GameData::Load(std::string_view data)
{
    if (!StringUtility::IsValid(data)) return;
    // Parsed into a local record so that an exception leaves m_data, the loaded mark and the clock
    // as they were.
    InternalGameData loaded = engine::JsonRecord::Parse<InternalGameData>(data, UNNAMED_VALUES);
    // Dropping runs before the limits, so these are applied only to records that stay.
    DropUnnamedValues(loaded);
    ApplyLoadLimits(loaded, MaxMoney());
    m_data = std::move(loaded);
    m_isLoaded = true;
    RestartPlayedTime();
    WriteInformation();
    // Comes last, so that handlers already find the new records, the loaded mark and the restarted
    // clock.
    ChangedGame();
}

void GameData::Delete()
{
    m_data.Clear();
    // Without a new mark, the time played in the previous game would be added to the new one.
    RestartPlayedTime();
    ChangedGame();
}

// The record is taken as given: neither DropUnnamedValues nor ApplyLoadLimits runs on it. The mark
// is left alone, so the next total is the incoming playedTime plus the time since the earlier
// mark.
void GameData::ReplaceData(InternalGameData data)
{
    m_data = std::move(data);
    ChangedGame();
}

void GameData::ChangedGame()
{
    // Set before the events, so a handler that asks HasGame gets true.
    m_hasGame = true;
    m_data.player.OnChangeMoney.Invoke(m_data.player.Money());
    OnChangeGame.Invoke();
}

void GameData::SetPlayerSettings(PlayerSettings* settings)
{
    m_playerSettings = settings;
}

int GameData::MaxMoney() const
{
    const PlayerSettings* settings = m_playerSettings.get();
    return settings != nullptr ? settings->maxMoney : DEFAULT_MAX_MONEY;
}

void GameData::WriteInformation() const
{
    Log::Info("Load Levels:", std::to_string(m_data.levels.size()));
    Log::Info("Unclol Levels:", std::to_string(CountUnlockedLevels(m_data)));
}

void GameData::RestartPlayedTime()
{
    // The clock is read only while a runtime is current; without one the mark is 0.
    m_playedSince = engine::Runtime::TryCurrent() != nullptr ? engine::Time::timeAsDouble() : 0.0;
}

// ---- user settings ----------------------------------------------------------------------------

int GameData::TextureQuality()
{
    return engine::Preferences::GetInt(TEXTURE_QUALITY_KEY, Script::IsLowerHardwareDevice() ? 1 : 0);
}

void GameData::SetTextureQuality(int value)
{
    engine::Preferences::SetInt(TEXTURE_QUALITY_KEY, value);
}

float GameData::Sensibility()
{
    return engine::Preferences::GetFloat(SENSIBILITY_KEY, DEFAULT_SENSIBILITY);
}

void GameData::SetSensibility(float value)
{
    engine::Preferences::SetFloat(SENSIBILITY_KEY, ClampNumber(value, MIN_SENSIVILITY, MAX_SENSIVILITY));
}

float GameData::NormalizeSensivility()
{
    // The default of 3 gives (3 - 0.1) / 5.9, about 0.49. The clamp is needed because Sensibility
    // returns the stored number unchecked, which may lie outside the range.
    return ClampNumber((Sensibility() - MIN_SENSIVILITY) / (MAX_SENSIVILITY - MIN_SENSIVILITY), 0.0f, 1.0f);
}

void GameData::SetNormalizeSensivility(float value)
{
    // The inverse of NormalizeSensivility: 0 gives 0.1, 0.5 gives 3.05 and 1 gives 6. A NaN is
    // taken as 0.
    SetSensibility(MIN_SENSIVILITY + (MAX_SENSIVILITY - MIN_SENSIVILITY) * ClampNumber(value, 0.0f, 1.0f));
}

bool GameData::EnableShadows()
{
    return GetFlag(ENABLE_SHADOWS_KEY);
}

void GameData::SetEnableShadows(bool value)
{
    SetFlag(ENABLE_SHADOWS_KEY, value);
}

int GameData::MaxFrameRate()
{
    return engine::Preferences::GetInt(MAX_FRAME_RATE_KEY, DEFAULT_MAX_FRAME_RATE);
}

void GameData::SetMaxFrameRate(int value)
{
    engine::Preferences::SetInt(MAX_FRAME_RATE_KEY, value);
}

bool GameData::MuteMusic()
{
    return GetFlag(MUTE_MUSIC_KEY);
}

void GameData::SetMuteMusic(bool value)
{
    SetFlag(MUTE_MUSIC_KEY, value);
}

float GameData::AudioVolume()
{
    return engine::Preferences::GetFloat(AUDIO_VOLUME_KEY, DEFAULT_AUDIO_VOLUME);
}

void GameData::SetAudioVolume(float value)
{
    engine::Preferences::SetFloat(AUDIO_VOLUME_KEY, ClampNumber(value, 0.0f, 1.0f));
}

SystemLanguage GameData::Language()
{
    // The enumerator's number is what is stored, so renumbering the languages would change the
    // meaning of choices already made.
    return static_cast<SystemLanguage>(
        engine::Preferences::GetInt(LANGUAGE_KEY, static_cast<int>(SystemLanguage::English)));
}

void GameData::SetLanguage(SystemLanguage value)
{
    engine::Preferences::SetInt(LANGUAGE_KEY, static_cast<int>(value));
}

bool GameData::AutoShot()
{
    return GetFlag(AUTO_SHOT_KEY);
}

void GameData::SetAutoShot(bool value)
{
    SetFlag(AUTO_SHOT_KEY, value);
}

GameDifficulty GameData::Difficulty()
{
    // Stored by number like the language, for example 1000 for Survival.
    return static_cast<GameDifficulty>(
        engine::Preferences::GetInt(DIFFICULTY_KEY, static_cast<int>(GameDifficulty::Normal)));
}

void GameData::SetDifficulty(GameDifficulty value)
{
    engine::Preferences::SetInt(DIFFICULTY_KEY, static_cast<int>(value));
}

bool GameData::AcceptPrivacyPolice()
{
    return GetFlag(ACCEPT_PRIVACY_KEY);
}

void GameData::SetAcceptPrivacyPolice(bool value)
{
    SetFlag(ACCEPT_PRIVACY_KEY, value);
}

// The loaded and held marks, the clock mark and the document size are not visited: they describe
// this run only.
void GameData::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<GameData>::VisitFields(visitor);
    engine::Field(visitor, "m_data", m_data);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
}

} // namespace Vexmoor::Data
