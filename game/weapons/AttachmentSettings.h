#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/AttachmentType.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/SkinSettings.h"

namespace Vexmoor::Weapons {

// The per-kind blocks of an attachment. Every attachment carries all of them; the weapon kinds read
// the block of the attachment's kind.
struct MagazineSettings
{
    // The magazine size while fitted.
    int magazineCapacity = 0;

    void VisitFields(engine::FieldVisitor& visitor);
};

struct SightSettings
{
    static constexpr int DEFAULT_RECOIL_FALL = 20;
    static constexpr float DEFAULT_SCOPE_HUD_RADIUS = 500.0f;

    // Percentage by which the recoil falls while scoped.
    int recoilFall = DEFAULT_RECOIL_FALL;
    // Fields of view of the weapon and scene cameras while scoped.
    float scopeWeaponFov = 0.0f;
    float scopePlayerFov = 0.0f;
    // Look sensitivity factor while scoped.
    float sensivility = 1.0f;
    engine::Ref<engine::Sprite> scopeImage;
    engine::Ref<engine::Sprite> scopeBackground;
    float scopeHudRadius = DEFAULT_SCOPE_HUD_RADIUS;
    bool enableSecondaryScope = false;
    float secondaryScopeWeaponFov = 0.0f;
    float secondaryScopePlayerFov = 0.0f;
    float secondarySensivility = 1.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

struct LaserSettings
{
    static constexpr int DEFAULT_RECOIL_FALL = 20;

    // The laser beam, copied under every laser origin of the attachment's parts.
    engine::Ref<engine::Template> childPrefab;
    // Percentage by which the recoil falls while the laser is on.
    int recoilFall = DEFAULT_RECOIL_FALL;
    // Name part of the points where the beams are attached.
    std::string laserOrigin;

    void VisitFields(engine::FieldVisitor& visitor);
};

struct MeleeSettings
{
    float damage = 0.0f;
    float force = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

struct BarrelSettings
{
    float soundScaler = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

struct ThrowerSettings
{
    std::vector<BulletSettings> bullets;
    float impulse = 0.0f;
    float maxPowerTime = 0.0f;
    float launchAngle = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

struct DoubleSettings
{
    // The controller of the two-gun hold.
    engine::Ref<engine::AnimatorController> animatorController;
    float shotsPerSecond = 0.0f;
    float shotWaitTime = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

// One attachment a weapon can carry, authored inside the weapon definition: its identity, kind and
// slot (one fitted attachment per slot), the name (or name ending) of its parts in the weapon's
// models, its skins (the first dresses its parts), whether it is offered at all, the store icons and
// texts, and the block of its kind.
struct AttachmentSettings
{
    struct IconData
    {
        engine::Ref<engine::Sprite> mainIcon;
        engine::Ref<engine::Sprite> previewIcon;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    AttachmentId id = AttachmentId::None;
    AttachmentType type = AttachmentType::None;
    int slot = 0;
    std::string objectName;
    std::vector<SkinSettings> skins;
    bool enable = true;
    IconData icon;
    MagazineSettings magazineSettings;
    SightSettings sightSettings;
    LaserSettings laserSettings;
    MeleeSettings meleeSettings;
    BarrelSettings barrelSettings;
    ThrowerSettings throwerSettings;
    DoubleSettings doubleSettings;
    engine::Ref<LanguageKey> infoText;
    engine::Ref<LanguageKey> propertyInfoText;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
