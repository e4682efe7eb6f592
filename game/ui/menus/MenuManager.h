#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Singleton.h"
#include "game/ui/menus/IMenu.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor {

// The counter of the menus' sorting orders: every open and every return to the front takes the next
// one, so orders only grow and are never reused; the first is 1.
class MenuSortingOrderController
{
public:
    int Next() { return ++m_counter; }
    int current() const { return m_counter; }

private:
    int m_counter = 0;
};

// The menu stack. Each registered menu type lives in a scene of its own (AddMenu); a push loads that
// scene, single (replacing every open screen) or additive (stacked over the open ones), and once it has
// loaded opens the menu found in it with the push's data. Only one menu scene loads at a time: a push
// while one loads, or of a type not registered, is refused (null) and dropped, not queued. A menu that
// already lives in a loaded scene (the pause menu in the HUD's) is pushed in-scene by activating its
// object. The top menu is the only one that takes input; the back key (Escape) goes to its OnBackPress.
// Scenes that load without a push (level scenes) change nothing here.
//
// Faults are reported, never left waiting: a registered scene that loads without an active component
// of its menu type, or a pushed scene whose load fails, is logged as an error and ends the load, so
// later pushes are served; a pop with no open menu is refused with an error.
//
// Lives on a persistent manager object, one per game. Main thread only.
class MenuManager : public Singleton<MenuManager>
{
public:
    // One open menu. `name` is its scene's name (empty for a menu pushed in-scene) and `scene` the
    // scene it was opened from.
    struct MenuData
    {
        engine::Ref<IMenu> menu;
        std::shared_ptr<IMenuData> data;
        engine::LoadSceneMode mode = engine::LoadSceneMode::Additive;
        std::string name;
        engine::Scene scene;
    };

    static constexpr std::size_t STACK_CAPACITY = 16;

    MenuManager();

    // Registers menu type T under its scene's name. A type or a scene name registered twice is a
    // programming error (InvalidOperationException).
    template <class T> void AddMenu(std::string sceneName)
    {
        AddMenu(typeid(T), std::move(sceneName), &FindMenu<T>);
    }
    // The scene name T is registered under; null when it is not.
    template <class T> const std::string* SceneOf() const { return SceneOf(typeid(T)); }

    // Opens menu T from its scene, loading it in `mode`, without data / with `settings` as its open
    // data. Answers the scene load operation, or null when the push is refused.
    template <class T> static std::shared_ptr<engine::AsyncOperation> Push(engine::LoadSceneMode mode)
    {
        MenuManager* manager = Instance();
        if (manager == nullptr) return nullptr;
        return manager->PushMenu(typeid(T), nullptr, mode);
    }
    template <class T, class K>
    static std::shared_ptr<engine::AsyncOperation> Push(K settings, engine::LoadSceneMode mode)
    {
        MenuManager* manager = Instance();
        if (manager == nullptr) return nullptr;
        return manager->PushMenu(typeid(T), std::make_shared<K>(std::move(settings)), mode);
    }
    // The in-scene push of a menu object that is already in a loaded scene: nothing when its object is
    // active in the hierarchy already; otherwise the object is activated and the menu opened (additive,
    // no scene). Takes no part in the loading guard.
    template <class T, class K> static void Push(T* menu, K settings)
    {
        MenuManager* manager = Instance();
        if (manager == nullptr || menu == nullptr) return;
        manager->PushInScene(*menu, std::make_shared<K>(std::move(settings)));
    }
    // Closes the top menu: its bottom and removal, its scene unloaded (in-scene: its object
    // deactivated), then the new top menu back to the front with a new sorting order.
    static void Pop();
    // Removes every entry of T's scene from the stack (no call reaches them, the top keeps the front)
    // and unloads that scene.
    template <class T> static void Pop()
    {
        if (MenuManager* manager = Instance()) manager->PopMenu(typeid(T));
    }

    // Sends the back key to the top menu; nothing without one.
    void PressBack();

    // The open menus, bottom first.
    const std::vector<MenuData>& actives() const { return m_actives; }
    // The top menu, or null.
    IMenu* Top() const;
    // A pushed scene is loading.
    bool IsLoading() const { return m_isLoading; }
    const MenuSortingOrderController& sortingOrders() const { return m_sortingOrder; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;

    // The scene-load push of Push<T> and Push<T, K> (above).
    virtual std::shared_ptr<engine::AsyncOperation>
    PushMenu(const std::type_info& menu, std::shared_ptr<IMenuData> data, engine::LoadSceneMode mode);
    // Pop<T> (above).
    virtual void PopMenu(const std::type_info& menu);

private:
    using Finder = IMenu* (*)(engine::GameObject& root);
    struct Entry
    {
        std::string scene;
        Finder find = nullptr;
        std::string typeName;
    };

    // The first component of type T on the root or on an active descendant (depth-first).
    template <class T> static IMenu* FindMenu(engine::GameObject& root)
    {
        return dynamic_cast<IMenu*>(root.GetComponentInChildren<T>(false));
    }

    void AddMenu(const std::type_info& menu, std::string sceneName, Finder find);
    const std::string* SceneOf(const std::type_info& menu) const;
    void PopTop();
    void PushInScene(IMenu& menu, std::shared_ptr<IMenuData> data);
    void OnSceneLoad(engine::Scene scene, engine::LoadSceneMode mode);
    // A pushed load that completed without its scene: the load ends.
    void OnPushedLoadCompleted(engine::AsyncOperation& operation);
    void OpenMenu(IMenu& menu, std::shared_ptr<IMenuData> data, engine::LoadSceneMode mode,
                  std::string sceneName, engine::Scene scene);
    static void UnloadScene(engine::Scene scene);

    std::unordered_map<std::type_index, Entry> m_menues;
    std::unordered_map<std::string, std::type_index> m_scenes;
    std::shared_ptr<IMenuData> m_menuData;
    MenuSortingOrderController m_sortingOrder;
    std::vector<MenuData> m_actives;
    bool m_isLoading = false;
    std::shared_ptr<engine::AsyncOperation> m_loading;
    std::string m_loadingScene;
};

} // namespace Vexmoor
