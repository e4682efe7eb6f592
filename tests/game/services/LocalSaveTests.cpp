/*
 * Tests how saves are kept on the device: the cipher that turns a document into stored text, and
 * the file and preference back ends that hold it. Tests typically save a game whose money
 * identifies the snapshot, let WriteAll finish the queued writes, then decrypt what is stored or
 * load it back. The file back end keeps a main copy and a backup of each slot, and many tests
 * damage, move or block one of them to pin down which snapshot survives. Two tests go further and
 * run the whole services object, one through a deleted save and one through the sample template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Exceptions.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesSystem.h"
#include "engine/storage/StorageFaults.h"
#include "game/core/GameBoot.h"
#include "tests/game/services/SaveTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

using engine::LogType;
using savetest::OLD_SLOT;
using savetest::SLOT;
using Vexmoor::Services::Local::LocalSaveGames;
using Vexmoor::Services::Local::PlayerPrefSaveGames;
using Vexmoor::Services::Local::SecurityController;
using Vexmoor::Services::Local::SecuritySettings;

// Turns a decrypted document into a short tag naming its money, such as $2 for a save made with
// SaveWithMoney(2), so the tests can tell which snapshot a copy holds.
std::string RecordTag(const std::string& document)
{
    return savetest::RecordingBackEnd::Tag(document);
}

// Each message is closed by a line break, so a phrase searched for in the result cannot match
// across the end of one message and the start of the next.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class SecurityControllerTest : public savetest::SaveTest
{
};

TEST_F(SecurityControllerTest, TheStoredFormMatchesAnIndependentImplementationByteForByte)
{
    // Made once with Python's hashlib.pbkdf2_hmac and `openssl enc -aes-256-cbc -K -iv`.
    secret.password = "golden test pass phrase \xC3\xB1";
    secret.salt = "EBJSZrSGTqdAATqaPW2sKy==";
    const std::string golden = datatest::ReadSourceFile("tests/game/services/fixtures/rich.golden.qsave");
    const std::string plain = datatest::ReadSourceFile("tests/game/data/fixtures/rich.json");
    // Comparing bytes works because the same secret and text give the same stored form each time.
    // A change to the key derivation, the cipher or the encoding breaks this check, and would also
    // make existing saves unreadable.
    EXPECT_EQ(security->Encrypt(plain), golden);
    EXPECT_EQ(security->Decrypt(golden), plain);
    EXPECT_EQ(golden.find_first_of("\r\n"), std::string::npos) << "one line";
}

TEST_F(SecurityControllerTest, AnyTextComesBackExactlyAndALeadingByteOrderMarkIsDropped)
{
    // The lengths lie on and around multiples of the 16-byte cipher block, where padding mistakes
    // show.
    for (std::size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 48}) {
        const std::string text(length, 'x');
        const std::string stored = security->Encrypt(text);
        // Padding is added even when the text fills its last block: 15 bytes are stored as (0 + 1)
        // * 16 = 16, but 16 bytes as (1 + 1) * 16 = 32. An empty text still takes one block.
        EXPECT_EQ(engine::Base64::Decode(stored).size(), (length / 16 + 1) * 16) << "a padding block always";
        EXPECT_EQ(security->Decrypt(stored), text);
    }
    const std::string unicode = "{\"id\": \"Nivel-\xC3\xB1 \xE2\x9C\x93\"}";
    EXPECT_EQ(security->Decrypt(security->Encrypt(unicode)), unicode);
    // The three leading bytes are the UTF-8 byte order mark. It is the one exception to getting
    // the text back unchanged.
    EXPECT_EQ(security->Decrypt(security->Encrypt("\xEF\xBB\xBF{}")), "{}");
}

TEST_F(SecurityControllerTest, WithoutAUsableSecretTheBackEndsRefuseToRunAndNeverLogTheSecret)
{
    struct Case
    {
        const char* what;
        std::string password;
        std::string salt;
        const char* problem;
    };
    // Each row spoils one part of the secret. The salt has to be Base64 text that decodes to
    // exactly 16 bytes, so both a valid text of 15 bytes and a text that does not decode give the
    // same problem.
    const Case cases[] = {
        {"no pass phrase", "", "AAXJHhBBTgyDSWcUGS6IDw==", "the pass phrase is missing"},
        {"no salt", "hunter2-secret", "", "the salt is missing"},
        {"a salt of 15 bytes", "hunter2-secret", "AAXJHhBBTgyDSWcUGS6I", "not the Base64 text of 16 bytes"},
        {"a salt that is not Base64", "hunter2-secret", "not base64 at all!",
         "not the Base64 text of 16 bytes"},
    };
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    AddLocalBackEnd<PlayerPrefSaveGames>();
    h.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The back ends stay in place while the secret changes beneath them, so the secret has to
        // be checked at each use and not just once at the start.
        secret.password = c.password;
        secret.salt = c.salt;
        // Cleared for each case, so the refusal found below belongs to this one.
        h.log().Clear();
        EXPECT_NE(security->Problem().find(c.problem), std::string::npos) << security->Problem();
        EXPECT_THROW(security->Encrypt("{}"), engine::InvalidOperationException);
        // Encrypt throws when called directly, but a save through the back ends only logs the
        // refusal: nothing is stored in either place, not even as plain text, and the fetch
        // reports no slot.
        SaveWithMoney(5);
        WriteAll();
        EXPECT_FALSE(engine::Files::Exists(files->GetFilePath(SLOT)));
        EXPECT_FALSE(engine::Preferences::HasKey(SLOT));
        EXPECT_TRUE(FetchAndLoad().empty());
        const std::string errors = Joined(h.log().messages(LogType::Error));
        EXPECT_NE(errors.find("refused"), std::string::npos);
        // Looks for the start of the pass phrase, which would also catch a message that quotes
        // only part of it.
        EXPECT_EQ(errors.find("hunter2"), std::string::npos);
    }
    // Having no settings at all is a problem of its own, told apart from settings with an empty
    // secret.
    security->SetSettings(nullptr);
    EXPECT_NE(security->Problem().find("no security settings"), std::string::npos);
}

class LocalBackEnds : public savetest::SaveTest
{
protected:
    // The file back end after two saves: the second snapshot ($2) in the main copy, the first ($1) as
    // its backup.
    LocalSaveGames* WithTwoSnapshots()
    {
        LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
        h.Step();
        // Each save is written out before the next one is made. It is the second write that turns
        // the first file into the backup, so both WriteAll calls are needed.
        SaveWithMoney(1);
        WriteAll();
        SaveWithMoney(2);
        WriteAll();
        return files;
    }
};

TEST_F(LocalBackEnds, TheFileBackEndKeepsTheSlotEncryptedInTheDataFolder)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    h.Step();
    SaveWithMoney(321);
    // Taken before the write, so the decrypted file can be compared with exactly what the game
    // handed over.
    const std::string document = game->GetSaveData();
    WriteAll();
    EXPECT_EQ(files->GetFilePath(SLOT), h.dataFolder() / "vx-auto-save-slot-01.qsave");
    const std::optional<std::string> stored = engine::Files::ReadAllText(files->GetFilePath(SLOT));
    ASSERT_TRUE(stored);
    EXPECT_EQ(security->Decrypt(*stored), document);
    EXPECT_NE(Joined(h.log().messages(LogType::Log)).find("VX: Info => Save Local -> vx-auto-save-slot-01"),
              std::string::npos);
    EXPECT_EQ(Joined(h.log().messages(LogType::Log)).find("321"), std::string::npos)
        << "the document is never logged";

    // Clears the game in memory, so the 321 found after the load can only have come from the file.
    game->Delete();
    EXPECT_EQ(FetchAndLoad(), std::unordered_set<std::string>{SLOT});
    EXPECT_TRUE(game->IsLoaded());
    EXPECT_EQ(game->Player().Money(), 321);
    EXPECT_NE(Joined(h.log().messages(LogType::Log)).find("VX: Info => Load Local -> vx-auto-save-slot-01"),
              std::string::npos);
}

TEST_F(LocalBackEnds, OnlyTheListedSlotsAreWrittenReportedOrRead)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    // The list now leaves out SLOT. The file put there next is valid and readable, so if it is
    // ignored below, the list is the reason and not its content.
    files->SetSaveFiles({OLD_SLOT});
    engine::Files::WriteAllText(files->GetFilePath(SLOT),
                                security->Encrypt(R"({"player": {"money": {"value": 1}}})"));
    engine::Files::WriteAllText(files->GetFilePath("SaveGameDataSlot"), "{}");
    h.Step();
    SaveWithMoney(2);
    WriteAll();
    // The file still holds its seeded value of 1: the save of 2 was not written over it.
    EXPECT_EQ(security->Decrypt(*engine::Files::ReadAllText(files->GetFilePath(SLOT))).find("\"value\": 2"),
              std::string::npos);
    EXPECT_TRUE(FetchAndLoad().empty());
    EXPECT_FALSE(game->IsLoaded());
    // A slot name becomes a file name, so one that could lead to another folder is refused,
    // whether it climbs up or goes down.
    EXPECT_THROW(files->GetFilePath("../outside"), engine::ArgumentException);
    EXPECT_THROW(files->GetFilePath("sub/slot"), engine::ArgumentException);
}

TEST_F(LocalBackEnds, WithoutACipherTheSlotIsPlainJsonAndACipheredBackEndCannotReadIt)
{
    LocalSaveGames* plain = AddLocalBackEnd<LocalSaveGames>(false);
    h.Step();
    SaveWithMoney(44);
    WriteAll();
    const std::string stored = *engine::Files::ReadAllText(plain->GetFilePath(SLOT));
    // The stored text parses as JSON with no decryption step, which is what having no cipher means
    // for the file.
    EXPECT_EQ(engine::JsonRecord::Parse<Vexmoor::Data::InternalGameData>(stored).player.Money(), 44);

    // The plain file read by a back end with a cipher: the load fails and the next back end is asked.
    plain->SetSecurity(security);
    PlayerPrefSaveGames* prefs = AddLocalBackEnd<PlayerPrefSaveGames>();
    // A different amount from the file's 44, so the money loaded shows which back end supplied it.
    prefs->SetSave(SLOT, security->Encrypt(R"({"player": {"money": {"value": 45}}})"));
    game->Delete();
    h.log().Clear();
    FetchAndLoad();
    EXPECT_EQ(game->Player().Money(), 45);
    // Only the file back end's failed read is logged; the preferences then answer without an
    // error.
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);

    // Back to no cipher: the plain file reads.
    plain->SetSecurity(nullptr);
    // With the preferences out of the reader, the 44 below can only come from the plain file.
    reader->RemoveController(prefs);
    // A new game object has no progress from the earlier load, so nothing left over can pass for
    // the result.
    auto* fresh = engine::GameObject::Create("Next run")->AddComponent<Vexmoor::Data::GameData>();
    // The load is a routine that runs over several frames, so its result is there only after the
    // steps that follow.
    reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(fresh)));
    h.Steps(5);
    EXPECT_EQ(fresh->Player().Money(), 44);
}

TEST_F(LocalBackEnds, EachWriteReplacesTheFileAndKeepsThePreviousGoodCopyForALoadThatFails)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    h.Step();
    SaveWithMoney(1);
    WriteAll();
    EXPECT_FALSE(engine::Files::Exists(files->GetBackupPath(SLOT))) << "nothing to keep yet";
    SaveWithMoney(2);
    WriteAll();
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(files->GetBackupPath(SLOT)))), "$1");
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(files->GetFilePath(SLOT)))), "$2");
    // The backup exists by now as well, so a count of one also shows that its name does not end in
    // .qsave and is not taken for a slot.
    EXPECT_EQ(engine::Files::List(h.dataFolder(), ".qsave").size(), 1u)
        << "one whole file per slot, no leftovers";

    // A later run finds the main copy damaged: it reads the backup, and its next write does not put the
    // damaged copy in place of the good backup.
    engine::Files::WriteAllText(files->GetFilePath(SLOT), "damaged");
    // A new back end on the same folder stands for the next run: it knows nothing of what the old
    // one wrote and has to learn from loading which copy is good.
    saver->RemoveController(files);
    reader->RemoveController(files);
    LocalSaveGames* nextRun = AddLocalBackEnd<LocalSaveGames>();
    FetchAndLoad();
    EXPECT_EQ(game->Player().Money(), 1) << "read from the backup";
    EXPECT_NE(Joined(h.log().messages(LogType::Log)).find("Load Local -> vx-auto-save-slot-01 (backup copy)"),
              std::string::npos);
    SaveWithMoney(3);
    WriteAll();
    // The load used the backup, so this write leaves $1 there and replaces only the damaged main
    // copy with $3.
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(nextRun->GetBackupPath(SLOT)))), "$1");
    SaveWithMoney(4);
    WriteAll();
    // The main copy is now one this back end wrote itself, so the usual turn resumes: $3 moves to
    // the backup and $4 takes its place.
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(nextRun->GetBackupPath(SLOT)))), "$3");
}

TEST_F(LocalBackEnds, AKillBetweenTheBackupsRenameAndTheNewCopyLeavesTheLastSnapshotInTheBackup)
{
    LocalSaveGames* files = WithTwoSnapshots();
    // What a kill inside the next write leaves once the main copy has become the backup.
    engine::Files::Move(files->GetFilePath(SLOT), files->GetBackupPath(SLOT));

    saver->RemoveController(files);
    reader->RemoveController(files);
    LocalSaveGames* nextRun = AddLocalBackEnd<LocalSaveGames>();
    EXPECT_EQ(FetchAndLoad().count(SLOT), 1u) << "a slot with only its backup is still reported";
    EXPECT_EQ(game->Player().Money(), 2) << "the last snapshot, from the backup";
    // The backup was what loaded, not the main copy: the next write keeps it and adds a main copy.
    SaveWithMoney(3);
    WriteAll();
    // Had the write made its usual exchange without a good main copy, $2 would be lost here;
    // instead both $2 and $3 exist afterwards.
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(nextRun->GetBackupPath(SLOT)))), "$2");
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(nextRun->GetFilePath(SLOT)))), "$3");
}

TEST_F(LocalBackEnds, AMainCopyReplacedBehindTheBackEndsBackNeverBecomesTheBackup)
{
    LocalSaveGames* files = WithTwoSnapshots();
    // Same size, so that only the file's identity tells it from the copy that was written.
    const std::string written = *engine::Files::ReadAllText(files->GetFilePath(SLOT));
    // The back end did not write this content, so the next write must not trust it as a good copy,
    // although its length is unchanged.
    engine::Files::WriteAllText(files->GetFilePath(SLOT), std::string(written.size(), 'A'));
    SaveWithMoney(3);
    WriteAll();
    // The foreign file is replaced by $3 without passing through the backup, which keeps $1. The
    // following write finds its own $3 in place and moves that to the backup.
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(files->GetBackupPath(SLOT)))), "$1");
    SaveWithMoney(4);
    WriteAll();
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(files->GetBackupPath(SLOT)))), "$3");
    EXPECT_EQ(engine::Files::List(h.dataFolder(), ".qsave").size(), 1u) << "no leftovers";
}

TEST_F(LocalBackEnds, ThePreferenceCopyIsCommittedAfterEachWrite)
{
    AddLocalBackEnd<PlayerPrefSaveGames>();
    h.Step();
    SaveWithMoney(12);
    WriteAll();
    const std::filesystem::path file = h.runtime().Get<engine::PreferencesSystem>().store().path();
    // A second store opened on the same file sees only what has reached the disk, not values the
    // running system still holds in memory.
    engine::PreferenceStore other(file);
    ASSERT_TRUE(other.HasKey(SLOT));
    EXPECT_EQ(RecordTag(security->Decrypt(other.GetString(SLOT))), "$12");
}

TEST_F(LocalBackEnds, AFailedWriteIsLoggedAndTheQueueGoesOn)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    AddLocalBackEnd<PlayerPrefSaveGames>();
    std::filesystem::create_directories(files->GetFilePath(SLOT)); // the file's place is taken by a folder
    h.Step();
    // Both snapshots are queued before anything is written out, so the file back end fails on each
    // of them and the second must still be tried after the first has failed.
    SaveWithMoney(1);
    SaveWithMoney(2);
    WriteAll();
    EXPECT_GE(h.log().Count(LogType::Exception), 2u);
    // The preferences hold the newest snapshot, so one back end's failure holds back neither the
    // other back end nor the later save.
    EXPECT_EQ(RecordTag(security->Decrypt(engine::Preferences::GetString(SLOT))), "$2");
}

TEST_F(LocalBackEnds, ASlotNoBackEndCanReadIsKeptAsideAndNeverOverwritten)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    PlayerPrefSaveGames* prefs = AddLocalBackEnd<PlayerPrefSaveGames>();
    // The second round finds the name ending in 1 taken and has to use 2, so a second unreadable
    // save never replaces the first.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        engine::Files::WriteAllText(files->GetFilePath(SLOT), "garbage " + std::to_string(round));
        // The content differs from the file's, which shows that each back end sets aside its own
        // copy; both use the same new name.
        prefs->SetSave(SLOT, "other garbage");
        h.log().Clear();
        FetchAndLoad();
        EXPECT_FALSE(game->IsLoaded());
        const std::string aside = std::string(SLOT) + "-unreadable-" + std::to_string(round);
        EXPECT_EQ(*engine::Files::ReadAllText(files->GetFilePath(aside)), "garbage " + std::to_string(round));
        // The slot itself is freed in both places, so a later save can use it without overwriting
        // the unreadable data.
        EXPECT_FALSE(engine::Files::Exists(files->GetFilePath(SLOT)));
        EXPECT_EQ(engine::Preferences::GetString(aside), "other garbage");
        EXPECT_FALSE(engine::Preferences::HasKey(SLOT));
        const std::string errors = Joined(h.log().messages(LogType::Error));
        EXPECT_NE(errors.find("Save slot vx-auto-save-slot-01 could not be read ("), std::string::npos)
            << errors;
        EXPECT_NE(errors.find("kept aside as " + aside), std::string::npos) << errors;
    }
    // Read again after both rounds, to show that the second left the first one's copy untouched.
    EXPECT_EQ(*engine::Files::ReadAllText(files->GetFilePath(std::string(SLOT) + "-unreadable-1")),
              "garbage 1");
}

TEST_F(LocalBackEnds, AWriteRefusedByAReadOnlyFolderKeepsTheGoodCopyForTheBackupOfTheNextOne)
{
    LocalSaveGames* files = WithTwoSnapshots();
    {
        // The fault lasts until the end of this block. The saves after it meet a folder that can
        // be written again.
        const engine::ScopedStorageFault readOnly(h.dataFolder(), engine::StorageFault::ReadOnly);
        h.log().Clear();
        SaveWithMoney(3);
        WriteAll();
        EXPECT_EQ(h.log().Count(LogType::Exception), 1u);
        EXPECT_NE(Joined(h.log().messages(LogType::Exception)).find("Read-only file system"),
                  std::string::npos);
    }
    // The refused write changed nothing: $2 is still the main copy and was not moved away before
    // the failure.
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(files->GetFilePath(SLOT)))), "$2");
    SaveWithMoney(4);
    WriteAll();
    // The failure must not make the back end doubt its main copy. If it did, $2 would be
    // overwritten by $4 and the backup would stay at $1.
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(files->GetBackupPath(SLOT)))), "$2")
        << "the copy the refused write left in place is still the last good one";
    EXPECT_EQ(RecordTag(security->Decrypt(*engine::Files::ReadAllText(files->GetFilePath(SLOT)))), "$4");
}

TEST_F(LocalBackEnds, OnAFullDiskASlotNoBackEndCanReadIsStillKeptAside)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    engine::Files::WriteAllText(files->GetFilePath(SLOT), "garbage");
    engine::Files::WriteAllText(files->GetBackupPath(SLOT), "older garbage");
    // Set only after both garbage files are in place, since writing them needs the space this
    // takes away. Setting a slot aside has to work without storing new data.
    const engine::ScopedStorageFault full(h.dataFolder(), engine::StorageFault::Full);
    FetchAndLoad();
    EXPECT_FALSE(game->IsLoaded());
    const std::string aside = std::string(SLOT) + "-unreadable-1";
    EXPECT_EQ(engine::Files::ReadAllText(files->GetFilePath(aside)), "garbage");
    // The backup moves along with the main copy under the same new name, so both remain available.
    EXPECT_EQ(engine::Files::ReadAllText(files->GetBackupPath(aside)), "older garbage");
    // With both copies moved, nothing is left under the slot's own name to read.
    EXPECT_FALSE(files->CanReadSave(SLOT));
    EXPECT_NE(Joined(h.log().messages(LogType::Error)).find("kept aside as " + aside), std::string::npos);
}

class DeletedSave : public servicestest::ServicesTest
{
};

TEST_F(DeletedSave, DeletingTheSaveLeavesNoCopyOfItsProgressNotEvenTheBackup)
{
    // Keeps the cloud out of the test, so the progress can only come from the copies on the
    // device.
    Games().SetSignedIn(false);
    Games().SetAcceptsPrompt(false);
    engine::GameObject* first = Boot();
    SeedLocal<LocalSaveGames>(servicestest::SLOT, servicestest::Document(1000, 100));
    ASSERT_TRUE(RunStartUp());
    // Makes sure the seeded progress was really loaded; without this, the later checks could pass
    // on a save that never existed.
    ASSERT_EQ(Game().Player().Money(), 1000);
    Services().DeleteSave();
    // Lets the queued work of the deletion finish before the files are looked at.
    WriteAll();

    auto& files = Component<LocalSaveGames>();
    EXPECT_FALSE(engine::Files::Exists(files.GetBackupPath(servicestest::SLOT)))
        << "the backup held the deleted progress";

    // The next start with the new game's copy damaged falls back on nothing of the deleted game.
    engine::Files::WriteAllText(files.GetFilePath(servicestest::SLOT), "damaged");
    // The first services object has to be gone before the second boot, so the new start reads
    // everything from storage.
    engine::DestroyImmediate(first);
    Boot();
    ASSERT_TRUE(RunStartUp());
    EXPECT_NE(Game().Player().Money(), 1000);
}

TEST_F(LocalBackEnds, TheSampleServicesObjectSavesAndLoadsThroughItsBackEnds)
{
    // The template names its components by type, so the types have to be registered before it is
    // instantiated.
    Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
    // Switches off the fixture's own services object, leaving the copy made from the template to
    // do the saving.
    services->SetActive(false);
    const auto* description =
        engine::AssetDatabase::Current().Load<engine::Template>("templates/Services.template.json");
    engine::GameObject* copy = engine::Instantiate(*description);
    auto* bootGame = copy->GetComponent<Vexmoor::Data::GameData>();
    auto* bootSaver = copy->GetComponent<Vexmoor::Services::SaveService>();
    auto* bootReader = copy->GetComponent<Vexmoor::Services::ReadSaveService>();
    ASSERT_TRUE(bootGame && bootSaver && bootReader);
    // The copy has to be in the scene that outlives scene changes, or saving would stop when the
    // first scene is unloaded.
    EXPECT_EQ(copy->scene().handle(), h.world().dontDestroyOnLoadScene().handle());
    EXPECT_EQ(bootSaver->controllers().size(), 3u) << "the file, the preferences and the cloud";
    h.Step();

    // Earns more than the wallet may hold: 20000000 is cut to the maximum of 9999999, and that is
    // the amount saved and loaded back below.
    bootGame->Player().EarnCoins(20000000, bootGame->MaxMoney());
    bootSaver->Save(SLOT, "Save Game", *bootGame);
    h.Steps(20);
    EXPECT_TRUE(engine::Files::Exists(h.dataFolder() / "vx-auto-save-slot-01.qsave"));
    EXPECT_TRUE(engine::Preferences::HasKey(SLOT));

    bootGame->Delete();
    // The fetch fills this set while frames are stepped, so it has to live until the routine has
    // ended.
    std::unordered_set<std::string> slots;
    bootReader->StartRoutine(bootReader->Fetch(slots));
    h.Steps(10);
    EXPECT_EQ(slots, std::unordered_set<std::string>{SLOT});
    // The load starts only after the fetch has had its frames, in the order the game itself needs:
    // first which slots exist, then the content of one.
    bootReader->StartRoutine(bootReader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(bootGame)));
    h.Steps(10);
    EXPECT_EQ(bootGame->Player().Money(), 9999999) << "the sample wallet's ceiling";
}

} // namespace
