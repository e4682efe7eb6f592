#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "game/core/Singleton.h"

namespace Vexmoor::Player {

enum class CursorState : std::int32_t
{
    Lock = 0,
    Unlock = 1,
};

// Locks and hides, or frees and shows, the mouse cursor. The player locks it on a fire action while
// playing and frees it on the unlock action; menus use it too. May be absent: ApplyCursorState then
// sets the engine's cursor itself, with the same effect. Destroying the controller frees and shows the
// cursor. Main thread only.
class CursorController : public Singleton<CursorController>
{
public:
    // Lock: locked and hidden; Unlock: free and shown.
    void SetCursorState(CursorState state);
    // Lock while the cursor is locked, else Unlock.
    CursorState getCursorState() const;

    // Through the live controller when there is one, else on the engine's cursor directly.
    static void ApplyCursorState(CursorState state);

protected:
    void OnDestroyed() override;
};

} // namespace Vexmoor::Player

template <> struct engine::EnumNames<Vexmoor::Player::CursorState>
{
    static constexpr EnumEntry entries[] = {{"Lock", 0}, {"Unlock", 1}};
};
