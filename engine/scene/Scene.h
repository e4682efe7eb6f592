#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class AsyncOperation;

enum class LoadSceneMode
{
    Single,
    Additive,
};

// A handle to a scene. It stays a value after the scene is unloaded, then answers invalid.
class Scene
{
public:
    Scene() = default;
    explicit Scene(int handle) : m_handle(handle) {}

    int handle() const { return m_handle; }
    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    const std::string& path() const;
    int buildIndex() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    void GetRootGameObjects(std::vector<GameObject*>& results) const;

    bool operator==(const Scene& other) const { return m_handle == other.m_handle; }

private:
    int m_handle = 0;
};

// Loads scenes by name from the project's scene list; provided by the content module.
class ISceneLoader
{
public:
    virtual ~ISceneLoader() = default;
    virtual void LoadScene(std::string_view name, LoadSceneMode mode) = 0;
    virtual std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) = 0;
    virtual std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene) = 0;
};

// The loaded scenes of the current world.
class SceneManager
{
public:
    static Scene CreateScene(std::string name);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static void MoveGameObjectToScene(GameObject* object, Scene scene);
    // Destroys the scene's objects (their hooks run now) and removes it.
    static void UnloadScene(Scene scene);

    // Forwarded to the content module's loader.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

} // namespace engine
