#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

// Everything that lives in scenes: game objects and their components, the loaded scenes, the
// lifecycle bookkeeping (creation, activation, start, destruction), the hook lists of the frame
// loop and the routines. The Runtime owns one and makes it current; engine facades reach it
// through World::Current().
class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();
    static void SetCurrent(World* world);

    // Objects.
    GameObject* CreateGameObject(std::string name, int sceneHandle, bool rect);
    Component* AddComponent(GameObject& object, const ComponentType& type);
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void Reparent(Transform* child, Transform* parent);
    // Queues the object for the end of the frame in which `delaySeconds` of scaled time, counted from
    // the current frame's time, have passed.
    void Destroy(Object* object, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* object);
    // Copies a live hierarchy (see engine::Instantiate). With a pose, the copy's root is placed there
    // before its hooks run.
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays,
                            const Vector3* position = nullptr, const Quaternion* rotation = nullptr);
    // The same for the object that carries `original`; answers the copy of `original`. Both answer
    // null when the copy's hooks destroyed it.
    Component* Instantiate(const Component& original, Transform* parent, bool worldPositionStays,
                           const Vector3* position = nullptr, const Quaternion* rotation = nullptr);
    void DontDestroyOnLoad(GameObject* object);
    std::size_t objectCount() const { return m_objects.size(); }

    // Calls a hook of one component, catching and logging what escapes it (with the object's name).
    // Answers whether the component still lives afterwards, read through its life block: a hook may
    // destroy its component, its object or its scene at once.
    template <class F> bool SafeCall(Component& component, const char* hook, F&& call)
    {
        const std::shared_ptr<detail::ObjectLife> life = component.lifeBlock();
        const ComponentType* type = &component.componentType();
        try {
            call();
        } catch (...) {
            ReportHookException(life->object != nullptr ? &component : nullptr, type, hook,
                                std::current_exception());
        }
        return life->object != nullptr;
    }
    static void LogHookException(Component& component, const char* hook, const std::exception& error);
    // Logs what escaped a hook of a component of class `type`; `component` is null when the hook
    // destroyed it (then nothing of it can be read).
    static void ReportHookException(const Component* component, const ComponentType* type, const char* hook,
                                    std::exception_ptr error);

    // Scenes.
    Scene CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
    void UnloadScene(Scene scene);
    Scene activeScene() const { return Scene(m_activeScene); }
    bool SetActiveScene(Scene scene);
    int sceneCount() const;
    Scene GetSceneAt(int index) const;
    Scene GetSceneByName(std::string_view name) const;
    Scene dontDestroyOnLoadScene();
    void MoveToScene(GameObject* object, Scene scene);
    struct SceneData
    {
        int handle = 0;
        std::string name;
        std::string path;
        int buildIndex = -1;
        bool loaded = true;
        std::vector<GameObject*> roots;
    };
    const SceneData* FindScene(int handle) const;
    SceneData* FindScene(int handle);
    int RootIndexOf(const GameObject* object) const;
    int RootCountOf(const GameObject* object) const;
    void SetRootIndex(GameObject* object, int index);
    ISceneLoader* sceneLoader() const { return m_sceneLoader; }
    void SetSceneLoader(ISceneLoader* loader) { m_sceneLoader = loader; }
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    // The frame loop's passes.
    void RunStartPass();
    void RunPhysicsStepHooks();
    void RunFrameHooks();
    void RunLateFrameHooks();
    // The application events: each calls its hook on every behaviour that is active and enabled now
    // and overrides it, in script execution order, then creation order, across every loaded scene.
    // The receivers are taken first: one made during the walk is not called by it, and one that a hook
    // destroyed, deactivated or disabled is skipped. What a hook throws is logged as any hook's.
    void RaiseApplicationPause(bool paused);
    void RaiseApplicationFocus(bool focused);
    void RaiseApplicationQuit();
    // Destroys what is due at `scaledTime` (the current frame's time), with its hooks.
    void ProcessDestroyQueue(double scaledTime);
    // Destroys every object, with its hooks (used when the world shuts down).
    void DestroyAll();

    RoutineScheduler& routines() { return m_routines; }

    // Visits every live game object of the loaded scenes, depth-first in order; inactive objects
    // (with their descendants) are skipped unless `includeInactive`.
    template <class F> void ForEachGameObject(bool includeInactive, F&& visit) const
    {
        auto call = [&visit](GameObject& object) { visit(object); };
        VisitGameObjects(
            includeInactive,
            [](GameObject& object, void* context) { (*static_cast<decltype(call)*>(context))(object); },
            &call);
    }
    void VisitGameObjects(bool includeInactive, void (*visit)(GameObject& object, void* context),
                          void* context) const;

private:
    struct PhaseEntry
    {
        Behaviour* behaviour;
        std::shared_ptr<detail::ObjectLife> life;
        int order;
        bool prefetches; // its type has HOOK_PREFETCH
        std::uint64_t creation;
    };
    struct PendingDestroy
    {
        Object* object;
        std::shared_ptr<detail::ObjectLife> life;
        double due;
    };

    // Each answers whether its object (or component) still lives after the hooks it ran.
    bool BecameActive(GameObject& object);
    bool BecameInactive(GameObject& object);
    bool ActivateComponent(Component& component);
    bool DeactivateComponent(Component& component);
    static PhaseEntry EntryOf(Behaviour& behaviour);
    void QueueStart(Behaviour& behaviour);
    void InsertIntoPhase(std::vector<PhaseEntry>& phase, Behaviour& behaviour);
    void RunPhase(std::vector<PhaseEntry>& phase, void (Behaviour::*hook)(), HookFlags flag,
                  const char* name);
    // The behaviours of the loaded scenes that are active and enabled and whose type has `hookFlag`,
    // in phase order.
    void CollectReceivers(std::uint32_t hookFlag, std::vector<PhaseEntry>& receivers) const;
    template <class F> void RaiseApplicationEvent(std::uint32_t hookFlag, const char* name, F&& call);
    GameObject* CopyHierarchy(const GameObject& original, Transform* parent, bool worldPositionStays,
                              const Vector3* position, const Quaternion* rotation, const Component* wanted,
                              Component** wantedCopy);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    // Whether the object or one of its parents is being destroyed at this moment (inside the hooks of
    // an immediate destruction).
    bool InsideDestruction(const GameObject& object) const;
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void RemoveRoot(GameObject* object);
    void AddRoot(GameObject* object, int sceneHandle, int index = -1);
    void SetSceneRecursive(GameObject& object, int sceneHandle);
    bool ParentActive(const GameObject& object) const;

    std::unordered_map<std::int32_t, std::unique_ptr<GameObject>> m_objects;
    std::vector<SceneData> m_scenes;
    int m_nextSceneHandle = 1;
    int m_activeScene = 0;
    int m_dontDestroyScene = 0;
    ISceneLoader* m_sceneLoader = nullptr;

    std::uint64_t m_nextCreation = 1;
    std::vector<PhaseEntry> m_startQueue;
    std::vector<PhaseEntry> m_startBatch;
    std::vector<PhaseEntry> m_physicsPhase, m_framePhase, m_latePhase;
    std::size_t m_deadInPhases = 0;
    std::vector<PendingDestroy> m_destroyQueue;
    // The roots of the immediate destructions under way, innermost last.
    std::vector<const GameObject*> m_destroying;

    RoutineScheduler m_routines;
};

} // namespace engine
