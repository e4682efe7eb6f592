/*
 * Spoils stored snapshots and whole data folders, then checks that a load reports the damage and
 * still finds a good copy. A table of damages is applied to the stored text of one slot. One test
 * removes the backup so that the next back end must answer, the other leaves the file's backup as
 * the only way out. The folder tests start the game three times on one folder: a run that saves, a
 * run under trouble, and a run that shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Bytes.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferencesSystem.h"
#include "engine/storage/StorageFaults.h"
#include "tests/engine/storage/StoreDamage.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/game/services/SaveTestSupport.h"

namespace {

using engine::LogType;
using savetest::SLOT;
using Vexmoor::Services::Local::LocalSaveGames;
using Vexmoor::Services::Local::PlayerPrefSaveGames;
using Vexmoor::Services::Local::SecurityController;
using Vexmoor::Services::Local::SecuritySettings;

// The expected failure names the layer that should notice the damage: Base64 decoding, decryption,
// the JSON parser or the reading of fields. A damage caught by a different layer therefore fails
// its case.
struct Damage
{
    const char* what;
    // The damaged stored text, from a good one and the controller that made it.
    std::function<std::string(const std::string& good, const SecurityController& security)> make;
    // A part of the failure the load logs.
    const char* failure;
};

// Works on the decoded bytes and encodes them again, so the text stays valid Base64 of the same
// length and the damage reaches decryption. The index is checked by at, which throws when the
// cipher text is too short.
std::string FlipBit(const std::string& good, std::size_t byte)
{
    engine::Bytes cipher = engine::Base64::Decode(good);
    cipher.at(byte) ^= 0x10;
    return engine::Base64::Encode(cipher);
}

// Padded Base64 has a length that is a multiple of 4, so half of it plus 1 is odd and fails the
// length check: 344 characters are cut to 173.
const Damage DAMAGES[] = {
    {"truncated",
     [](const std::string& good, const SecurityController&) { return good.substr(0, good.size() / 2 + 1); },
     "Base64: the length"},
    {"truncated on a block boundary",
     [](const std::string& good, const SecurityController&) {
         engine::Bytes cipher = engine::Base64::Decode(good);
         // Half the size, rounded down to whole blocks of 16 bytes: 336 bytes give 168, then 10
         // blocks, so 160. The length is acceptable to the cipher, but the last block left holds
         // document text where the padding should be.
         cipher.resize(cipher.size() / 2 / engine::Aes256Cbc::BLOCK_SIZE * engine::Aes256Cbc::BLOCK_SIZE);
         return engine::Base64::Encode(cipher);
     },
     "AES-256-CBC decryption failed"},
    {"a bit flipped in the middle",
     [](const std::string& good, const SecurityController&) { return FlipBit(good, 200); }, "malformed JSON"},
    {"a bit flipped in the last block",
     [](const std::string& good, const SecurityController&) {
         // The last byte lies in the block that carries the padding. One flipped bit garbles that
         // whole block on decryption, so it fails there; byte 200 in the case above spoils only
         // blocks further in, which decrypt to broken JSON.
         return FlipBit(good, engine::Base64::Decode(good).size() - 1);
     },
     "AES-256-CBC decryption failed"},
    {"another key",
     [](const std::string&, const SecurityController&) {
         // A key of 32 bytes and an initialization vector of 16, the sizes AES-256-CBC needs. The
         // document inside is well formed, so only the differing key can make the load fail.
         const engine::Bytes key(32, 7);
         const engine::Bytes iv(16, 9);
         return SecurityController::Encrypt(R"({"player": {"money": {"value": 1}}})", key, iv);
     },
     "AES-256-CBC decryption failed"},
    {"not Base64", [](const std::string&, const SecurityController&) { return std::string("#not base64#"); },
     "Base64: invalid character"},
    {"plain JSON",
     [](const std::string&, const SecurityController&) { return std::string(R"({"player": {}})"); },
     "Base64"},
    {"empty", [](const std::string&, const SecurityController&) { return std::string(); },
     "AES-256-CBC decryption"},
    {"not JSON",
     [](const std::string&, const SecurityController& security) { return security.Encrypt("thirty coins"); },
     "malformed JSON"},
    {"JSON of another shape",
     [](const std::string&, const SecurityController& security) {
         // Encrypted by the slot's own controller, so it decrypts and parses; the failure comes
         // only when the player field turns out to be a number.
         return security.Encrypt(R"({"player": 7})");
     },
     "JSON field 'player': expected an object"},
};

class DamagedSave : public savetest::SaveTest
{
protected:
    // Saves the amount through the real services and returns the stored text of the main file. It
    // dereferences the result of the read, so the back end must have written the file by then.
    std::string WriteGoodSlot(LocalSaveGames& files, int money)
    {
        SaveWithMoney(money);
        WriteAll();
        return *engine::Files::ReadAllText(files.GetFilePath(SLOT));
    }

    // Joins the logged exceptions into one text, since a test looks for a part of a message and
    // not for its place.
    std::string ExceptionLog()
    {
        std::string text;
        for (const std::string& line : h.log().messages(LogType::Exception))
            text += line + "\n";
        return text;
    }
};

TEST_F(DamagedSave, EachDamageIsALoadFailureAndTheNextBackEndIsRead)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    PlayerPrefSaveGames* prefs = AddLocalBackEnd<PlayerPrefSaveGames>();
    h.Step();
    const std::string good = WriteGoodSlot(*files, 250);
    // Without the backup the file back end has nothing to fall back on, so the read must go on to
    // the preferences.
    engine::Files::Delete(files->GetBackupPath(SLOT));
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.what);
        engine::Files::WriteAllText(files->GetFilePath(SLOT), damage.make(good, *security));
        // A new game data object for each damage, so the 250 coins cannot be left over from the
        // case before.
        auto* fresh = engine::GameObject::Create(damage.what)->AddComponent<Vexmoor::Data::GameData>();
        // Cleared for each damage, or the failure of an earlier case could satisfy the search
        // below.
        h.log().Clear();
        reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(fresh)));
        h.Steps(10);
        EXPECT_TRUE(fresh->IsLoaded());
        EXPECT_EQ(fresh->Player().Money(), 250) << "read from the preference copy";
        EXPECT_NE(ExceptionLog().find(damage.failure), std::string::npos) << ExceptionLog();
        // The pass phrase must not appear in the logged failures.
        EXPECT_EQ(ExceptionLog().find("test pass phrase"), std::string::npos);
    }
    EXPECT_TRUE(prefs->CanReadSave(SLOT));
}

TEST_F(DamagedSave, EachDamageOfTheMainCopyFallsBackToTheBackup)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    h.Step();
    const std::string good = WriteGoodSlot(*files, 100);
    // The second save moves the snapshot of 100 coins to the backup and puts 200 in the main file.
    // No save runs in the loop, so the backup stays at 100 for each damage.
    WriteGoodSlot(*files, 200);
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.what);
        engine::Files::WriteAllText(files->GetFilePath(SLOT), damage.make(good, *security));
        auto* fresh = engine::GameObject::Create(damage.what)->AddComponent<Vexmoor::Data::GameData>();
        reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(fresh)));
        h.Steps(10);
        // 100 and not 200: the main copy held 200 until it was overwritten, so the amount tells
        // which copy was read.
        EXPECT_EQ(fresh->Player().Money(), 100) << "the snapshot before the damaged one";
    }
}

// One run of the game on a data folder of the test's: the game data and the save services with the file
// and preference back ends (read in that order), a fault of the folder in force from its start.
class GameRun
{
public:
    GameRun(const std::filesystem::path& data, std::optional<engine::StorageFault> fault)
    {
        // The folder is set before any service exists, and the fault follows at once, so the back
        // ends start with it already in force.
        h.runtime().SetDataFolder(data);
        if (fault) m_fault = std::make_unique<engine::ScopedStorageFault>(data, *fault);
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        Vexmoor::Services::RegisterServicesTypes(engine::TypeRegistry::Global());
        engine::GameObject* services = engine::GameObject::Create("Services");
        game = services->AddComponent<Vexmoor::Data::GameData>();
        // The same pass phrase and salt in each run, so a later run can decrypt what an earlier
        // one stored.
        secret.password = "test pass phrase";
        secret.salt = "AAECAwQFBgcICQoLDA0ODw==";
        auto* security = services->AddComponent<SecurityController>();
        security->SetSettings(&secret);
        saver = services->AddComponent<Vexmoor::Services::SaveService>();
        reader = services->AddComponent<Vexmoor::Services::ReadSaveService>();
        files = services->AddComponent<LocalSaveGames>();
        prefs = services->AddComponent<PlayerPrefSaveGames>();
        // The two pointers have different types, and a braced list in a range loop needs a single
        // one, hence the casts to the shared base.
        for (Vexmoor::Services::Local::LocalBaseSave* backEnd :
             {static_cast<Vexmoor::Services::Local::LocalBaseSave*>(files),
              static_cast<Vexmoor::Services::Local::LocalBaseSave*>(prefs)}) {
            backEnd->SetSecurity(security);
            backEnd->SetSaveFiles({SLOT});
            // The order of adding is the order of reading, so the file is tried before the
            // preferences.
            saver->AddController(backEnd);
            reader->AddController(backEnd);
        }
        h.Step();
    }

    // The start-up's read of the slot; the coins loaded, or nothing.
    std::optional<int> Load()
    {
        std::unordered_set<std::string> slots;
        reader->StartRoutine(reader->Fetch(slots));
        h.Steps(10);
        reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(game)));
        h.Steps(10);
        // Nothing is returned when no copy could be loaded, which keeps that apart from a loaded
        // game with 0 coins.
        if (!game->IsLoaded()) return std::nullopt;
        return game->Player().Money();
    }

    void Save(int money)
    {
        game->Player().money.Set(money);
        saver->Save(SLOT, "Save Game", *game);
        // Steps until no write is pending, but at most 200 frames, so a write that never ends
        // leads to a failed check and not to an endless loop.
        for (int i = 0; i < 200 && saver->pendingCount() > 0; ++i)
            h.Step();
        h.Steps(3);
    }

    // Lines that are not plain information.
    std::vector<std::string> Reports()
    {
        std::vector<std::string> lines;
        for (const auto& entry : h.log().entries())
            if (entry.type != LogType::Log) lines.push_back(entry.message);
        return lines;
    }

    // Declared first and so destroyed last; the raw pointers below refer to objects that live in
    // this harness.
    engine::testing::Harness h;
    SecuritySettings secret;
    Vexmoor::Data::GameData* game = nullptr;
    Vexmoor::Services::SaveService* saver = nullptr;
    Vexmoor::Services::ReadSaveService* reader = nullptr;
    LocalSaveGames* files = nullptr;
    PlayerPrefSaveGames* prefs = nullptr;

private:
    // Declared last and so destroyed first: the fault is lifted before the harness is taken down.
    std::unique_ptr<engine::ScopedStorageFault> m_fault;
};

// What happens to the data folder between a run that saved 100 coins and the next run.
struct FolderTrouble
{
    const char* what;
    std::function<void(const std::filesystem::path& data)> between;
    std::optional<engine::StorageFault> fault; // in force during the next run
    const char* report;                        // a part of the one report of the trouble at start, if any
    bool savesWork;                            // the next run's save of 300 coins reaches the disk
};

// Harms only the preference file. The file back end's copy of the slot stays whole, which is why a
// load still finds 100 coins.
void CutPreferences(const std::filesystem::path& data)
{
    engine::storage_test::STORE_DAMAGES[0].damage(data / engine::PreferencesSystem::PREFERENCES_FILE_NAME);
}

// The last case joins two troubles: the damaged store cannot be moved aside on a read-only folder,
// so a different report is expected than for the damage alone.
const FolderTrouble FOLDER_TROUBLES[] = {
    {"a read-only folder", [](const auto&) {}, engine::StorageFault::ReadOnly, "cannot be written", false},
    {"a full disk", [](const auto&) {}, engine::StorageFault::Full, "cannot be written", false},
    {"a damaged preference store", CutPreferences, std::nullopt, "kept aside as preferences-unreadable-1.db",
     true},
    {"a damaged preference store on a read-only folder", CutPreferences, engine::StorageFault::ReadOnly,
     "the game goes on with default settings", false},
};

TEST(DamagedFolder, EachTroubleOfTheDataFolderKeepsTheLastGoodSnapshotAndTheGameGoesOn)
{
    for (const FolderTrouble& trouble : FOLDER_TROUBLES) {
        SCOPED_TRACE(trouble.what);
        // A new folder for each trouble, so no damage or snapshot carries over to the next.
        const engine::storage_test::TempFolder data;
        {
            GameRun first(data.path(), std::nullopt);
            // Two saves leave 100 coins in the main file and 50 in its backup. Loading 100 later
            // shows that the main copy was read.
            first.Save(50);
            first.Save(100);
            ASSERT_TRUE(first.Reports().empty());
        }
        // The braces above have ended the first run, so the folder is changed while no game is
        // using it.
        trouble.between(data.path());
        {
            GameRun next(data.path(), trouble.fault);
            EXPECT_EQ(next.Load(), 100) << "the last snapshot, from the file's copy";
            const std::vector<std::string> atStart = next.Reports();
            // Exactly one report: the trouble is told once at start, and loading the slot adds no
            // second one.
            ASSERT_EQ(atStart.size(), 1u);
            EXPECT_NE(atStart[0].find(trouble.report), std::string::npos) << atStart[0];

            // Drops the report of the start, so the count below covers the save alone.
            next.h.log().Clear();
            next.Save(300);
            if (trouble.savesWork) {
                EXPECT_TRUE(next.Reports().empty());
            } else {
                // Each back end reports its failed write, once for the one save.
                EXPECT_EQ(next.h.log().Count(LogType::Exception), 2u);
            }
            next.h.log().Clear();
            next.h.Steps(100);
            EXPECT_TRUE(next.Reports().empty()) << "no write is tried again frame after frame";
        }
        {
            GameRun after(data.path(), std::nullopt);
            // A run without a fault shows what is on the disk: 300 where the save went through,
            // otherwise still the 100 of the first run, so a failed write has not harmed the old
            // snapshot.
            EXPECT_EQ(after.Load(), trouble.savesWork ? 300 : 100);
        }
    }
}

} // namespace
