#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor::Data {
class PlayerSettings;
}

namespace Vexmoor::Weapons {
class Weapon;
}

namespace Vexmoor {

// The player's head bob: each late frame, while the game plays and a weapon is set, the component's
// own transform takes the local position (oscillationPositionX, oscillationPositionY, 0) and the local
// Euler angles (oscillationRotationX, oscillationRotationY, 0) of the settings' four curves, each
// advanced by the frame time x its speed x the held weapon's velocityMultiplier (so the bob's pace
// follows the weapon, not the walking speed). The component runs only while enabled: the game start
// disables it and the held weapon's animation enables it while the player walks. Main thread only.
class PlayerCameraAnimation : public Script
{
public:
    Weapons::Weapon* CurrentWeapon() const { return m_currentWeapon.get(); }
    void SetCurrentWeapon(Weapons::Weapon* weapon);
    Data::PlayerSettings* Settings() const { return m_settings.get(); }
    void SetSettings(Data::PlayerSettings* settings);

    // The four curves back to their start.
    void Initialize();

    void OnLateFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Data::PlayerSettings> m_settings;
    engine::Ref<Weapons::Weapon> m_currentWeapon;
};

} // namespace Vexmoor
