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
#include "game/core/Singleton.h"

namespace Vexmoor {

class ParticleSettings;

// The pooled particle effects of the loaded scenes, as the weapons use them: an effect is loaded
// once per settings asset (one pool of copies per variant, built one variant per frame) and then
// played from its pools by settings asset at a world placement. Played copies go back to their pool
// (deactivated) once they are no longer alive. Only this share of the manager is built here; attached
// effects and the manager's other duties come with the world.
//
// Every operation acts on the current manager instance and does nothing without one. Main thread only.
class ParticleManager final : public Singleton<ParticleManager>
{
public:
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

    // True once the effect's pools are built.
    bool IsLoaded(const ParticleSettings& settings) const;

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

    engine::Routine LoadRoutine(engine::Ref<ParticleSettings> settings);
    engine::ParticleSystem* MakeCopy(Variant& variant);
    engine::ParticleSystem* Play(ParticleSettings& settings, const engine::Vector3& position,
                                 const engine::Quaternion& rotation);

    std::unordered_map<std::int32_t, Entry> m_cache;
    std::vector<engine::Ref<engine::ParticleSystem>> m_actives;
};

} // namespace Vexmoor
