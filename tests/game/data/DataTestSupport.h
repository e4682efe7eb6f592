#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/content/AssetDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameBoot.h"
#include "game/data/DataTypes.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/level/GameManager.h"
#include "game/weapons/WeaponsTypes.h"

namespace datatest {

// A file of the tests' fixtures or of the sample content, by its path from the source root.
inline std::string ReadSourceFile(const std::string& path)
{
    const char* root = std::getenv("VEX_SOURCE_DIR");
    std::ifstream file(std::filesystem::path(root != nullptr ? root : ".") / path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing " << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The economy values as a test sets them: anything not set answers the "no key" value.
class FakeGameManager final : public Vexmoor::GameManager
{
public:
    std::map<Vexmoor::Weapons::WeaponType, int> weaponPrices;
    std::map<Vexmoor::Weapons::AttachmentId, int> attachmentPrices;
    std::map<Vexmoor::Data::PropType, int> propPrices;
    std::map<std::pair<Vexmoor::Weapons::WeaponType, Vexmoor::Weapons::BulletType>, int> bulletPrices;
    std::map<Vexmoor::Weapons::WeaponType, float> rentalTimes;
    std::map<Vexmoor::Weapons::WeaponType, int> rentalAmmo;

    int GetWeaponPrice(Vexmoor::Weapons::WeaponType weapon) const override
    {
        return Find(weaponPrices, weapon, -1);
    }
    int GetAttachmentPrice(Vexmoor::Weapons::AttachmentId attachment) const override
    {
        return Find(attachmentPrices, attachment, -1);
    }
    int GetSkinPrice(Vexmoor::Data::SkinID) const override { return 1000; }
    int GetPropPrice(Vexmoor::Data::PropType prop) const override { return Find(propPrices, prop, -1); }
    int GetBulletPrice(Vexmoor::Weapons::WeaponType weapon,
                       Vexmoor::Weapons::BulletType bullet) const override
    {
        return Find(bulletPrices, std::make_pair(weapon, bullet), 0);
    }
    float GetWeaponRentalTime(Vexmoor::Weapons::WeaponType weapon) const override
    {
        return Find(rentalTimes, weapon, 0.0f);
    }
    int GetWeaponRentalAmmo(Vexmoor::Weapons::WeaponType weapon) const override
    {
        return Find(rentalAmmo, weapon, 0);
    }
    Vexmoor::Data::GameDifficultyStats GetDifficultyStats() const override { return {}; }

private:
    template <class K, class V> static V Find(const std::map<K, V>& values, const K& key, V missing)
    {
        const auto found = values.find(key);
        return found != values.end() ? found->second : missing;
    }
};

// A fresh runtime with the game data on a persistent object, as the boot scene has it.
class GameDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        // Every game type: the sample player settings list weapons whose definitions load models,
        // animator controllers, materials, effects and sounds.
        Vexmoor::RegisterGameTypes(registry);
        services = engine::GameObject::Create("Services");
        game = services->AddComponent<Vexmoor::Data::GameData>();
    }

    // The sample content's player settings (with its weapon and gadget definitions).
    Vexmoor::Data::PlayerSettings& ContentPlayerSettings()
    {
        return *engine::AssetDatabase::Current().Load<Vexmoor::Data::PlayerSettings>(
            "settings/player/PlayerSettings.asset.json");
    }

    FakeGameManager& Economy()
    {
        if (m_economy == nullptr) m_economy = services->AddComponent<FakeGameManager>();
        return *m_economy;
    }

    engine::testing::Harness h;
    engine::GameObject* services = nullptr;
    Vexmoor::Data::GameData* game = nullptr;

private:
    FakeGameManager* m_economy = nullptr;
};

} // namespace datatest
