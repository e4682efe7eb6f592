#pragma once

#include <string>
#include <vector>

#include "WeaponsTestSupport.h"

#include "engine/math/Color.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/MessageManager.h"
#include "game/core/Pool.h"
#include "game/ui/hud/HudMenu.h"
#include "game/world/ForceManager.h"

namespace launchertest {

inline constexpr const char* BAZOOKA = "settings/weapons/11-Bazooka.asset.json";
inline constexpr const char* PLASMA = "settings/weapons/21-Plasma.asset.json";
inline constexpr const char* RAMBOW = "settings/weapons/22-Rambow.asset.json";
inline constexpr const char* TURRET = "settings/weapons/23-Turret.asset.json";

// The HUD as the launching weapons reach it: it records the power bar and the wave texts.
class RecordingHud final : public Vexmoor::UI::Hud::HudMenu
{
public:
    struct WaveText
    {
        std::string text;
        engine::Color color;
        float seconds = 0.0f;
    };

    void SetPowerBarAmmount(float amount) override { powerBar.push_back(amount); }
    void SetWaveText(std::string_view text, const engine::Color& color, float seconds) override
    {
        waveTexts.push_back({std::string(text), color, seconds});
    }

    std::vector<float> powerBar;
    std::vector<WaveText> waveTexts;
};

// The weapons' fixture with the message pump, the force manager and a recording HUD on the player.
class LaunchersTest : public weapontest::WeaponsTest
{
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        managers->AddComponent<Vexmoor::MessageManager>();
        engine::GameObject* forceObject = engine::GameObject::Create("Force Manager");
        forces = forceObject->AddComponent<Vexmoor::GamePhysics::ForceManager>();
        engine::GameObject* hudObject = engine::GameObject::Create("Hud");
        hud = hudObject->AddComponent<RecordingHud>();
        player->SetHud(hud);
    }

    // A static box of `size` at `position` on the layer.
    engine::GameObject& PlaceBox(const char* name, int layer, const engine::Vector3& position,
                                 const engine::Vector3& size)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return *object;
    }

    // A wall of the world (layer DEFAULT), which the arrows, the turret's sight and the rockets meet.
    engine::GameObject& PlaceSolidWall(const engine::Vector3& position,
                                       const engine::Vector3& size = {20.0f, 20.0f, 1.0f})
    {
        return PlaceBox("Solid Wall", Vexmoor::LayersAndTags::Layers::DEFAULT, position, size);
    }

    // Steps until `done` holds; answers the steps taken, or -1 when `limit` steps did not make it.
    template <class F> int StepUntil(F&& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            h.Step();
        }
        return done() ? limit : -1;
    }

    // The copy of the pool in play (the last one in cache order), or null.
    template <class T> static T* Busy(const Vexmoor::Pool<T>& pool)
    {
        T* found = nullptr;
        pool.ForEach([&found](T& copy) {
            if (copy.gameObject()->activeSelf()) found = &copy;
        });
        return found;
    }

    Vexmoor::GamePhysics::ForceManager* forces = nullptr;
    RecordingHud* hud = nullptr;
};

} // namespace launchertest
