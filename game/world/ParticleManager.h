#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

class ParticleSettings;

// The pooled particle effects of the loaded scenes: an effect is loaded once per settings asset (one
// pool of copies per variant, built one variant per frame) and then played from its pools by settings
// asset, at a world placement or attached to a moving target. Played copies go back to their pool
// (deactivated) once they are no longer alive. Only this share of the manager is built here; its other
// duties come with the world.
//
// Every operation acts on the current manager instance and does nothing without one. Main thread only.
class ParticleManager final : public Singleton<ParticleManager>
{
public:
    // How a placement is given: in world space, or relative to the target.
    enum class Space
    {
        World = 0,
        Self = 1,
    };

    ParticleManager();

    // Starts loading the effect's pools: ready n + 1 frames later for n variants. A null asset, or one
    // already loaded or loading, is ignored.
    static void Load(ParticleSettings* settings);
    // Plays one copy of a random variant at the world position and rotation, scale 1; a new copy is
    // made when every copy of the variant is busy. Throws engine::NullReferenceException
    // "ParticleSettings" for a null asset, engine::InvalidOperationException "Particle: <name> is not
    // loading." for an effect never loaded and "Particle: <name> Pool is null." while it loads.
    // Answers the copy played (null without a manager).
    static engine::ParticleSystem* Spawn(ParticleSettings* settings, const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
    // The same, attached to `target`: position and rotation are given in `space` (World: converted into
    // the target's local space) and each frame pass puts the copy back on the target (its transform of the
    // local position, its rotation times the local rotation, its world scale) while the copy plays. A
    // copy whose target is gone stays where it is until it dies. A null target plays at the world values.
    static engine::ParticleSystem* Spawn(ParticleSettings* settings, engine::Transform* target,
                                         const engine::Vector3& position, const engine::Quaternion& rotation,
                                         Space space);

    // True once the effect's pools are built.
    bool IsLoaded(const ParticleSettings& settings) const;
    // The copies playing now.
    int ActiveCount() const { return static_cast<int>(m_actives.size()); }

    void OnFrame() override;

protected:
    void OnDestroyed() override;

private:
    static constexpr std::size_t START_MEMORY_SIZE = 64;

    struct Variant
    {
        engine::Ref<engine::Template> prefab;
        std::vector<engine::Ref<engine::ParticleSystem>> copies;
    };
    struct Entry
    {
        bool loaded = false;
        std::vector<Variant> variants;
    };
    // A played copy; with a target, the placement relative to it.
    struct PlayedInstance
    {
        engine::Ref<engine::ParticleSystem> particleSystem;
        engine::Ref<engine::Transform> target;
        bool hasTarget = false;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation = engine::Quaternion::identity();
    };

    engine::Routine LoadRoutine(engine::Ref<ParticleSettings> settings);
    engine::ParticleSystem* MakeCopy(Variant& variant);
    engine::ParticleSystem* Play(ParticleSettings& settings, engine::Transform* target,
                                 const engine::Vector3& position, const engine::Quaternion& rotation);

    std::unordered_map<std::int32_t, Entry> m_cache;
    // Room for every pooled copy to play at once, so that playing never grows the list.
    std::vector<PlayedInstance> m_actives;
    std::size_t m_copyCount = 0;
};

} // namespace Vexmoor
