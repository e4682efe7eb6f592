#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Base of the scripts that act on one target component of type T (authored or set by code).
template <class T> class TargetScript : public Script
{
public:
    T* Target() const { return m_target.get(); }
    void SetTarget(T* target) { m_target = target; }

    // Takes the T on the script's own object.
    virtual void OnEditorReset() { m_target = GetComponent<T>(); }

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Script::VisitFields(visitor);
        engine::Field(visitor, "m_target", m_target);
    }

protected:
    TargetScript() = default;

    engine::Ref<T> m_target;
};

} // namespace Vexmoor
