#pragma once

#include <span>
#include <vector>

#include "engine/runtime/Subsystem.h"
#include "engine/ui/PointerSource.h"

namespace engine {

class Runtime;

// The pointers of the Runtime's input system (touches, then the mouse as -1), as the UI reads them.
// An event system without a source of its own reads this one.
class InputPointerSource final : public Subsystem, public IPointerSource
{
public:
    explicit InputPointerSource(Runtime& runtime);
    std::span<const PointerInput> GetPointers() override;

private:
    Runtime& m_runtime;
    std::vector<PointerInput> m_pointers;
};

} // namespace engine
