// Feeds bytes through the saved game's whole load path, three ways: as the plain saved-game document
// (the editor's form), as the stored cipher text of the local back ends (Base64, AES-256-CBC, then the
// document) and as an older save for the importer. The documented failures are normal: JsonError for
// text that is not such a record, CryptoError for a stored form that does not decrypt, and the record
// errors that an import may meet (a locked attachment, a cap of zero). Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/crypto/CryptoError.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/JsonRecord.h"
#include "engine/testing/Harness.h"
#include "game/core/CoreTypes.h"
#include "game/data/AttachmentLockException.h"
#include "game/data/DataTypes.h"
#include "game/data/GameData.h"
#include "game/data/InvalidAttachmentException.h"
#include "game/data/InvalidMaxBulletsException.h"
#include "game/data/LockBulletException.h"
#include "game/data/PlayerSettings.h"
#include "game/data/WeaponLockException.h"
#include "game/services/SaveFileConverter.h"
#include "game/services/local/SecurityController.h"
#include "game/services/local/SecuritySettings.h"
#include "game/weapons/WeaponsTypes.h"

namespace {

// The secret the cipher-text seeds (tests/game/services/fixtures/*.qsave) were made with.
constexpr const char* PASS_PHRASE = "golden test pass phrase \xC3\xB1";
constexpr const char* SALT = "EBESExQVFhcYGRobHB0eHw==";

struct LoadPath
{
    engine::testing::Harness harness;
    Vexmoor::Services::Local::SecuritySettings secret;
    Vexmoor::Services::Local::SecurityController* security = nullptr;
    Vexmoor::Data::GameData* game = nullptr;
    Vexmoor::Data::PlayerSettings* settings = nullptr;

    LoadPath()
    {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        Vexmoor::RegisterCoreTypes(registry);
        Vexmoor::Weapons::RegisterWeaponsTypes(registry);
        Vexmoor::Data::RegisterDataTypes(registry);
        secret.password = PASS_PHRASE;
        secret.salt = SALT;
        engine::GameObject* services = engine::GameObject::Create("Services");
        game = services->AddComponent<Vexmoor::Data::GameData>();
        security = services->AddComponent<Vexmoor::Services::Local::SecurityController>();
        security->SetSettings(&secret);
        try {
            settings = engine::AssetDatabase::Current().Load<Vexmoor::Data::PlayerSettings>(
                "settings/player/PlayerSettings.asset.json");
        } catch (const std::exception&) {
            // Without the content folder (VEX_SOURCE_DIR) the importer runs with default settings.
        }
        if (settings == nullptr) {
            m_defaultSettings = std::make_unique<Vexmoor::Data::PlayerSettings>();
            settings = m_defaultSettings.get();
        }
    }

private:
    std::unique_ptr<Vexmoor::Data::PlayerSettings> m_defaultSettings;
};

LoadPath& Path()
{
    static LoadPath s_path;
    return s_path;
}

void LoadDocument(LoadPath& path, std::string_view text)
{
    try {
        path.game->LoadSaveData(text);
    } catch (const engine::JsonError&) {
    }
}

void LoadStored(LoadPath& path, std::string_view text)
{
    try {
        path.game->LoadSaveData(path.security->Decrypt(text));
    } catch (const engine::CryptoError&) {
    } catch (const engine::JsonError&) {
    }
}

void Import(LoadPath& path, std::string_view text)
{
    try {
        const Vexmoor::Services::SaveFileConverter converter(text, *path.settings);
        converter.Convert(*path.game);
    } catch (const engine::JsonError&) {
    } catch (const Vexmoor::Data::AttachmentLockException&) {
    } catch (const Vexmoor::Data::InvalidAttachmentException&) {
    } catch (const Vexmoor::Data::InvalidMaxBulletsException&) {
    } catch (const Vexmoor::Data::LockBulletException&) {
    } catch (const Vexmoor::Data::WeaponLockException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LoadPath& path = Path();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    path.harness.log().Clear(); // the captured log would grow with every run
    path.game->Delete();
    LoadDocument(path, text);
    LoadStored(path, text);
    Import(path, text);
    // What was loaded must write back as a document that reads again.
    const std::string written = path.game->GetSaveData();
    path.game->Load(written);
    return 0;
}
