/*
 * Keeps the stack of open menus and turns a request for a menu type into a scene load followed by
 * an opening. PushMenu starts the load and parks the data in m_menuData; the scene-loaded event
 * then reaches OnSceneLoad, which finds the menu among the scene's roots and hands it to OpenMenu.
 * m_isLoading covers the time between and refuses a second push, and OnPushedLoadCompleted clears
 * it when a load ends without its scene. A type must be registered through AddMenu before it can
 * be pushed.
 */
#include "game/ui/menus/MenuManager.h"

#include <algorithm>
#include <exception>

#include "engine/content/AssetReference.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TypeName.h"
#include "engine/input/Input.h"
#include "game/core/Log.h"

namespace Vexmoor {

MenuManager::MenuManager()
{
    m_actives.reserve(STACK_CAPACITY);
}

void MenuManager::OnCreate()
{
    Singleton<MenuManager>::OnCreate();
    engine::SceneManager::sceneLoaded().Add(this, &MenuManager::OnSceneLoad);
}

void MenuManager::OnDestroyed()
{
    engine::SceneManager::sceneLoaded().Remove(this, &MenuManager::OnSceneLoad);
    Singleton<MenuManager>::OnDestroyed();
}

void MenuManager::OnFrame()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) PressBack();
}

void MenuManager::AddMenu(const std::type_info& menu, std::string sceneName, Finder find)
{
    const std::type_index type(menu);
    // Both duplicate checks run before either insert, so a refused registration leaves the two
    // maps unchanged and in step; OnSceneLoad relies on that when it looks up the type with at().
    if (m_menues.contains(type))
        throw engine::InvalidOperationException("MenuManager: the menu " + engine::ShortTypeName(menu) +
                                                " is registered already");
    if (m_scenes.contains(sceneName))
        throw engine::InvalidOperationException("MenuManager: the scene \"" + sceneName +
                                                "\" holds a registered menu already");
    m_scenes.emplace(sceneName, type);
    m_menues.emplace(type, Entry{std::move(sceneName), find, engine::ShortTypeName(menu)});
}

const std::string* MenuManager::SceneOf(const std::type_info& menu) const
{
    const auto found = m_menues.find(std::type_index(menu));
    return found != m_menues.end() ? &found->second.scene : nullptr;
}

IMenu* MenuManager::Top() const
{
    return m_actives.empty() ? nullptr : m_actives.back().menu.get();
}

std::shared_ptr<engine::AsyncOperation>
MenuManager::PushMenu(const std::type_info& menu, std::shared_ptr<IMenuData> data, engine::LoadSceneMode mode)
{
    const std::string* scene = SceneOf(menu);
    if (scene == nullptr || m_isLoading) return nullptr;
    std::shared_ptr<engine::AsyncOperation> operation;
    try {
        operation = engine::SceneManager::LoadSceneAsync(*scene, mode);
    } catch (const std::exception& error) {
        Log::Error("MenuManager: the menu scene \"", *scene, "\" cannot load: ", error.what());
        return nullptr;
    }
    if (operation == nullptr) return nullptr;
    // The pending state is set only once a load has started, so a throw or a null operation leaves
    // the next push free.
    m_menuData = std::move(data);
    m_isLoading = true;
    m_loading = operation;
    m_loadingScene = *scene;
    // The callback holds a Ref and checks it, so a load that finishes after the manager is gone
    // does nothing.
    const engine::Ref<MenuManager> self(this);
    operation->OnCompleted.Add([self](engine::AsyncOperation& done) {
        if (MenuManager* manager = self.get()) manager->OnPushedLoadCompleted(done);
    });
    return operation;
}

void MenuManager::OnPushedLoadCompleted(engine::AsyncOperation& operation)
{
    if (m_loading.get() != &operation) return;
    m_loading.reset();
    // After a normal load OnSceneLoad has already cleared the flag, so completion ends here
    // without an error.
    if (!m_isLoading) return;
    // The scene-loaded event comes before the operation completes: a load that ends still pending
    // brought no scene.
    const auto* content = dynamic_cast<const engine::ContentOperation*>(&operation);
    Log::Error("MenuManager: the menu scene \"", m_loadingScene, "\" did not load",
               content != nullptr && !content->error().empty() ? ": " + content->error() : std::string());
    m_isLoading = false;
    m_menuData.reset();
}

