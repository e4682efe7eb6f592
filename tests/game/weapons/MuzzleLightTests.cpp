/*
 * Checks when a muzzle light is lit, first on a light standing alone and then on the lights of a
 * complete rifle. Emit gives one timed flash, Play starts a flicker that lasts until Stop, and
 * hiding and showing the object puts the light out. The lone lights are stepped in frames of 1/64
 * s so that half a second falls on an exact frame. On the rifle, pressing and releasing the
 * trigger drives the same states, and only the model in use may light up.
 */
#include "WeaponsTestSupport.h"

#include "engine/render/Light.h"
#include "game/weapons/WeaponMuzzleLight.h"

using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::WeaponMuzzleLight;
using Vexmoor::Weapons::WeaponSettings;

namespace {

constexpr const char* M4 = "settings/weapons/7-M4.asset.json";
// A frame time a float holds exactly: 32 frames are the default half second.
constexpr float FRAME = 1.0f / 64.0f;

class MuzzleLight : public weapontest::WeaponsTest
{
protected:
    // A muzzle light as the effect template makes it: the component, its light on a child.
    WeaponMuzzleLight& Standalone()
    {
        engine::GameObject* object = engine::GameObject::Create("Muzzle Light");
        engine::GameObject* child = engine::GameObject::Create("light");
        child->transform()->SetParent(object->transform(), false);
        // The light is already on the child when the component is added and initialized, so it is
        // there to be found at either moment.
        child->AddComponent<engine::Light>();
        auto* light = object->AddComponent<WeaponMuzzleLight>();
        light->Initialize(nullptr, false, false);
        return *light;
    }

    // The sample rifle's muzzle lights of the plain (or the suppressed) model.
    std::vector<WeaponMuzzleLight*> Lights(const Vexmoor::Weapons::Weapon& weapon, bool suppressed)
    {
        std::vector<WeaponMuzzleLight*> found;
        // The search includes inactive objects, so lights on hidden parts are found too. The name
        // of a light's parent decides which model it belongs to, so each light must have a parent.
        for (WeaponMuzzleLight* light :
             weapon.CurrentWeapon()->model->GetComponentsInChildren<WeaponMuzzleLight>(true))
            if ((light->transform()->parent()->gameObject()->name().find("ep_up_") != std::string::npos) ==
                suppressed)
                found.push_back(light);
        return found;
    }
};

TEST_F(MuzzleLight, ASecondFlashKeepsTheLightOnUntilHalfASecondAfterIt)
{
    WeaponMuzzleLight& light = Standalone();
    EXPECT_FALSE(light.IsLit()) << "dark from its first showing";
    light.Emit();
    // The second flash comes at frame 19, and the check 32 frames later is frame 51 from the first
    // one. A timer not restarted by the second flash would have run out long before.
    h.Steps(19, FRAME);
    light.Emit();
    // 32 frames of 1/64 s are exactly 0.5 s, at which the light is still on. It goes out in the
    // frame after that.
    h.Steps(32, FRAME);
    EXPECT_TRUE(light.IsLit());
    h.Step(FRAME);
    EXPECT_FALSE(light.IsLit());
    EXPECT_EQ(light.status(), WeaponMuzzleLight::Status::None);
}

TEST_F(MuzzleLight, ALoopingLightFlickersEveryHalfSecondUntilStopped)
{
    WeaponMuzzleLight& light = Standalone();
    light.Play();
    std::vector<int> changes;
    bool lit = light.IsLit();
    ASSERT_TRUE(lit);
    for (int frame = 1; frame <= 100; ++frame) {
        h.Step(FRAME);
        if (light.IsLit() != lit) {
            changes.push_back(frame);
            lit = light.IsLit();
        }
    }
    // Each phase lasts 33 frames, since the change comes in the first frame past the 32 that make
    // half a second.
    EXPECT_EQ(changes, (std::vector<int>{33, 66, 99}));
    light.Stop();
    EXPECT_FALSE(light.IsLit());
    // Longer than one 33-frame phase, so a flicker still running would have lit the light again.
    h.Steps(40, FRAME);
    EXPECT_FALSE(light.IsLit());
}

TEST_F(MuzzleLight, ShowingTheLightAgainDarkensItAndALightlessEffectLightsNothing)
{
    WeaponMuzzleLight& light = Standalone();
    light.Play();
    light.gameObject()->SetActive(false);
    light.gameObject()->SetActive(true);
    EXPECT_FALSE(light.IsLit());

    // This object has no light on itself or on a child, and running the loop past a change must
    // still work.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<WeaponMuzzleLight>();
    bare->Play();
    h.Steps(40, FRAME);
    EXPECT_FALSE(bare->IsLit());
}

TEST_F(MuzzleLight, TheRiflesLightsFlashOnlyOnTheModelInUseAndLoopWhileTheFireDoes)
{
    WeaponSettings& definition = OwnedDefinition(M4, 90);
    Vexmoor::Weapons::Weapon& rifle = BuildAndRaise(definition);
    const std::vector<WeaponMuzzleLight*> plain = Lights(rifle, false);
    const std::vector<WeaponMuzzleLight*> suppressed = Lights(rifle, true);
    ASSERT_EQ(plain.size(), 1u) << "one per muzzle-light point of the Default bullet";
    ASSERT_EQ(suppressed.size(), 1u);

    rifle.Shoot();
    EXPECT_TRUE(plain[0]->IsLit()) << "the first shot's flash";
    EXPECT_FALSE(suppressed[0]->IsLit()) << "the suppressed model's light stays dark";
    h.Steps(20);
    EXPECT_EQ(plain[0]->status(), WeaponMuzzleLight::Status::Loop) << "the continuous fire";
    rifle.ReleaseShoot();
    EXPECT_FALSE(plain[0]->IsLit());
    EXPECT_EQ(plain[0]->status(), WeaponMuzzleLight::Status::None);

    definition.UnlockAttachment(AttachmentId::M4Suppressor);
    // Both lists were gathered before the suppressor was unlocked. The test relies on raising the
    // rifle to switch parts within the same model, which keeps those pointers valid.
    rifle.Rise();
    h.Steps(20);
    rifle.Shoot();
    EXPECT_TRUE(suppressed[0]->IsLit());
    EXPECT_FALSE(plain[0]->IsLit());
}

} // namespace
