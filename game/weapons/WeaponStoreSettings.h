#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Weapons {

// The store block of a weapon definition: the rank needed to buy it, its logo, the three statistics
// bars and the description texts.
struct WeaponStoreSettings
{
    int unlockPlayerLevel = 0;
    engine::Ref<engine::Sprite> logo;
    std::string displayName;
    int bulletsAtBuy = 0;
    int defaultAttachmentSlot = 0;
    float statsDamage = 0.0f;
    float statsRecoil = 0.0f;
    float statsSpeed = 0.0f;
    engine::Ref<LanguageKey> weaponInfoText;
    engine::Ref<LanguageKey> weaponInfoTitleText;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
