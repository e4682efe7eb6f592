/*
 * Defines the abstract motor's construction and destruction; subclasses supply all movement.
 */
#include "game/ai/BaseCharacterController.h"

namespace Vexmoor {

BaseCharacterController::BaseCharacterController() = default;
BaseCharacterController::~BaseCharacterController() = default;

} // namespace Vexmoor
