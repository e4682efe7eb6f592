#pragma once

#include <memory>

#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

// Waits for a sign-in that may show the prompt once; Success tells whether it succeeded. The argument
// is not used.
class WaitForAuthenticate final : public BaseWaitFor
{
public:
    explicit WaitForAuthenticate(bool unused = false);

    bool Success() const { return *m_success; }

private:
    std::shared_ptr<bool> m_success;
};

} // namespace Vexmoor
