/*
 * Defines the defaulted constructor and destructor of a travel point.
 */
#include "game/ai/TravelPoint.h"

namespace Vexmoor {

TravelPoint::TravelPoint() = default;
TravelPoint::~TravelPoint() = default;

} // namespace Vexmoor
