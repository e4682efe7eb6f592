#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "game/core/Script.h"

namespace engine {
class Transform;
}

namespace Vexmoor {
class EnemySpawner;
class IEnemy;
class RadarIcon;
template <class T> class Pool;
} // namespace Vexmoor

namespace Vexmoor::UI::Hud {
class HudMenu;
}

namespace Vexmoor::Player {

// Places the HUD radar's icons for the enemies near the player. A refresh routine, started by
// Initialize and waiting in real time (so it runs while the game is paused, and while the component is
// disabled), every refresh period: takes the radar's position, places one icon per enemy that the
// spawner hands out (pending, then active) strictly inside the radius, up to the pool's icons, and
// releases the icons left over.
//
// An enemy's icon lies towards its direction in the radar's own horizontal frame: ahead at the top of
// the radar, to the right at its right, behind at its bottom, at f x size / 2 from the centre, f = the
// horizontal distance over the radius (clamped to 1), size the HUD's radar width. An enemy at the
// radar's own horizontal position sits at the centre. Main thread only.
class PlayerRadar : public Script
{
public:
    // The turn from the radar's horizontal frame to the HUD's: Euler angles (90, 0, 180) in degrees.
    static const engine::Quaternion HUD_ROTATION;

    // Keeps the HUD's radar width and icon pool, the spawner and the radius; restarts the refresh
    // routine with a real-time period of `refreshRate` seconds.
    void Initialize(UI::Hud::HudMenu* hud, EnemySpawner* spawner, float radius, float refreshRate);
    // Places one icon for the enemy (nothing out of range or with every icon in use).
    void ProcessEnemy(IEnemy& enemy);
    // One refresh at once (the routine's work).
    void Refresh();

    // Icons used by the last refresh.
    int Index() const { return m_index; }
    float Radius() const { return m_radius; }

protected:
    void OnDestroyed() override;

private:
    engine::Routine RefreshRoutine(float period);

    Pool<RadarIcon>* m_radarIcons = nullptr;
    engine::Ref<UI::Hud::HudMenu> m_hud;
    engine::Ref<EnemySpawner> m_spawner;
    engine::RoutineHandle m_routine;
    engine::Ref<engine::Transform> m_transform;
    float m_radius = 0.0f;
    engine::Vector3 m_position;
    int m_index = 0;
    float m_radarSize = 0.0f;
};

} // namespace Vexmoor::Player
