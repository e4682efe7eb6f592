#include "game/core/MinMax.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"

namespace Vexmoor {

namespace {

// The bound truncated toward zero; `upperLimit` leaves room for the exclusive upper bound of the draw.
int TruncatedBound(float bound, const char* which, long long upperLimit)
{
    const double truncated = std::trunc(static_cast<double>(bound));
    if (std::isnan(bound) || truncated < static_cast<double>(std::numeric_limits<int>::min()) ||
        truncated > static_cast<double>(upperLimit))
        throw engine::ArgumentOutOfRangeException(std::string("MinMax.RandomInt: the ") + which + " bound " +
                                                  std::to_string(bound) + " does not fit an integer draw");
    return static_cast<int>(truncated);
}

} // namespace

float MinMax::RandomFloat() const
{
    // The blend of the two ends can land a rounding step outside them (about a third of the draws
    // when they are equal): the draw is brought back inside. One number is drawn in every case.
    const float value = engine::Random::Range(m_min, m_max);
    const float lower = m_min < m_max ? m_min : m_max;
    const float upper = m_min < m_max ? m_max : m_min;
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

int MinMax::RandomInt() const
{
    const int min = TruncatedBound(m_min, "minimum", std::numeric_limits<int>::max());
    const int max = TruncatedBound(m_max, "maximum", std::numeric_limits<int>::max() - 1LL);
    return engine::Random::Range(min, max + 1);
}

void MinMax::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "m_min", m_min);
    engine::Field(visitor, "m_max", m_max);
}

} // namespace Vexmoor
