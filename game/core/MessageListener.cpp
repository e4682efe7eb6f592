/*
 * Defines the bus endpoint's default constructor and destructor out of line.
 */
#include "game/core/MessageListener.h"

namespace Vexmoor {

MessageListener::MessageListener() = default;
MessageListener::~MessageListener() = default;

} // namespace Vexmoor
