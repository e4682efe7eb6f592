/*
 * Scene is a plain integer handle: its queries look the handle up in the current world each time
 * they are called, so nothing is cached here and a handle that no longer resolves gets a neutral
 * answer. These queries use World::TryCurrent and also answer when there is no world. SceneManager
 * goes through World::Current instead: it forwards scene bookkeeping and events to the world, and
 * loading by name and asynchronous unloading to the loader installed there.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// name() and path() return references, so their fallback must outlive the call; a temporary would
// dangle.
const std::string s_empty;
}

bool Scene::IsValid() const
{
    World* world = World::TryCurrent();
    return world != nullptr && world->FindScene(m_handle) != nullptr;
}

bool Scene::isLoaded() const
{
    World* world = World::TryCurrent();
    const World::SceneData* data = world != nullptr ? world->FindScene(m_handle) : nullptr;
    return data != nullptr && data->loaded;
}

// The reference points into the world's record of the scene, so copy the text if it is needed
// after the scene may have been unloaded.
const std::string& Scene::name() const
{
    World* world = World::TryCurrent();
    const World::SceneData* data = world != nullptr ? world->FindScene(m_handle) : nullptr;
    return data != nullptr ? data->name : s_empty;
}

const std::string& Scene::path() const
{
    World* world = World::TryCurrent();
    const World::SceneData* data = world != nullptr ? world->FindScene(m_handle) : nullptr;
    return data != nullptr ? data->path : s_empty;
}

// Gives -1 when the handle finds no scene.
int Scene::buildIndex() const
{
    World* world = World::TryCurrent();
    const World::SceneData* data = world != nullptr ? world->FindScene(m_handle) : nullptr;
    return data != nullptr ? data->buildIndex : -1;
}

int Scene::rootCount() const
{
    World* world = World::TryCurrent();
    const World::SceneData* data = world != nullptr ? world->FindScene(m_handle) : nullptr;
    return data != nullptr ? static_cast<int>(data->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    GetRootGameObjects(roots);
    return roots;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& results) const
{
    // Cleared before the lookup, so a caller who reuses the vector does not keep the roots of an
    // earlier scene when this one is not found.
    results.clear();
    World* world = World::TryCurrent();
    const World::SceneData* data = world != nullptr ? world->FindScene(m_handle) : nullptr;
    if (data != nullptr) results = data->roots;
}

Scene SceneManager::CreateScene(std::string name)
{
    return World::Current().CreateScene(std::move(name));
}

Scene SceneManager::GetActiveScene()
{
    return World::Current().activeScene();
}

bool SceneManager::SetActiveScene(Scene scene)
{
    return World::Current().SetActiveScene(scene);
}

int SceneManager::sceneCount()
{
    return World::Current().sceneCount();
}

Scene SceneManager::GetSceneAt(int index)
{
    return World::Current().GetSceneAt(index);
}

Scene SceneManager::GetSceneByName(std::string_view name)
{
    return World::Current().GetSceneByName(name);
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene)
{
    World::Current().MoveToScene(object, scene);
}

void SceneManager::UnloadScene(Scene scene)
{
    World::Current().UnloadScene(scene);
}

namespace {
// Asks the world again on each call, so a loader that is replaced, or a change of world, takes
// effect at once. Throws InvalidOperationException while no loader is installed, before any
// loading starts.
ISceneLoader& Loader()
{
    ISceneLoader* loader = World::Current().sceneLoader();
    if (loader == nullptr)
        throw InvalidOperationException("no scene loader: scenes are loaded by the content module");
    return *loader;
}
} // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode)
{
    Loader().LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    return Loader().LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene)
{
    return Loader().UnloadSceneAsync(scene);
}

// The event is that of the world current at the time of the call, so handlers must be added again
// after another world becomes current.
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded()
{
    return World::Current().sceneLoaded;
}

Event<Scene>& SceneManager::sceneUnloaded()
{
    return World::Current().sceneUnloaded;
}

Event<Scene, Scene>& SceneManager::activeSceneChanged()
{
    return World::Current().activeSceneChanged;
}

} // namespace engine
