#pragma once

#include <functional>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor {

class SceneSettings;

// A loading request: the scene to load, whether it must become the active scene before the request
// completes, what to run once it is ready, the comic template to show first (may be null), and what to
// run instead when the scene cannot be loaded (with the reason; may be empty).
class LoadingMenuData : public IMenuData
{
public:
    engine::Ref<SceneSettings> loadScene;
    bool isActive = false;
    std::function<void()> completed;
    engine::Ref<engine::Template> comic;
    std::function<void(const std::string& reason)> failed;
};

} // namespace Vexmoor
