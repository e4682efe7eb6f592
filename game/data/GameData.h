#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/core/SystemLanguage.h"
#include "game/core/TimeSpan.h"
#include "game/data/GameDifficulty.h"
#include "game/data/InternalGameData.h"
#include "game/services/ISaveData.h"

namespace Vexmoor::Data {

class PlayerSettings;

// The one owner of the player's saved progress: the root record, its JSON document for the save
// services, a new game, the records by id (made on first ask), and the user settings kept in the
// preference store.
//
// The document is the root record written indented (JsonRecord): keys in field order, enumerations as
// integers, masked counters as {"value": n}. A document is read tolerantly (missing keys keep a new
// record's values, unknown keys are skipped) and then held to the game's limits: coins within [0, the
// wallet's ceiling], rank at least 1, counters never negative, at most 10 scores per difficulty (the
// best), played time a number of seconds from 0 to what a time span holds (else 0, with a warning).
// A value that a newer game may have written, a number that names no value of its enumeration, costs
// only what holds it: a record identified by it (a weapon, ammunition, attachment, skin, difficulty
// or prop record, an entry of a list of attachments or props) is dropped; the selected weapon,
// ammunition kind or skin reads as its default (Beretta, Default, None); each with one warning naming
// its place in the document. A text that is not such a document is a JsonError that names what is
// wrong, and then nothing changes.
//
// Played time: the seconds stored with the game plus the game time (the scaled clock) since the last
// load or new game; every document taken for a save stores that total.
//
// Main thread only.
class GameData final : public Singleton<GameData>, public Services::ISaveData
{
public:
    static constexpr float MIN_SENSIVILITY = 0.1f;
    static constexpr float MAX_SENSIVILITY = 6.0f;
    // The wallet's ceiling when no player settings are set.
    static constexpr int DEFAULT_MAX_MONEY = 9999999;

    // ISaveData.
    bool SaveRequiredUpdate(std::string_view buffer) override;
    bool IsLoaded() const override { return m_isLoaded; }
    // Writes the two information lines, stores the played time and answers the document.
    std::string GetSaveData() override;
    void LoadSaveData(std::string_view buffer) override { Load(buffer); }
    TimeSpan GetPlayedTime() const override { return PlayedTime(); }

    // Records by id, made and appended when missing.
    WeaponData& GetWeapon(Weapons::WeaponType weapon) { return m_data.GetWeapon(weapon); }
    LevelData& GetLevel(std::string_view level) { return m_data.GetLevel(level); }
    AchievementData& GetAchievement(std::string_view achievementID)
    {
        return m_data.GetAchievement(achievementID);
    }
    PropData& GetProp(PropType prop) { return m_data.GetProp(prop); }
    PlayerData& Player() { return m_data.player; }
    const PlayerData& Player() const { return m_data.player; }
    Weapons::WeaponType SelectedWeapon() const { return m_data.selectedWeapon; }
    // Selects the weapon when its record (made when missing) is owned or rented.
    void ChangeWeapon(Weapons::WeaponType weapon) { m_data.ChangeWeapon(weapon); }
    TimeSpan PlayedTime() const;
    // The played time a document holds, read as Load reads it (nothing is logged). Throws JsonError.
    static TimeSpan PlayedTimeOf(std::string_view document);

    bool IsEnableProp(PropType prop) { return m_data.IsEnableProp(prop); }
    bool IsDisableProp(PropType prop) const { return m_data.IsDisableProp(prop); }
    void EnableProp(PropType prop) { m_data.EnableProp(prop); }
    void DisableProp(PropType prop) { m_data.DisableProp(prop); }

    // Reads a document (see above) into a new root record that replaces the current one, marks the game
    // loaded and writes the two information lines. A missing, empty or blank text does nothing. Throws
    // JsonError (nothing changes). The player record's handlers stay and hear the new balance.
    void Load(std::string_view data);
    // A new game in the current root record (the loaded mark stays as it is). The player record's
    // handlers stay and hear the new balance.
    void Delete();

    // The root record, and its replacement by a finished one (the import of an older save builds a copy
    // and commits it here). The played time of this run goes on counting; the player record's handlers
    // stay and hear the new balance.
    const InternalGameData& data() const { return m_data; }
    void ReplaceData(InternalGameData data);

    // Whether the root record holds a game of this run: one loaded, started new or put in place by
    // ReplaceData. Until then it holds what the scene was authored with, which is nobody's progress.
    bool HasGame() const { return m_hasGame; }
    // Raised after a load, a new game or ReplaceData gave the game new records: the records handed out
    // before are gone (the player record excepted, which keeps its handlers).
    engine::Event<> OnChangeGame;

    // The player settings whose wallet ceiling bounds a loaded game's coins (authored; may be unset).
    void SetPlayerSettings(PlayerSettings* settings);
    int MaxMoney() const;

    // User settings, read from the preference store on every access and written at once.
    static int TextureQuality(); // 1 on a low-end device, else 0, when absent
    static void SetTextureQuality(int value);
    static float Sensibility();              // 3 when absent
    static void SetSensibility(float value); // clamped to [0.1, 6]
    // Sensibility as its 0..1 place between 0.1 and 6.
    static float NormalizeSensivility();
    static void SetNormalizeSensivility(float value); // value clamped to [0, 1]
    static bool EnableShadows();
    static void SetEnableShadows(bool value);
    static int MaxFrameRate(); // 30 when absent
    static void SetMaxFrameRate(int value);
    static bool MuteMusic();
    static void SetMuteMusic(bool value);
    static float AudioVolume();              // 1 when absent
    static void SetAudioVolume(float value); // clamped to [0, 1]
    static SystemLanguage Language();        // English when absent
    static void SetLanguage(SystemLanguage value);
    static bool AutoShot();
    static void SetAutoShot(bool value);
    static GameDifficulty Difficulty(); // Normal when absent
    static void SetDifficulty(GameDifficulty value);
    static bool AcceptPrivacyPolice();
    static void SetAcceptPrivacyPolice(bool value);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Registers the singleton; in release builds also applies the display settings: the screen never
    // sleeps, no soft vegetation, 2 bone weights per vertex on a low-end device (4 otherwise), vertical
    // sync every refresh, the texture reduction of TextureQuality.
    void OnCreate() override;

private:
    void WriteInformation() const;
    void RestartPlayedTime();

    // After the records changed: the game is held, the player record's handlers hear the balance, then
    // OnChangeGame is raised.
    void ChangedGame();

    InternalGameData m_data;
    bool m_isLoaded = false;
    bool m_hasGame = false;
    engine::Ref<PlayerSettings> m_playerSettings;
    double m_playedSince = 0.0;     // game time of the last load or new game
    std::size_t m_documentSize = 0; // of the last document written: the next one takes room for it at once
};

} // namespace Vexmoor::Data
