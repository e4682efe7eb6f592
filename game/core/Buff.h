#pragma once

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

class IBuffable;

enum class BuffType : int
{
    Monk = 0,
};

// A timed effect on a buffable target; the target decides when to apply and remove it.
class IBuff
{
public:
    virtual ~IBuff() = default;

    virtual BuffType Type() const = 0;
    // Seconds.
    virtual float Duration() const = 0;
    virtual void Apply(IBuffable& target) = 0;
    virtual void Remove(IBuffable& target) = 0;
};

// A buff of a fixed kind and duration.
class Buff : public IBuff
{
public:
    BuffType Type() const override { return m_type; }
    float Duration() const override { return m_duration; }

protected:
    Buff(BuffType type, float duration) : m_type(type), m_duration(duration) {}

private:
    BuffType m_type;
    float m_duration;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::BuffType>
{
    static constexpr EnumEntry entries[] = {{"Monk", 0}};
};
