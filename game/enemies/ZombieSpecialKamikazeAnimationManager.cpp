/*
 * Hands out run styles in rotation from a list held in a shared asset. GetNextAnimation advances
 * one index for all its callers, while loading and SetAnimations put it back to the first style.
 */
#include "game/enemies/ZombieSpecialKamikazeAnimationManager.h"

#include <utility>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"

namespace Vexmoor::Enemies::SpecialKamikaze {

ZombieSpecialKamikazeAnimationManager::ZombieSpecialKamikazeAnimationManager() = default;
ZombieSpecialKamikazeAnimationManager::~ZombieSpecialKamikazeAnimationManager() = default;

SpecialKamikazeRunMode ZombieSpecialKamikazeAnimationManager::GetNextAnimation()
{
    if (m_animations.empty())
        throw engine::InvalidOperationException("ZombieSpecialKamikazeAnimationManager " + name() +
                                                ": no run style in m_animations");
    // The wrap is done on the way in, so the index may rest at the list's size between calls: with
    // three styles the third call leaves it at 3, and the fourth resets it to 0, returns the first
    // style and leaves 1.
    if (m_nextIndex >= m_animations.size()) m_nextIndex = 0;
    return m_animations[m_nextIndex++];
}

void ZombieSpecialKamikazeAnimationManager::SetAnimations(std::vector<SpecialKamikazeRunMode> animations)
{
    m_animations = std::move(animations);
    m_nextIndex = 0;
}

void ZombieSpecialKamikazeAnimationManager::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    // The turn is not visited, since it is run-time state and not part of the asset's fields.
    engine::Field(visitor, "m_animations", m_animations);
}

void ZombieSpecialKamikazeAnimationManager::OnAfterLoad()
{
    engine::ScriptableAsset::OnAfterLoad();
    m_nextIndex = 0;
    if (m_animations.empty())
        throw engine::ContentException(assetPath(), "m_animations",
                                       "a kamikaze needs at least one run style");
}

} // namespace Vexmoor::Enemies::SpecialKamikaze
