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

// The pooled particle effects of the game. An effect is described by a ParticleSettings asset; its users
// load it once (typically when they start), which builds one pool of copies per variant, one variant per
// frame, and then play it any number of times by settings asset, at a world placement or attached to a
// moving target. Played copies go back to their pool (deactivated) once the frame pass finds them no longer
// alive. Copies live in the scene of the manager's object; a pool grows when all its copies are busy and
// never shrinks. Effects stay loaded until the manager goes, which destroys every copy.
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

    // One played copy, kept until it dies: with a target, its placement relative to the target (the
    // target's world scale times localScale); without one, its world placement.
    struct ParticleSystemInstance
    {
        engine::Ref<engine::ParticleSystem> particleSystem;
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::Transform> target;
        bool hasTarget = false;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation = engine::Quaternion::identity();
        engine::Vector3 localScale = engine::Vector3::one();
    };

    static constexpr std::size_t START_MEMORY_SIZE = 64;

    ParticleManager();

    // Starts loading the effect's pools: ready n + 1 frames later for n variants. A null asset, or one
    // already loaded or loading, is ignored. A variant template without a particle system is logged by the
    // loading routine (which ends there, leaving the effect loading).
    static void Load(ParticleSettings* settings);

    // Plays one copy of a random variant at the world position and rotation (scale 1, or the given local
    // scale), following nothing. Throws engine::NullReferenceException "ParticleSettings" for a null
    // asset, engine::InvalidOperationException "Particle: <name> is not loading." for an effect never
    // loaded and "Particle: <name> Pool is null." while it loads; nothing is played then. Answers the copy
    // played (null without a manager, or for an effect of no variants).
    static engine::ParticleSystem* Spawn(ParticleSettings* settings, const engine::Vector3& position,
                                         const engine::Quaternion& rotation);
    static engine::ParticleSystem* Spawn(ParticleSettings* settings, const engine::Vector3& position,
                                         const engine::Quaternion& rotation, const engine::Vector3& scale);
    // The same, attached to `target`: position and rotation are given in `space` (World: converted into the
    // target's local space) and each frame pass puts the copy back on the target (its transform of the local
    // position, its rotation times the local rotation, its world scale times the scale) while the copy
    // plays. A copy whose target is gone, or that was given a parent, stays where it is until it dies. A
    // null target plays at the world values, whatever the spaces.
    static engine::ParticleSystem* Spawn(ParticleSettings* settings, engine::Transform* target,
                                         const engine::Vector3& position, const engine::Quaternion& rotation,
                                         Space space);
    static engine::ParticleSystem* Spawn(ParticleSettings* settings, engine::Transform* target,
                                         const engine::Vector3& position, const engine::Quaternion& rotation,
                                         Space space, const engine::Vector3& scale);
    // The general form, every other one comes here.
    static engine::ParticleSystem* Spawn(ParticleSettings* settings, engine::Transform* target,
                                         const engine::Vector3& position, Space positionSpace,
                                         const engine::Quaternion& rotation, Space rotationSpace,
                                         const engine::Vector3& scale);

    // True once the effect's pools are built.
    bool IsLoaded(const ParticleSettings& settings) const;
    // The copies of the effect, free or busy (0 while it is unknown or loading).
    int CopyCount(const ParticleSettings& settings) const;
    // The copies playing now.
    int ActiveCount() const { return static_cast<int>(m_actives.size()); }

    // Follows the targets and returns the copies that died, whatever the game status.
    void OnFrame() override;

protected:
    // Withdraws the singleton, returns every playing copy and destroys every copy of every pool.
    void OnDestroyed() override;

private:
    struct Variant
    {
        engine::Ref<engine::Template> prefab;
        std::vector<engine::Ref<engine::ParticleSystem>> copies;
    };
    // An effect; loading while `loaded` is false (its pools are not built yet).
    struct Entry
    {
        bool loaded = false;
        std::vector<Variant> variants;
    };

    engine::Routine LoadRoutine(engine::Ref<ParticleSettings> settings);
    engine::ParticleSystem* MakeCopy(Variant& variant);
    engine::ParticleSystem* Play(ParticleSettings& settings, engine::Transform* target,
                                 const engine::Vector3& position, const engine::Quaternion& rotation,
                                 const engine::Vector3& scale);
    static void Return(const ParticleSystemInstance& instance);

    std::unordered_map<std::int32_t, Entry> m_cache;
    // Room for every pooled copy to play at once, so that playing never grows the list.
    std::vector<ParticleSystemInstance> m_actives;
    std::size_t m_copyCount = 0;
};

} // namespace Vexmoor
