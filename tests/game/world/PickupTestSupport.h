#pragma once

// Pickups as the player meets them: the player of the player's tests (the real one, booted and started in
// the player yard, whose floor carries a navigation mesh) with the yard level's drop table set to the pack's
// zombie drops, and an item spawner in the yard that has pooled them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Instantiate.h"
#include "game/core/MessageManager.h"
#include "game/core/PhysicsManager.h"
#include "game/world/DropItemSettings.h"
#include "game/world/Item.h"
#include "game/world/ItemSettings.h"
#include "game/world/ItemSpawner.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace pickuptest {

using engine::Vector3;

inline constexpr const char* ZOMBIE_DROPS = "settings/items/Zombie Drops.asset.json";
inline constexpr const char* HEALTH = "settings/items/Health.asset.json";
inline constexpr const char* COIN = "settings/items/Coin.asset.json";
inline constexpr const char* BERETTA_AMMO = "settings/items/Beretta Ammo.asset.json";
inline constexpr const char* SHOTGUN_AMMO = "settings/items/Shotgun Ammo.asset.json";
inline constexpr const char* KNIFE = "settings/items/Knife.asset.json";
inline constexpr const char* PICK_SOUND = "event:/Sounds/Ambient/Pick";

// A behaviour standing in for the item's spacer: only its enabled flag is read.
class TestSpacer final : public Vexmoor::Script
{
};

inline void RegisterPickupTestTypes()
{
    engine::TypeRegistry::Global().RegisterComponent<TestSpacer>("PickupTestSpacer");
}

class PickupTest : public playertest::PlayingTest
{
protected:
    void SetUp() override
    {
        RegisterPickupTestTypes();
        PlayingTest::SetUp();
        managers->AddComponent<Vexmoor::PhysicsManager>();
        level->drops.items = Assets().Load<Vexmoor::DropItemSettings>(ZOMBIE_DROPS);
        spawnerTemplate = std::make_unique<engine::Template>(engine::Template::ParseDescription(
            R"({"name": "Item Spawner", "components": [{"type": "ItemSpawner",
                "fields": {"m_defaultItems": ["settings/items/Knife.asset.json"]}}]})",
            "item spawner"));
        spawner = engine::Instantiate<Vexmoor::ItemSpawner>(*spawnerTemplate);
        RunToEnd(spawner->Initialize(level, engine::SceneManager::GetActiveScene()));
    }

    template <class T = Vexmoor::ItemSettings> T* Kind(const std::string& path)
    {
        return Assets().Load<T>(path);
    }

    // Drops an item of the kind from two metres above `at` to `at`, and lets its hop end.
    Vexmoor::Item* DropAt(const std::string& kind, const Vector3& at)
    {
        Vexmoor::Item* item = Vexmoor::ItemSpawner::Drop(Kind(kind), at + Vector3(0, 2, 0), at,
                                                         Vector3::right(), Vector3::up());
        EXPECT_NE(item, nullptr) << kind;
        return item;
    }
    // Runs until the item is gone (taken), at most a second.
    bool Taken(const Vexmoor::Item& item)
    {
        for (int frame = 0; frame < 50 && item.gameObject()->activeSelf(); ++frame)
            h.Step();
        return !item.gameObject()->activeSelf();
    }
    std::size_t PickSounds()
    {
        return engine::Audio::system().RecordCount(engine::AudioRecordKind::OneShot, PICK_SOUND);
    }
    int ActiveItems(const std::string& kind)
    {
        int active = 0;
        if (Vexmoor::Pool<Vexmoor::Item>* pool = spawner->PoolOf(*Kind(kind)))
            pool->ForEach(
                [&active](Vexmoor::Item& item) { active += item.gameObject()->activeSelf() ? 1 : 0; });
        return active;
    }
    // Errors in the captured log containing the text, which are then forgotten (so that the fixture's check
    // does not fail on the errors a test provokes).
    std::size_t TakeErrors(const std::string& text)
    {
        std::size_t count = 0;
        for (const std::string& message : h.log().messages(engine::LogType::Error))
            if (message.find(text) != std::string::npos) ++count;
        std::vector<engine::LogCapture::Entry> kept = h.log().entries();
        h.log().Clear();
        for (const auto& entry : kept)
            if (entry.type != engine::LogType::Error || entry.message.find(text) == std::string::npos)
                h.log().Write(entry.type, entry.message);
        return count;
    }

    std::unique_ptr<engine::Template> spawnerTemplate;
    Vexmoor::ItemSpawner* spawner = nullptr;
};

} // namespace pickuptest
