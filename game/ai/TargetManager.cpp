/*
 * Holds the registered targets and filters them afresh on each query, so a target's death or
 * movement counts at once without any notice to the registry. Collect applies the filter for both
 * radius queries, which keeps them agreed on who qualifies. The Get overloads use m_buffer as
 * scratch space and overwrite it each time, while GetAll fills the caller's vector.
 */
#include "game/ai/TargetManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/ai/TargetUtility.h"

namespace Vexmoor {

namespace {
// Initial room of the registry and its query buffer (a level's targets).
constexpr std::size_t TARGET_CAPACITY = 32;

bool IsLiving(const ITarget& target)
{
    return !target.IsDead();
}
} // namespace

TargetManager::TargetManager()
{
    m_targets.reserve(TARGET_CAPACITY);
    m_buffer.reserve(TARGET_CAPACITY);
}

TargetManager::~TargetManager() = default;

void TargetManager::Add(ITarget* target)
{
    TargetManager* manager = Instance();
    if (manager == nullptr || !engine::IsAlive(target)) return;
    // The list has already changed when the listeners run, so they see the new target.
    if (manager->AddTarget(target)) manager->OnUpdateTargets.Invoke();
}

void TargetManager::Remove(ITarget* target)
{
    TargetManager* manager = Instance();
    // Only null is turned away, whereas Add also refuses a destroyed target: one that unregisters
    // during its destruction must still be taken out.
    if (manager == nullptr || target == nullptr) return;
    if (manager->RemoveTarget(target)) manager->OnUpdateTargets.Invoke();
}

bool TargetManager::Contains(const ITarget* target) const
{
    return std::any_of(m_targets.begin(), m_targets.end(),
                       [target](const engine::Ref<ITarget>& entry) { return entry.get() == target; });
}

bool TargetManager::AddTarget(ITarget* target)
{
    // The duplicate test comes before the sweep, so a repeated Add changes nothing. Count may
    // therefore include destroyed targets until the next new one is added.
    if (Contains(target)) return false;
    // Entries whose objects were destroyed without unregistering go now.
    std::erase_if(m_targets, [](const engine::Ref<ITarget>& entry) { return !entry; });
    m_targets.emplace_back(target);
    return true;
}

bool TargetManager::RemoveTarget(ITarget* target)
{
    // Compared by identity: a target destroyed meanwhile is still found by its pointer.
    auto found =
        std::find_if(m_targets.begin(), m_targets.end(),
                     [target](const engine::Ref<ITarget>& entry) { return entry.unsafeGet() == target; });
    if (found == m_targets.end()) return false;
    // Erasing keeps the order of the remaining entries, on which the tie rule of the nearest query
    // rests.
    m_targets.erase(found);
    return true;
}

ITarget* TargetManager::Get(std::int32_t mask)
{
    m_buffer.clear();
    for (const engine::Ref<ITarget>& entry : m_targets) {
        ITarget* target = entry.get();
        if (target != nullptr && TargetUtility::Matches(*target, mask) && IsLiving(*target))
            m_buffer.push_back(target);
    }
    if (m_buffer.empty()) return nullptr;
    // Relies on an excluded upper bound: 3 candidates give an index of 0, 1 or 2. The empty test
    // above must come first, since no index is valid then.
    return m_buffer[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_buffer.size())))];
}

void TargetManager::Collect(std::int32_t mask, const engine::Vector3& center, float radius,
                            std::vector<ITarget*>& result)
{
    result.clear();
    // Comparing squares spares a root for each target. With radius 10 the limit is 100, so a
    // target exactly 10 away is left out, and radius 0 finds nothing.
    const float radius2 = radius * radius;
    for (const engine::Ref<ITarget>& entry : m_targets) {
        ITarget* target = entry.get();
        if (target == nullptr || !TargetUtility::Matches(*target, mask) || !IsLiving(*target)) continue;
        if ((target->transform()->position() - center).sqrMagnitude() < radius2) result.push_back(target);
    }
}

ITarget* TargetManager::Get(std::int32_t mask, const engine::Vector3& center, float radius, bool random)
{
    Collect(mask, center, radius, m_buffer);
    if (m_buffer.empty()) return nullptr;
    if (random)
        return m_buffer[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(m_buffer.size())))];
    ITarget* nearest = nullptr;
    float best = 0.0f;
    for (ITarget* target : m_buffer) {
        const float d = (target->transform()->position() - center).sqrMagnitude();
        // The null test admits the first candidate, so the initial best of 0 is never compared.
        // The strict comparison keeps the earlier target on a tie.
        if (nearest == nullptr || d < best) {
            nearest = target;
            best = d;
        }
    }
    return nearest;
}

void TargetManager::GetAll(std::int32_t mask, const engine::Vector3& center, float radius,
                           std::vector<ITarget*>& result)
{
    Collect(mask, center, radius, result);
}

} // namespace Vexmoor
