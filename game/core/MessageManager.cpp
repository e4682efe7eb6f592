/*
 * Defines the constructor and destructor of the game's message bus, both defaulted.
 */
#include "game/core/MessageManager.h"

namespace Vexmoor {

MessageManager::MessageManager() = default;
MessageManager::~MessageManager() = default;

} // namespace Vexmoor
