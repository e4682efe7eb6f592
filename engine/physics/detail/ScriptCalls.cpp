#include "engine/physics/detail/ScriptCalls.h"

#include "engine/scene/GameObject.h"

namespace engine::detail {

namespace {

// Room each level has from the start: more than the behaviours of a pair's two objects come to. A
// level first used by a walk that takes nobody would otherwise grow at the first walk that does.
constexpr std::size_t RESERVED_RECEIVERS = 32;

void TakeBehaviours(const GameObject& object, std::vector<Ref<Behaviour>>& list)
{
    for (const std::unique_ptr<Component>& component : object.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            behaviour != nullptr && behaviour->IsAlive())
            list.emplace_back(behaviour);
}
} // namespace

ScriptCalls::ScriptCalls()
{
    m_levels.emplace_back().reserve(RESERVED_RECEIVERS);
}

std::vector<Ref<Behaviour>>& ScriptCalls::Acquire()
{
    if (m_depth == m_levels.size()) m_levels.emplace_back().reserve(RESERVED_RECEIVERS);
    std::vector<Ref<Behaviour>>& list = m_levels[m_depth++];
    list.clear();
    return list;
}

ScriptCalls::Receivers::Receivers(ScriptCalls& calls, GameObject* first, GameObject* second)
    : m_calls(calls), m_list(calls.Acquire())
{
    if (!IsAlive(first)) return;
    TakeBehaviours(*first, m_list);
    if (second != first && IsAlive(second)) TakeBehaviours(*second, m_list);
}

ScriptCalls::Receivers::~Receivers()
{
    m_list.clear();
    m_calls.Release();
}

Behaviour* ScriptCalls::Receivers::At(std::size_t index) const
{
    Behaviour* behaviour = m_list[index].get();
    if (behaviour == nullptr || !behaviour->gameObject()->activeInHierarchy()) return nullptr;
    return behaviour;
}

} // namespace engine::detail