void MenuManager::OnSceneLoad(engine::Scene scene, engine::LoadSceneMode mode)
{
    const auto registered = m_scenes.find(scene.name());
    if (registered == m_scenes.end()) return;
    const Entry& entry = m_menues.at(registered->second);
    IMenu* menu = nullptr;
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        menu = entry.find(*root);
        if (menu != nullptr) break;
    }
    std::shared_ptr<IMenuData> data = std::move(m_menuData);
    m_menuData.reset();
    // The load is over however the opening ends (a menu that throws while it opens included).
    struct LoadEnd
    {
        bool& loading;
        ~LoadEnd() { loading = false; }
    } end{m_isLoading};
    if (menu == nullptr) {
        Log::Error("MenuManager: the menu scene \"", scene.name(), "\" (", scene.path(), ") has no active ",
                   entry.typeName, "; it is not opened");
        return;
    }
    // The loading flag is still set during this call, so a scene push made from the menu's Open or
    // ToTheFront is refused.
    OpenMenu(*menu, std::move(data), mode, scene.name(), scene);
}

void MenuManager::OpenMenu(IMenu& menu, std::shared_ptr<IMenuData> data, engine::LoadSceneMode mode,
                           std::string sceneName, engine::Scene scene)
{
    // A single load has replaced the scenes of the menus it drops: they hear nothing.
    if (mode == engine::LoadSceneMode::Single) m_actives.clear();
    if (IMenu* top = Top()) top->ToTheBottom();
    menu.SetSortingOrder(m_sortingOrder.Next());
    // The entry joins the stack only after these calls: a menu that throws while opening is not
    // left on it, and until then Top() answers the previous menu, if there is one.
    menu.Open(data.get());
    menu.ToTheFront();
    m_actives.push_back(
        MenuData{engine::Ref<IMenu>(&menu), std::move(data), mode, std::move(sceneName), scene});
}

void MenuManager::PushInScene(IMenu& menu, std::shared_ptr<IMenuData> data)
{
    engine::GameObject* object = menu.gameObject();
    if (object->activeInHierarchy()) return;
    object->SetActive(true);
    // The empty scene name marks the entry as in-scene, which makes PopTop deactivate the object
    // instead of unloading the scene around it.
    OpenMenu(menu, std::move(data), engine::LoadSceneMode::Additive, std::string(), object->scene());
}

void MenuManager::Pop()
{
    if (MenuManager* manager = Instance()) manager->PopTop();
}

void MenuManager::PopTop()
{
    if (m_actives.empty()) {
        Log::Error("MenuManager: Pop with no open menu is refused");
        return;
    }
    // The entry leaves the stack before its menu is called, so Top() inside ToTheBottom or Remove
    // already answers the menu below.
    MenuData entry = std::move(m_actives.back());
    m_actives.pop_back();
    IMenu* menu = entry.menu.get();
    if (menu != nullptr) {
        menu->ToTheBottom();
        menu->Remove();
    }
    if (!entry.name.empty())
        UnloadScene(entry.scene);
    else if (IMenu* inScene = entry.menu.get())
        inScene->gameObject()->SetActive(false);
    if (IMenu* top = Top()) {
        // With orders 1 and 2 open, popping the second gives the first order 3.
        top->SetSortingOrder(m_sortingOrder.Next());
        top->ToTheFront();
    }
}

void MenuManager::PopMenu(const std::type_info& menu)
{
    const std::string* scene = SceneOf(menu);
    if (scene == nullptr) return;
    std::vector<engine::Scene> scenes;
    // Additive pushes can stack several scenes of one name; each distinct scene is collected once,
    // so none is unloaded twice.
    std::erase_if(m_actives, [&](const MenuData& entry) {
        if (entry.name != *scene) return false;
        if (std::find(scenes.begin(), scenes.end(), entry.scene) == scenes.end())
            scenes.push_back(entry.scene);
        return true;
    });
    // With no entry on the stack the scene may still be loaded, so it is looked up by name;
    // UnloadScene skips an invalid result.
    if (scenes.empty()) scenes.push_back(engine::SceneManager::GetSceneByName(*scene));
    for (const engine::Scene& loaded : scenes)
        UnloadScene(loaded);
}

void MenuManager::PressBack()
{
    if (IMenu* top = Top()) top->OnBackPress();
}

void MenuManager::UnloadScene(engine::Scene scene)
{
    if (scene.IsValid() && scene.isLoaded()) engine::SceneManager::UnloadSceneAsync(scene);
}

} // namespace Vexmoor
