#pragma once

#include <memory>
#include <typeinfo>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "game/core/Singleton.h"
#include "game/ui/IMenuData.h"

namespace Vexmoor {

// The menu stack, as the level flow reaches it: the push of a menu from its scene with open data,
// and the removal of a menu's scene. Only these members are declared here; the stack itself (the
// registry of menu scenes, the front and bottom of each screen, the back key) comes with the menus.
// The typed entry points forward to PushMenu and PopMenu, which the menu stack implements; the
// neutral bodies refuse every push. Main thread only.
class MenuManager : public Singleton<MenuManager>
{
public:
    // Opens menu T from its scene with `settings` as its open data, loading the scene in `mode`.
    // Answers the scene load operation, or null when the push is refused (no menu stack, T not
    // registered, or a menu scene still loading): the request is dropped, not queued.
    template <class T, class K>
    static std::shared_ptr<engine::AsyncOperation> Push(K settings, engine::LoadSceneMode mode)
    {
        MenuManager* manager = Instance();
        if (manager == nullptr) return nullptr;
        return manager->PushMenu(typeid(T), std::make_shared<K>(std::move(settings)), mode);
    }
    // Removes every entry of T's scene from the stack and unloads that scene.
    template <class T> static void Pop()
    {
        if (MenuManager* manager = Instance()) manager->PopMenu(typeid(T));
    }

protected:
    virtual std::shared_ptr<engine::AsyncOperation> PushMenu(const std::type_info& /*menu*/,
                                                             std::shared_ptr<IMenuData> /*data*/,
                                                             engine::LoadSceneMode /*mode*/)
    {
        return nullptr;
    }
    virtual void PopMenu(const std::type_info& /*menu*/) {}
};

} // namespace Vexmoor
