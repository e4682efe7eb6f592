#pragma once

#include <memory>
#include <type_traits>

#include "game/ai/BaseAIController.h"
#include "game/ai/Blackboard.h"

namespace Vexmoor {

// The abstract base of every non-player character, parameterised by its blackboard class T (a
// Blackboard). It makes the blackboard at creation (parameterless construction, the animator given
// before and after OnCreateBlackboard) and refreshes it at every activation; the mechanics are
// BaseAIController's.
template <class T> class AIController : public BaseAIController
{
    static_assert(std::is_base_of_v<Blackboard, T>, "AIController<T>: T must be a Blackboard");

public:
    T* blackboard() const { return static_cast<T*>(GetBlackboard()); }

protected:
    AIController() = default;

    // The kind's set-up of its new blackboard (hit volumes, bone tables, ...).
    virtual void OnCreateBlackboard(T& blackboard) = 0;

    std::unique_ptr<Blackboard> CreateBlackboard() final
    {
        auto made = std::make_unique<T>();
        made->animator = m_animator.get();
        OnCreateBlackboard(*made);
        made->animator = m_animator.get();
        return made;
    }
};

} // namespace Vexmoor
