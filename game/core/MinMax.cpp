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
    return engine::Random::Range(m_min, m_max);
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
