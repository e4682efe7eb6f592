/*
 * Clears the vertex helper and adds nothing, leaving an empty mesh.
 */
#include "game/player/UITouchArea.h"

namespace Vexmoor {

void UITouchArea::OnPopulateMesh(engine::VertexHelper& vh)
{
    vh.Clear();
}

} // namespace Vexmoor
