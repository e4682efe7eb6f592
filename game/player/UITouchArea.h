#pragma once

#include "engine/ui/Graphic.h"

namespace Vexmoor {

// The invisible graphic that gives a touch control its extent on the canvas: its mesh is always empty
// and its requests to rebuild vertices and material do nothing, so it draws nothing while the canvas
// still counts it as a target for pointer hits.
class UITouchArea : public engine::Graphic
{
public:
    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

} // namespace Vexmoor
