#pragma once

#include "engine/scene/Transform.h"

namespace engine {

// The transform of a UI element. Its layout fields and maths come with the UI module.
class RectTransform : public Transform
{
public:
    RectTransform();
    ~RectTransform() override;
};

} // namespace engine
