/*
 * Copies the input system's pointers into one reused buffer, in the order given; a returned span
 * must not be kept past the next call, which refills the buffer.
 */
#include "engine/ui/InputPointerSource.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"

namespace engine {

InputPointerSource::InputPointerSource(Runtime& runtime) : m_runtime(runtime)
{
    m_pointers.reserve(16);
}

std::span<const PointerInput> InputPointerSource::GetPointers()
{
    m_pointers.clear();
    for (const PointerState& state : m_runtime.Get<InputSystem>().pointers())
        m_pointers.push_back(PointerInput{state.id, state.position, static_cast<PointerPhase>(state.phase)});
    return m_pointers;
}

} // namespace engine
