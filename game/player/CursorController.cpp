/*
 * Maps the two cursor states onto the engine cursor's lock mode and visibility. The controller
 * stores no state of its own, so a change made elsewhere on the engine's cursor shows in
 * getCursorState too.
 */
#include "game/player/CursorController.h"

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace Vexmoor::Player {

namespace {
void SetEngineCursor(CursorState state)
{
    const bool locked = state == CursorState::Lock;
    engine::Cursor::SetLockState(locked ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    engine::Cursor::SetVisible(!locked);
}
} // namespace

void CursorController::SetCursorState(CursorState state)
{
    SetEngineCursor(state);
}

CursorState CursorController::getCursorState() const
{
    // Visibility is not consulted: a lock mode other than Locked reads as Unlock, even if the
    // cursor is hidden.
    return engine::Cursor::lockState() == engine::CursorLockMode::Locked ? CursorState::Lock
                                                                         : CursorState::Unlock;
}

void CursorController::ApplyCursorState(CursorState state)
{
    if (CursorController* controller = Instance())
        controller->SetCursorState(state);
    else
        SetEngineCursor(state);
}

void CursorController::OnDestroyed()
{
    // The runtime may already be shutting down its subsystems when the world goes.
    if (engine::Runtime::TryCurrent() != nullptr) SetEngineCursor(CursorState::Unlock);
    Singleton<CursorController>::OnDestroyed();
}

} // namespace Vexmoor::Player
