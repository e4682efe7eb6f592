#pragma once

#include <functional>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "game/ui/IMenuData.h"

namespace Vexmoor {

class SceneSettings;

// A loading request: the scene to load, whether it must become the active scene before the request
// completes, what to run once it is ready, and the comic template to show first (may be null).
class LoadingMenuData : public IMenuData
{
public:
    engine::Ref<SceneSettings> loadScene;
    bool isActive = false;
    std::function<void()> completed;
    engine::Ref<engine::Template> comic;
};

} // namespace Vexmoor
