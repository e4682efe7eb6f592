#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Bytes.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferencesSystem.h"
#include "tests/game/services/SaveTestSupport.h"

namespace {

using engine::LogType;
using savetest::SLOT;
using Vexmoor::Services::Local::LocalSaveGames;
using Vexmoor::Services::Local::PlayerPrefSaveGames;
using Vexmoor::Services::Local::SecurityController;
using Vexmoor::Services::Local::SecuritySettings;

struct Damage
{
    const char* what;
    // The damaged stored text, from a good one and the controller that made it.
    std::function<std::string(const std::string& good, const SecurityController& security)> make;
    // A part of the failure the load logs.
    const char* failure;
};

std::string FlipBit(const std::string& good, std::size_t byte)
{
    engine::Bytes cipher = engine::Base64::Decode(good);
    cipher.at(byte) ^= 0x10;
    return engine::Base64::Encode(cipher);
}

const Damage DAMAGES[] = {
    {"truncated",
     [](const std::string& good, const SecurityController&) { return good.substr(0, good.size() / 2 + 1); },
     "Base64: the length"},
    {"truncated on a block boundary",
     [](const std::string& good, const SecurityController&) {
         engine::Bytes cipher = engine::Base64::Decode(good);
         cipher.resize(cipher.size() / 2 / engine::Aes256Cbc::BLOCK_SIZE * engine::Aes256Cbc::BLOCK_SIZE);
         return engine::Base64::Encode(cipher);
     },
     "AES-256-CBC decryption failed"},
    {"a bit flipped in the middle",
     [](const std::string& good, const SecurityController&) { return FlipBit(good, 200); }, "malformed JSON"},
    {"a bit flipped in the last block",
     [](const std::string& good, const SecurityController&) {
         return FlipBit(good, engine::Base64::Decode(good).size() - 1);
     },
     "AES-256-CBC decryption failed"},
    {"another key",
     [](const std::string&, const SecurityController&) {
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
         return security.Encrypt(R"({"player": 7})");
     },
     "JSON field 'player': expected an object"},
};

class DamagedSave : public savetest::SaveTest
{
protected:
    std::string WriteGoodSlot(LocalSaveGames& files, int money)
    {
        SaveWithMoney(money);
        WriteAll();
        return *engine::Files::ReadAllText(files.GetFilePath(SLOT));
    }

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
    engine::Files::Delete(files->GetBackupPath(SLOT));
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.what);
        engine::Files::WriteAllText(files->GetFilePath(SLOT), damage.make(good, *security));
        auto* fresh = engine::GameObject::Create(damage.what)->AddComponent<Vexmoor::Data::GameData>();
        h.log().Clear();
        reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(fresh)));
        h.Steps(10);
        EXPECT_TRUE(fresh->IsLoaded());
        EXPECT_EQ(fresh->Player().Money(), 250) << "read from the preference copy";
        EXPECT_NE(ExceptionLog().find(damage.failure), std::string::npos) << ExceptionLog();
        EXPECT_EQ(ExceptionLog().find("test pass phrase"), std::string::npos);
    }
    EXPECT_TRUE(prefs->CanReadSave(SLOT));
}

TEST_F(DamagedSave, EachDamageOfTheMainCopyFallsBackToTheBackup)
{
    LocalSaveGames* files = AddLocalBackEnd<LocalSaveGames>();
    h.Step();
    const std::string good = WriteGoodSlot(*files, 100);
    WriteGoodSlot(*files, 200);
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.what);
        engine::Files::WriteAllText(files->GetFilePath(SLOT), damage.make(good, *security));
        auto* fresh = engine::GameObject::Create(damage.what)->AddComponent<Vexmoor::Data::GameData>();
        reader->StartRoutine(reader->Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(fresh)));
        h.Steps(10);
        EXPECT_EQ(fresh->Player().Money(), 100) << "the snapshot before the damaged one";
    }
}

} // namespace
