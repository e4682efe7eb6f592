#pragma once

#include <cstddef>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Enemies::SpecialKamikaze {

// How a kamikaze zombie runs (the animator's integer "run-mode").
enum class SpecialKamikazeRunMode
{
    Default = 0,
    // A crawl.
    Craw = 1,
    FastWalk = 2,
};

// The run styles that the kamikaze zombies take in turn ("Quorvel/Zombie/Animation/Kamikaze"): every
// kamikaze that uses the asset takes the next style of its list, round and round; the turn starts again
// at the first style whenever the asset is loaded.
//
// Loading checks that `m_animations` holds at least one style and names the asset and the field
// otherwise.
class ZombieSpecialKamikazeAnimationManager final : public engine::ScriptableAsset
{
public:
    ZombieSpecialKamikazeAnimationManager();
    ~ZombieSpecialKamikazeAnimationManager() override;

    // The style at the turn, then the turn moves on (back to the first after the last). Throws
    // engine::InvalidOperationException naming the asset when the list is empty.
    SpecialKamikazeRunMode GetNextAnimation();

    const std::vector<SpecialKamikazeRunMode>& Animations() const { return m_animations; }
    void SetAnimations(std::vector<SpecialKamikazeRunMode> animations);
    std::size_t NextIndex() const { return m_nextIndex; }

    void VisitFields(engine::FieldVisitor& visitor) override;
    // The turn back at the first style; throws engine::ContentException for an empty list.
    void OnAfterLoad() override;

private:
    std::vector<SpecialKamikazeRunMode> m_animations;
    std::size_t m_nextIndex = 0;
};

} // namespace Vexmoor::Enemies::SpecialKamikaze

template <> struct engine::EnumNames<Vexmoor::Enemies::SpecialKamikaze::SpecialKamikazeRunMode>
{
    static constexpr EnumEntry entries[] = {{"Default", 0}, {"Craw", 1}, {"FastWalk", 2}};
};
