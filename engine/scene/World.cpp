/*
 * Holds the game objects and scenes of a world and decides when component hooks run. m_objects
 * owns the objects, scenes list the roots, and transforms link the rest below them. Activation
 * walks a subtree, creates and activates components and queues behaviours; RunStartPass starts
 * those and files them into the sorted lists that RunPhase walks. Destruction deactivates, calls
 * OnDestroyed, marks dead and then frees. As a hook may destroy objects at once, the walks keep
 * shared life blocks and ask them before they touch an object again.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Points to a world without owning it: null until SetCurrent names one, and null again once that
// world is destroyed.
World* s_current = nullptr;

// Destruction hooks may make objects while everything is destroyed: passes over the scenes until
// none is left, at most this many.
constexpr int MAX_DESTROY_ALL_PASSES = 8;
// The behaviour walks ask the behaviour this many entries ahead to prefetch for its hook, and load this
// much of the behaviour twice as far ahead: what the walk, the prefetch and most hooks read of a
// behaviour lies within its first bytes.
constexpr std::size_t WALK_AHEAD = 4;
constexpr std::size_t BEHAVIOUR_BYTES = 256;

using Life = std::shared_ptr<detail::ObjectLife>;

// The lower order goes first and equal orders go by creation: order -5 runs before order 0, and of
// two behaviours with order 0 the one with creation 7 runs before the one with 9. m_nextCreation
// gives each number once, so two behaviours never tie.
bool PhaseBefore(int orderA, std::uint64_t creationA, int orderB, std::uint64_t creationB)
{
    return orderA != orderB ? orderA < orderB : creationA < creationB;
}

// The block is shared, so whoever holds it can still read it after the object is freed; its object
// pointer is null from the destruction on.
bool Alive(const Life& life)
{
    return life->object != nullptr;
}

// The life blocks of objects, taken before hooks run that may destroy some of them at once.
void LivesOf(const std::vector<GameObject*>& objects, std::vector<Life>& lives)
{
    lives.clear();
    lives.reserve(objects.size());
    for (GameObject* object : objects)
        lives.push_back(object->lifeBlock());
}

// Takes the blocks of the children's game objects, not of their transforms: a RectTransform may
// replace a child's transform while hooks run, and the game object stays the same.
void ChildLivesOf(const Transform& transform, std::vector<Life>& lives)
{
    lives.clear();
    lives.reserve(transform.children().size());
    for (Transform* child : transform.children())
        lives.push_back(child->gameObject()->lifeBlock());
}

// Only for the life block of a game object that Alive has just confirmed: the cast is unchecked,
// and a dead block would give a null dereference.
GameObject& ObjectOf(const Life& life)
{
    return static_cast<GameObject&>(*life->object);
}

// Where a walk over an object's components goes on after a hook of `component` (at `index` before
// the hook) returned: after it when it lives (hooks may have added or removed others), else from
// the start, since the removal shifted the list (components already done have nothing left to do).
std::size_t NextIndex(const GameObject& object, const Component& component, std::size_t index, bool alive)
{
    if (!alive) return 0;
    const auto& components = object.components();
    // The usual case, where the hook left the list alone. Otherwise the component is searched for:
    // if it was at index 2 and its hook removed the one at index 0, it is found at 1 and the walk
    // goes on at 2, where counting on from the old index would skip a component.
    if (index < components.size() && components[index].get() == &component) return index + 1;
    auto found = std::find_if(components.begin(), components.end(),
                              [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    return static_cast<std::size_t>(found - components.begin()) + 1;
}
} // namespace

World::World()
{
    // The world starts with an active scene, because CreateGameObject falls back on it and AddRoot
    // throws when there is no scene to hold the object.
    m_activeScene = CreateScene("Untitled").handle();
}

World::~World()
{
    // Done while s_current still points here, so that the hooks that run during the destruction
    // can reach the world through Current.
    DestroyAll();
    if (s_current == this) s_current = nullptr;
}

World& World::Current()
{
    if (s_current == nullptr)
        throw InvalidOperationException("no engine world is current (create an engine::Runtime first)");
    return *s_current;
}

// For callers that can do without a world: null in the case where Current throws.
World* World::TryCurrent()
{
    return s_current;
}

void World::SetCurrent(World* world)
{
    s_current = world;
}

namespace {
// Builds the place named in the log, such as "Player.Mover.OnFrame" for the object Player and the
// component type Mover. With a null component it gives "(destroyed).Mover.OnFrame", which is why
// the type comes as an argument of its own and is not read from the component.
std::string HookContext(const Component* component, const ComponentType* type, const char* hook)
{
    // A hook may destroy its object at once and then throw: nothing of it can be read then.
    std::string context = component == nullptr                 ? std::string("(destroyed)")
                          : component->gameObject() != nullptr ? component->gameObject()->name()
                                                               : std::string("?");
    if (type != nullptr) {
        context += ".";
        context += type->name;
    }
    context += ".";
    context += hook;
    return context;
}
} // namespace

void World::LogHookException(Component& component, const char* hook, const std::exception& error)
{
    Debug::LogException(error, HookContext(&component, &component.componentType(), hook));
}

// For callers that caught with catch (...) and do not know what was thrown. `component` must be
// null when the hook destroyed it; `type` is still read then, so component types have to outlive
// their components.
void World::ReportHookException(const Component* component, const ComponentType* type, const char* hook,
                                std::exception_ptr error)
{
    std::string context = HookContext(component, type, hook);
    try {
        // Thrown again only to sort it by type: a std::exception is logged as such, anything else
        // with a fixed text. Neither leaves this method, so the caller's walk goes on with the
        // next behaviour.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        Debug::LogException(exception, context);
    } catch (...) {
        Debug::Write(LogType::Exception, context + ": unknown exception");
    }
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, int sceneHandle, bool rect)
{
    // An unknown handle means the active scene.
    if (FindScene(sceneHandle) == nullptr) sceneHandle = m_activeScene;
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), rect));
    GameObject* object = owned.get();
    // From here the map owns the object, under its instance id; `object` and the scene's root list
    // are plain pointers to it.
    m_objects.emplace(object->GetInstanceID(), std::move(owned));
    object->m_transform->m_creationIndex = m_nextCreation++;
    AddRoot(object, sceneHandle);
    // A new object is a root, so no parent has a say and its own flag decides. No activation walk
    // is needed, since it has no component yet besides its transform.
    object->m_activeInHierarchy = object->m_activeSelf;
    return object;
}

// Answers the new component, the existing one when a transform is asked for, or null when the type
// allows one only or when a hook destroyed the component or its object. Components that the type
// requires are added first, by recursion, so their hooks run before those of the component that
// needs them.
Component* World::AddComponent(GameObject& object, const ComponentType& type)
{
    if (type.create == nullptr)
        throw ArgumentException("AddComponent: '" + type.name + "' cannot be created (abstract class)");
    // An object has exactly one transform, so asking for one gives what is there. A RectTransform
    // is answered in the same way if the object has one already; if not, the plain transform is
    // replaced further down.
    if (*type.type == typeid(Transform)) return object.transform();
    if (*type.type == typeid(RectTransform)) {
        if (auto* rect = dynamic_cast<RectTransform*>(object.transform())) return rect;
    }
    if (type.disallowMultiple) {
        // Compares the exact type: a component of a derived class does not count as a second one.
        for (const std::unique_ptr<Component>& existing : object.m_components)
            if (typeid(*existing) == *type.type) {
                Debug::LogError("The component '" + type.name + "' can't be added to '" + object.name() +
                                "' because it already has one and allows only one.");
                return nullptr;
            }
    }
    if (type.required != nullptr) {
        // Taken before the first recursive call, as `object` itself may be freed by the hooks that
        // run in there.
        const Life objectLife = object.lifeBlock();
        // With isInstance a derived component meets the requirement as well; without it only the
        // exact type does.
        for (const ComponentType* required : type.required()) {
            bool present = false;
            for (const std::unique_ptr<Component>& existing : object.m_components)
                if (required->isInstance != nullptr ? required->isInstance(*existing)
                                                    : typeid(*existing) == *required->type) {
                    present = true;
                    break;
                }
            if (!present) AddComponent(object, *required);
            // The required component's hooks may have destroyed the object.
            if (!Alive(objectLife)) return nullptr;
        }
    }
    if (*type.type == typeid(RectTransform)) {
        // A RectTransform replaces the plain transform, keeping its pose and place.
        Transform* old = object.m_transform;
        // The old transform stays alive until the new one has taken over its values and each
        // pointer to it in the parent and the children has been turned. The scene's root list
        // needs no change, because it holds game objects.
        std::unique_ptr<Component> made(type.create());
        auto* rect = static_cast<RectTransform*>(made.get());
        rect->m_gameObject = &object;
        rect->m_type = &type;
        rect->m_creationIndex = old->m_creationIndex;
        rect->m_created = old->m_created;
        rect->m_localPosition = old->m_localPosition;
        rect->m_localRotation = old->m_localRotation;
        rect->m_localScale = old->m_localScale;
        rect->m_parent = old->m_parent;
        rect->m_children = old->m_children;
        for (Transform* child : rect->m_children)
            child->m_parent = rect;
        // Replaced in place, so the object keeps its position among its siblings.
        if (old->m_parent != nullptr)
            std::replace(old->m_parent->m_children.begin(), old->m_parent->m_children.end(), old,
                         static_cast<Transform*>(rect));
        object.m_transform = rect;
        // This assignment frees the old transform, so nothing may read `old` below it. The
        // transform is the first component of the list.
        object.m_components.front() = std::move(made);
        object.m_componentHooks |= type.hooks;
        // The pose has to be worked out anew from the values copied above.
        rect->MarkDirty();
        return rect;
    }

    std::unique_ptr<Component> made(type.create());
    Component* component = made.get();
    component->m_gameObject = &object;
    component->m_type = &type;
    component->m_creationIndex = m_nextCreation++;
    object.m_components.push_back(std::move(made));
    // The mask joins the hooks of all components, which lets CollectSubtreeReceivers pass over an
    // object without looking at its components. Adding can only set bits; DestroyComponentNow
    // builds the mask again.
    object.m_componentHooks |= type.hooks;
    // On an inactive object no hook runs now. The component keeps m_created false, and
    // BecameActive calls OnCreate once the object becomes active.
    if (object.m_activeInHierarchy) {
        // Set before the hook: if OnCreate switches the object off and on again, the activation
        // walk must not create the component a second time.
        component->m_created = true;
        // A component that does not survive its hooks is answered as null, like a dead Ref. While
        // it lives, so does its object.
        if (!SafeCall(*component, "OnCreate", [&] { component->OnCreate(); })) return nullptr;
        // Asked again, because OnCreate may have deactivated the object.
        if (object.m_activeInHierarchy && !ActivateComponent(*component)) return nullptr;
    }
    return component;
}

// Answers false only when the hook destroyed the component, so that callers know not to touch it.
// A disabled or already active component counts as done and gives true.
bool World::ActivateComponent(Component& component)
{
    if (!component.m_enabled || component.m_activated) return true;
    // Set before the hook, so a nested call from inside OnActivate returns at the top and does not
    // run the hook twice.
    component.m_activated = true;
    if (!SafeCall(component, "OnActivate", [&] { component.OnActivate(); })) return false;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component))
        if (component.m_activated) QueueStart(*behaviour);
    return true;
}

// The counterpart of ActivateComponent, with the same answer. It leaves a waiting start entry in
// the queue: RunStartPass drops the entry when it finds the behaviour inactive.
bool World::DeactivateComponent(Component& component)
{
    if (!component.m_activated) return true;
    component.m_activated = false;
    return SafeCall(component, "OnDeactivate", [&] { component.OnDeactivate(); });
}

// Activates the object's components in list order and then its children, parents before children.
// Answers false only when the object died on the way; a walk cut short by a deactivation gives
// true, as the object can still be used.
bool World::BecameActive(GameObject& object)
{
    const Life objectLife = object.lifeBlock();
    object.m_activeInHierarchy = true;
    // Hooks may add, remove or destroy components and children, or the object itself: every step
    // checks what still lives through the life blocks, never through a pointer a hook may have freed.
    std::size_t i = 0;
    while (i < object.m_components.size()) {
        // A hook deactivated the object again: BecameInactive has already undone what was
        // activated so far, and going on would activate components of an inactive object.
        if (!object.m_activeInHierarchy) return true;
        Component& component = *object.m_components[i];
        bool alive = true;
        // Creation happens once in the component's life, activation each time. OnCreate and
        // OnActivate of one component run back to back, before the next component is created.
        if (!component.m_created) {
            component.m_created = true;
            alive = SafeCall(component, "OnCreate", [&] { component.OnCreate(); });
            if (!Alive(objectLife)) return false;
        }
        if (alive && object.m_activeInHierarchy) {
            alive = ActivateComponent(component);
            if (!Alive(objectLife)) return false;
        }
        i = NextIndex(object, component, i, alive);
    }
    std::vector<Life> children;
    // The children are listed only now, so those added by the component hooks above are included.
    ChildLivesOf(*object.m_transform, children);
    for (const Life& childLife : children) {
        if (!object.m_activeInHierarchy) return true;
        if (!Alive(childLife)) continue;
        GameObject& child = ObjectOf(childLife);
        // Skips a child that is switched off itself, that a hook has activated already, or that a
        // hook has moved to another parent. If the call answers false the child is dead, which
        // ends this walk only when it took the parent with it.
        if (child.m_activeSelf && !child.m_activeInHierarchy &&
            child.m_transform->m_parent == object.m_transform)
            if (!BecameActive(child) && !Alive(objectLife)) return false;
    }
    return true;
}

// Deactivates the components and then the children, with the same meaning of the answer as
// BecameActive. The flag goes down first, so that hooks already see the object as inactive.
bool World::BecameInactive(GameObject& object)
{
    const Life objectLife = object.lifeBlock();
    object.m_activeInHierarchy = false;
    std::size_t i = 0;
    while (i < object.m_components.size()) {
        Component& component = *object.m_components[i];
        bool alive = DeactivateComponent(component);
        if (!Alive(objectLife)) return false;
        // Activated again inside the hook (reparented under an active parent, say): that activation
        // has brought every component back, so the rest stay active.
        if (object.m_activeInHierarchy) return true;
        // Stopped after OnDeactivate, so routines that the hook itself started end here as well. A
        // behaviour destroyed by its hook must not be touched any more.
        if (alive)
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) m_routines.StopAll(behaviour);
        i = NextIndex(object, component, i, alive);
    }
    std::vector<Life> children;
    ChildLivesOf(*object.m_transform, children);
    for (const Life& childLife : children) {
        if (!Alive(childLife)) continue;
        GameObject& child = ObjectOf(childLife);
        // Children that were inactive already are left out, so a subtree switched off on its own
        // gets no second round of hooks.
        if (child.m_activeInHierarchy && child.m_transform->m_parent == object.m_transform)
            if (!BecameInactive(child) && !Alive(objectLife)) return false;
    }
    return true;
}

// A root has no parent to hold it back and counts as having an active one.
bool World::ParentActive(const GameObject& object) const
{
    Transform* parent = object.m_transform->m_parent;
    return parent == nullptr || parent->gameObject()->m_activeInHierarchy;
}

// Below an inactive parent only the object's own flag changes and no hook runs; the flag takes
// effect when the parent becomes active and BecameActive reaches this child.
void World::SetActive(GameObject& object, bool active)
{
    if (object.m_activeSelf == active) return;
    object.m_activeSelf = active;
    if (active && !object.m_activeInHierarchy && ParentActive(object))
        BecameActive(object);
    else if (!active && object.m_activeInHierarchy)
        BecameInactive(object);
}

void World::SetEnabled(Component& component, bool enabled)
{
    if (component.m_enabled == enabled) return;
    component.m_enabled = enabled;
    GameObject* object = component.m_gameObject;
    // Before OnCreate only the flag is kept: the activation walk reads it after creating the
    // component. m_created is set before OnCreate runs, so a component that disables itself in
    // there is left inactive by ActivateComponent.
    if (object == nullptr || !object->m_activeInHierarchy || !component.m_created) return;
    if (enabled)
        ActivateComponent(component);
    else
        DeactivateComponent(component);
}

// Changes the links first and compares the active state before and after: hooks run only if the
// move changed it, and they see the object in its new place. A move from one active parent to
// another runs none.
void World::Reparent(Transform* child, Transform* parent)
{
    GameObject& object = *child->gameObject();
    bool wasActive = object.m_activeInHierarchy;
    // Done while m_sceneHandle still names the old scene, since RemoveRoot finds the root list by
    // it.
    if (child->m_parent != nullptr)
        child->DetachFromParent();
    else
        RemoveRoot(&object);
    if (parent != nullptr) {
        parent->AttachChild(child, -1);
        SetSceneRecursive(object, parent->gameObject()->m_sceneHandle);
    } else {
        // An object that loses its parent becomes a root of the scene it is in.
        AddRoot(&object, object.m_sceneHandle);
    }
    bool nowActive = object.m_activeSelf && ParentActive(object);
    if (nowActive && !wasActive)
        BecameActive(object);
    else if (!nowActive && wasActive)
        BecameInactive(object);
}

void World::SetSceneRecursive(GameObject& object, int sceneHandle)
{
    object.m_sceneHandle = sceneHandle;
    for (Transform* child : object.m_transform->m_children)
        SetSceneRecursive(*child->gameObject(), sceneHandle);
}

// Copies what sorting and walking need, so that both can do their work from the entry without
// loading the behaviour, and takes a share of the life block, which stays readable after the
// behaviour is gone.
World::PhaseEntry World::EntryOf(Behaviour& behaviour)
{
    const ComponentType& type = behaviour.componentType();
    return PhaseEntry{&behaviour, behaviour.lifeBlock(), type.executionOrder(),
                      (type.hooks & HOOK_PREFETCH) != 0, behaviour.m_creationIndex};
}

void World::QueueStart(Behaviour& behaviour)
{
    // m_started stays set through later deactivations, so OnStart runs once and a behaviour enters
    // its phase lists once. m_startQueued keeps a behaviour that is switched off and on before its
    // start from being queued twice.
    if (behaviour.m_started || behaviour.m_startQueued) return;
    behaviour.m_startQueued = true;
    m_startQueue.push_back(EntryOf(behaviour));
}

// Keeps the list sorted, so RunPhase need not sort. With (order, creation) entries (0,3), (0,9)
// and (5,1), a behaviour (0,6) goes in at index 1, between the two of order 0.
void World::InsertIntoPhase(std::vector<PhaseEntry>& phase, Behaviour& behaviour)
{
    PhaseEntry entry = EntryOf(behaviour);
    auto at =
        std::upper_bound(phase.begin(), phase.end(), entry, [](const PhaseEntry& a, const PhaseEntry& b) {
            return PhaseBefore(a.order, a.creation, b.order, b.creation);
        });
    phase.insert(at, std::move(entry));
}

// Start hooks may create and activate further behaviours. Those go into m_startQueue while this
// batch is walked, and the outer loop takes them as the next batch, until a batch queues nothing
// more. They start in this same pass, but after the whole current batch, whatever their order.
void World::RunStartPass()
{
    while (!m_startQueue.empty()) {
        m_startBatch.swap(m_startQueue);
        // A behaviour is queued at most once per batch and creation numbers are unique, so the phase
        // order is total and an unstable sort, which needs no buffer, gives the one order there is.
        std::sort(m_startBatch.begin(), m_startBatch.end(), [](const PhaseEntry& a, const PhaseEntry& b) {
            return PhaseBefore(a.order, a.creation, b.order, b.creation);
        });
        for (PhaseEntry& entry : m_startBatch) {
            if (!Alive(entry.life)) continue;
            Behaviour& behaviour = *entry.behaviour;
            // Cleared before the check below: a behaviour that is inactive now is dropped, and its
            // next activation must be able to queue it again.
            behaviour.m_startQueued = false;
            if (behaviour.m_started || !behaviour.isActiveAndEnabled()) continue;
            // Set before the hook, so that a reactivation inside OnStart does not queue the
            // behaviour once more.
            behaviour.m_started = true;
            std::uint32_t hooks = behaviour.componentType().hooks;
            // The start hook may destroy its object, or unload its scene, at once.
            if (hooks & HOOK_START)
                if (!SafeCall(behaviour, "OnStart", [&] { behaviour.OnStart(); })) continue;
            // Filed after OnStart, so no phase hook runs before it. A behaviour destroyed by
            // OnStart has left the loop by then and enters no list.
            if (hooks & HOOK_PHYSICS_STEP) InsertIntoPhase(m_physicsPhase, behaviour);
            if (hooks & HOOK_FRAME) InsertIntoPhase(m_framePhase, behaviour);
            if (hooks & HOOK_LATE_FRAME) InsertIntoPhase(m_latePhase, behaviour);
        }
        m_startBatch.clear();
    }
}

void World::RunPhase(std::vector<PhaseEntry>& phase, void (Behaviour::*hook)(), HookFlags flag,
                     const char* name)
{
    // The one counter covers all three lists, so all three are swept before it goes back to zero.
    // Sweeping only the list about to run would leave dead entries in the others with nothing to
    // tell of them.
    if (m_deadInPhases > 0) {
        auto dead = [](const PhaseEntry& entry) { return !Alive(entry.life); };
        std::erase_if(m_physicsPhase, dead);
        std::erase_if(m_framePhase, dead);
        std::erase_if(m_latePhase, dead);
        m_deadInPhases = 0;
    }
    // Entries are only inserted by the start pass, so indices stay valid during the walk.
    // A hook may destroy objects at once (its own, later ones, a whole scene): an entry's life block
    // outlives its behaviour, so the walk reads liveness there and nothing of a freed behaviour. Every
    // entry lives as the walk starts, and every death of a behaviour is counted: the life blocks, which
    // lie apart from their behaviours, are read only once something died during the walk, and a
    // behaviour is asked to prefetch for its hook only while it lives.
    std::size_t count = phase.size();
    // The size is asked again on each round because a hook may call DestroyAll, which empties the
    // lists.
    for (std::size_t i = 0; i < count && i < phase.size(); ++i) {
        // At i = 0 this loads entry 8, and the hook data of entry 4 is asked for below. At i = 4
        // entry 8 is asked for its own hook data, which reads the bytes loaded four rounds before,
        // and at i = 8 its hook runs.
        if (i + 2 * WALK_AHEAD < phase.size())
            PrefetchLines(phase[i + 2 * WALK_AHEAD].behaviour, BEHAVIOUR_BYTES);
        if (i + WALK_AHEAD < phase.size()) {
            const PhaseEntry& ahead = phase[i + WALK_AHEAD];
            if (ahead.prefetches && (m_deadInPhases == 0 || ahead.life->object != nullptr))
                ahead.behaviour->PrefetchHookData(flag);
        }
        const detail::ObjectLife* life = phase[i].life.get();
        if (m_deadInPhases > 0 && life->object == nullptr) continue;
        Behaviour& behaviour = *phase[i].behaviour;
        // Inactive behaviours keep their entry and are passed over, so they go on in their old
        // place once they are active again.
        if (!behaviour.m_activated) continue;
        // Read before the hook, because the behaviour may be freed when the hook throws.
        const ComponentType* type = behaviour.m_type;
        try {
            (behaviour.*hook)();
        } catch (...) {
            ReportHookException(life->object != nullptr ? &behaviour : nullptr, type, name,
                                std::current_exception());
        }
    }
}

void World::RunPhysicsStepHooks()
{
    RunPhase(m_physicsPhase, &Behaviour::OnPhysicsStep, HOOK_PHYSICS_STEP, "OnPhysicsStep");
}

void World::RunFrameHooks()
{
    RunPhase(m_framePhase, &Behaviour::OnFrame, HOOK_FRAME, "OnFrame");
}

void World::RunLateFrameHooks()
{
    RunPhase(m_latePhase, &Behaviour::OnLateFrame, HOOK_LATE_FRAME, "OnLateFrame");
}

// ---- application events ------------------------------------------------------------------------

namespace {
void CollectSubtreeReceivers(const GameObject& object, std::uint32_t hookFlag,
                             std::vector<Behaviour*>& receivers)
{
    // Nothing below an inactive object is active in the hierarchy, so the whole branch can be left
    // out.
    if (!object.activeInHierarchy()) return;
    if ((object.componentHooks() & hookFlag) != 0) {
        for (const std::unique_ptr<Component>& component : object.components()) {
            if ((component->componentType().hooks & hookFlag) == 0) continue;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) receivers.push_back(behaviour);
        }
    }
    for (const Transform* child : object.transform()->children())
        CollectSubtreeReceivers(*child->gameObject(), hookFlag, receivers);
}
} // namespace

void World::CollectReceivers(std::uint32_t hookFlag, std::vector<PhaseEntry>& receivers) const
{
    // Application events are rare: a walk over the scenes costs the frame loop nothing, where a list
    // kept up to date would cost every activation.
    std::vector<Behaviour*> found;
    for (const SceneData& scene : m_scenes)
        for (const GameObject* root : scene.roots)
            CollectSubtreeReceivers(*root, hookFlag, found);
    receivers.clear();
    receivers.reserve(found.size());
    // An active object may hold disabled behaviours, which get no event.
    for (Behaviour* behaviour : found)
        if (behaviour->m_activated) receivers.push_back(EntryOf(*behaviour));
    std::stable_sort(receivers.begin(), receivers.end(), [](const PhaseEntry& a, const PhaseEntry& b) {
        return PhaseBefore(a.order, a.creation, b.order, b.creation);
    });
}

// Calls the hook on the behaviours that were active when the event was raised, in phase order.
// Those created by a hook meanwhile are not in the list; those destroyed or deactivated meanwhile
// are passed over. An exception is logged and the rest still get the event.
template <class F> void World::RaiseApplicationEvent(std::uint32_t hookFlag, const char* name, F&& call)
{
    // A list of its own: a hook may raise another event (quit from a focus hook, say).
    std::vector<PhaseEntry> receivers;
    CollectReceivers(hookFlag, receivers);
    for (const PhaseEntry& entry : receivers) {
        const detail::ObjectLife* life = entry.life.get();
        if (life->object == nullptr) continue;
        Behaviour& behaviour = *entry.behaviour;
        if (!behaviour.m_activated) continue;
        const ComponentType* type = behaviour.m_type;
        try {
            call(behaviour);
        } catch (...) {
            ReportHookException(life->object != nullptr ? &behaviour : nullptr, type, name,
                                std::current_exception());
        }
    }
}

void World::RaiseApplicationPause(bool paused)
{
    RaiseApplicationEvent(HOOK_APPLICATION_PAUSE, "OnApplicationPause",
                          [paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void World::RaiseApplicationFocus(bool focused)
{
    RaiseApplicationEvent(HOOK_APPLICATION_FOCUS, "OnApplicationFocus",
                          [focused](Behaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
}

void World::RaiseApplicationQuit()
{
    RaiseApplicationEvent(HOOK_APPLICATION_QUIT, "OnApplicationQuit",
                          [](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

// ---- destruction -------------------------------------------------------------------------------

void World::Destroy(Object* object, float delaySeconds)
{
    if (!Object::IsValid(object) || object->IsDestroyPending()) return;
    if (dynamic_cast<Transform*>(object) != nullptr) {
        Debug::LogError(
            "Destroying the transform component is not allowed: destroy the game object instead.");
        return;
    }
    // The flag keeps a second call from queuing the object again. At scaled time 10 a delay of 2.5
    // makes the entry due at 12.5: ProcessDestroyQueue leaves it at 12.4 and destroys it at 12.5
    // or later.
    object->SetDestroyPending(true);
    // Counted from the current frame's time, as routine waits are.
    m_destroyQueue.push_back(
        PendingDestroy{object, object->lifeBlock(), m_routines.scaledTime() + delaySeconds});
}

// Works on an object that Destroy has queued as well: its entry stays behind, and
// ProcessDestroyQueue passes over it because its life block is dead.
void World::DestroyImmediate(Object* object)
{
    if (!Object::IsValid(object)) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        DestroyGameObjectNow(*gameObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        DestroyComponentNow(*component);
    else
        throw ArgumentException("DestroyImmediate: only game objects and components are destroyed here");
}

void World::ProcessDestroyQueue(double scaledTime)
{
    // Hooks run here may call Destroy without a delay, which is due at once. The passes repeat
    // until one finds nothing alive that is due, so such objects go in the same call.
    bool any = true;
    while (any) {
        any = false;
        // Due entries are moved out before anything is destroyed: a hook that calls Destroy
        // appends to m_destroyQueue, which could invalidate an iterator into it.
        std::vector<PendingDestroy> due;
        for (auto it = m_destroyQueue.begin(); it != m_destroyQueue.end();) {
            if (it->due <= scaledTime) {
                due.push_back(std::move(*it));
                it = m_destroyQueue.erase(it);
            } else {
                ++it;
            }
        }
        for (PendingDestroy& entry : due) {
            if (!Alive(entry.life)) continue;
            any = true;
            DestroyImmediate(entry.object);
        }
    }
}

// Lists the object itself first and parents before their children. The pointers are plain, so the
// list may be read only until the next hook runs.
void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out)
{
    out.push_back(&object);
    for (Transform* child : object.m_transform->m_children)
        CollectSubtree(*child->gameObject(), out);
}

// Looks at the object and its ancestors, as the destruction of an ancestor takes the object with
// it.
bool World::InsideDestruction(const GameObject& object) const
{
    if (m_destroying.empty()) return false;
    for (const Transform* t = object.m_transform; t != nullptr; t = t->m_parent) {
        if (std::find(m_destroying.begin(), m_destroying.end(), t->gameObject()) != m_destroying.end())
            return true;
    }
    return false;
}

void World::DestroyGameObjectNow(GameObject& object)
{
    // A destruction asked for from the hooks of one under way (an exit the physics world pays a zone for
    // a collider on its way out, say) is already being carried out: finishing it here would take the
    // object from the receivers still owed their callbacks.
    if (InsideDestruction(object)) return;
    // A stack, because a hook may destroy an unrelated object while this one is under way. Done
    // pops the entry on each way out, the early returns and exceptions included.
    m_destroying.push_back(&object);
    struct Done
    {
        std::vector<const GameObject*>& stack;
        ~Done() { stack.pop_back(); }
    } done{m_destroying};
    const Life objectLife = object.lifeBlock();
    // Also when the object is already inactive in the hierarchy: destroyed from inside a deactivation
    // hook, the rest of its components are still active.
    if (!BecameInactive(object)) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Life> members;
    // The hooks below may destroy or move members, so the walk goes over life blocks and not over
    // the pointers just collected.
    LivesOf(subtree, members);
    for (const Life& memberLife : members) {
        if (!Alive(memberLife)) continue;
        GameObject& member = ObjectOf(memberLife);
        std::size_t i = 0;
        while (i < member.m_components.size()) {
            Component& component = *member.m_components[i];
            bool alive = true;
            // OnDestroyed goes only to components that had OnCreate: an object that was never
            // active leaves without either. The flag is cleared first, so the hook cannot run
            // twice.
            if (component.m_created) {
                component.m_created = false;
                alive = SafeCall(component, "OnDestroyed", [&] { component.OnDestroyed(); });
                if (!Alive(objectLife)) return;
                if (!Alive(memberLife)) break;
            }
            i = NextIndex(member, component, i, alive);
        }
    }
    // Hooks may have reparented or destroyed members: collect again.
    subtree.clear();
    CollectSubtree(object, subtree);
    if (object.m_transform->m_parent != nullptr)
        object.m_transform->DetachFromParent();
    else
        RemoveRoot(&object);
    // Everything in the subtree is marked dead before anything is freed, so no member is still
    // seen as alive while another is already gone. StopAll is repeated for routines that hooks
    // started after the deactivation, and the count makes RunPhase look for dead entries.
    for (GameObject* member : subtree) {
        for (std::unique_ptr<Component>& component : member->m_components) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                m_routines.StopAll(behaviour);
                ++m_deadInPhases;
            }
            component->MarkDestroyed();
        }
        member->MarkDestroyed();
    }
    // The links are cut throughout the subtree before the first object is freed, so that no
    // transform points to one freed before it.
    for (GameObject* member : subtree) {
        member->m_transform->m_children.clear();
        member->m_transform->m_parent = nullptr;
    }
    // Erasing from the map frees the object and its components; the pointers in `subtree` are
    // dangling afterwards.
    for (GameObject* member : subtree)
        m_objects.erase(member->GetInstanceID());
}

void World::DestroyComponentNow(Component& component)
{
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Debug::LogError(
            "Destroying the transform component is not allowed: destroy the game object instead.");
        return;
    }
    // Follows the order used for a whole object: deactivate, OnDestroyed, stop routines, mark
    // dead, free. After each hook a false answer ends the method, since `component` may be freed
    // by then.
    GameObject& object = *component.m_gameObject;
    // Its object's destruction under way takes the component with it.
    if (InsideDestruction(object)) return;
    // Either hook may destroy the component, or its object, at once.
    if (!DeactivateComponent(component)) return;
    if (component.m_created) {
        component.m_created = false;
        if (!SafeCall(component, "OnDestroyed", [&] { component.OnDestroyed(); })) return;
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        m_routines.StopAll(behaviour);
        ++m_deadInPhases;
    }
    component.MarkDestroyed();
    // Searched for only now, because the hooks may have added or removed components and shifted
    // the list.
    auto found = std::find_if(object.m_components.begin(), object.m_components.end(),
                              [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (found == object.m_components.end()) return;
    object.m_components.erase(found);
    // Built again from the components left: clearing the removed one's bits would be wrong when
    // another component has the same hook.
    object.m_componentHooks = 0;
    for (const std::unique_ptr<Component>& left : object.m_components)
        object.m_componentHooks |= left->m_type->hooks;
}

void World::DestroyAll()
{
    m_routines.StopEverything();
    for (int pass = 0; pass < MAX_DESTROY_ALL_PASSES && !m_objects.empty(); ++pass) {
        // Handles are copied and looked up again, as hooks may create or unload scenes and so move
        // the entries of m_scenes. The roots are copied as life blocks, since each destruction
        // takes its object out of scene->roots.
        std::vector<int> handles;
        for (const SceneData& scene : m_scenes)
            handles.push_back(scene.handle);
        std::vector<Life> roots;
        for (int handle : handles) {
            SceneData* scene = FindScene(handle);
            if (scene == nullptr) continue;
            LivesOf(scene->roots, roots);
            for (const Life& root : roots)
                if (Alive(root)) DestroyGameObjectNow(ObjectOf(root));
        }
    }
    // Hooks may have started routines since the first stop. If the passes ran out with objects
    // left, the map is then cleared without further calls to OnDestroyed from here.
    m_routines.StopEverything();
    m_objects.clear();
    m_destroyQueue.clear();
    m_startQueue.clear();
    m_physicsPhase.clear();
    m_framePhase.clear();
    m_latePhase.clear();
}

namespace {
void VisitSubtree(GameObject& object, bool includeInactive, void (*visit)(GameObject&, void*), void* context)
{
    // Without includeInactive an inactive object ends its branch, as its children cannot be active
    // in the hierarchy.
    if (!includeInactive && !object.activeInHierarchy()) return;
    visit(object, context);
    for (Transform* child : object.transform()->children())
        VisitSubtree(*child->gameObject(), includeInactive, visit, context);
}
} // namespace

void World::VisitGameObjects(bool includeInactive, void (*visit)(GameObject& object, void* context),
                             void* context) const
{
    // The loops run over the live lists, so `visit` must not create, destroy or move objects; a
    // caller that wants to do so collects them first.
    for (const SceneData& scene : m_scenes) {
        // A scene that is still loading or already being unloaded is left out.
        if (!scene.loaded) continue;
        for (GameObject* root : scene.roots)
            VisitSubtree(*root, includeInactive, visit, context);
    }
}

// ---- scenes ------------------------------------------------------------------------------------

Scene World::CreateScene(std::string name, std::string path, int buildIndex)
{
    // Names are unique among the listed scenes, apart from the empty name, which any number may
    // share. The scene for kept objects does not block its name.
    for (const SceneData& scene : m_scenes)
        if (scene.name == name && !name.empty() && scene.handle != m_dontDestroyScene)
            throw ArgumentException("A scene named '" + name + "' is already loaded.");
    SceneData data;
    data.handle = m_nextSceneHandle++;
    data.name = std::move(name);
    data.path = std::move(path);
    data.buildIndex = buildIndex;
    m_scenes.push_back(std::move(data));
    return Scene(m_scenes.back().handle);
}

const World::SceneData* World::FindScene(int handle) const
{
    for (const SceneData& scene : m_scenes)
        if (scene.handle == handle) return &scene;
    return nullptr;
}

World::SceneData* World::FindScene(int handle)
{
    for (SceneData& scene : m_scenes)
        if (scene.handle == handle) return &scene;
    return nullptr;
}

void World::UnloadScene(Scene scene)
{
    SceneData* data = FindScene(scene.handle());
    if (data == nullptr) return;
    // A scene still being loaded (its load failed or was dropped) was never reported as loaded.
    bool wasLoaded = data->loaded;
    std::vector<Life> roots;
    LivesOf(data->roots, roots);
    for (const Life& root : roots)
        if (Alive(root)) DestroyGameObjectNow(ObjectOf(root));
    // Looked up again: destroy hooks may have created scenes, which can move the entries of
    // m_scenes, or unloaded this very scene.
    data = FindScene(scene.handle());
    if (data == nullptr) return;
    data->loaded = false;
    // The first other loaded scene takes over, but never the one for kept objects. If there is
    // none, m_activeScene stays 0, which stands for no scene, and no event is raised.
    if (m_activeScene == scene.handle()) {
        m_activeScene = 0;
        for (const SceneData& other : m_scenes)
            if (other.handle != m_dontDestroyScene && other.loaded) {
                m_activeScene = other.handle;
                break;
            }
        if (m_activeScene != 0) activeSceneChanged.Invoke(scene, Scene(m_activeScene));
    }
    // Raised while the scene's name and path can still be read (it is no longer loaded).
    if (wasLoaded) sceneUnloaded.Invoke(scene);
    // Removed by handle, because the handlers called above may have changed the list and `data`
    // may no longer be valid.
    m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(),
                                  [&](const SceneData& s) { return s.handle == scene.handle(); }),
                   m_scenes.end());
}

bool World::SetActiveScene(Scene scene)
{
    const SceneData* data = FindScene(scene.handle());
    // A scene that is still loading cannot become active, nor can the one that holds the kept
    // objects.
    if (data == nullptr || !data->loaded || scene.handle() == m_dontDestroyScene) return false;
    Scene previous(m_activeScene);
    m_activeScene = scene.handle();
    if (!(previous == scene)) activeSceneChanged.Invoke(previous, scene);
    return true;
}

int World::sceneCount() const
{
    int count = 0;
    for (const SceneData& scene : m_scenes)
        if (scene.handle != m_dontDestroyScene) ++count;
    return count;
}

// Counts as sceneCount does, without the scene for kept objects: with scenes A, that one, and B in
// the list, index 1 gives B. A negative index matches nothing and throws too.
Scene World::GetSceneAt(int index) const
{
    int at = 0;
    for (const SceneData& scene : m_scenes) {
        if (scene.handle == m_dontDestroyScene) continue;
        if (at++ == index) return Scene(scene.handle);
    }
    throw ArgumentOutOfRangeException("GetSceneAt: index out of range");
}

// Takes a name or a path; the first match in list order wins, and a default Scene is the answer
// when nothing matches.
Scene World::GetSceneByName(std::string_view name) const
{
    for (const SceneData& scene : m_scenes)
        if (scene.name == name || scene.path == name) return Scene(scene.handle);
    return Scene();
}

Scene World::dontDestroyOnLoadScene()
{
    // Made on first use; 0 means that it does not exist yet.
    if (m_dontDestroyScene == 0) m_dontDestroyScene = CreateScene("DontDestroyOnLoad").handle();
    return Scene(m_dontDestroyScene);
}

void World::MoveToScene(GameObject* object, Scene scene)
{
    if (!Object::IsValid(object) || FindScene(scene.handle()) == nullptr)
        throw ArgumentException("MoveGameObjectToScene: invalid object or scene");
    if (object->m_transform->m_parent != nullptr)
        throw ArgumentException("MoveGameObjectToScene: '" + object->name() + "' is not a root object");
    // RemoveRoot has to come first: it finds the list by the object's scene handle, which AddRoot
    // overwrites. SetSceneRecursive then passes the new handle on to the descendants.
    RemoveRoot(object);
    AddRoot(object, scene.handle());
    SetSceneRecursive(*object, scene.handle());
}

void World::DontDestroyOnLoad(GameObject* object)
{
    if (!Object::IsValid(object)) return;
    if (object->m_transform->m_parent != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects ('" + object->name() + "').");
        return;
    }
    // Unloading another scene destroys only that scene's roots, so an object moved here stays.
    MoveToScene(object, dontDestroyOnLoadScene());
}

void World::RemoveRoot(GameObject* object)
{
    SceneData* scene = FindScene(object->m_sceneHandle);
    if (scene == nullptr) return;
    std::erase(scene->roots, object);
}

void World::AddRoot(GameObject* object, int sceneHandle, int index)
{
    SceneData* scene = FindScene(sceneHandle);
    if (scene == nullptr) throw InvalidOperationException("no scene to hold '" + object->name() + "'");
    object->m_sceneHandle = sceneHandle;
    // A negative index, or one at or past the end, appends.
    if (index < 0 || index >= static_cast<int>(scene->roots.size()))
        scene->roots.push_back(object);
    else
        scene->roots.insert(scene->roots.begin() + index, object);
}

int World::RootIndexOf(const GameObject* object) const
{
    const SceneData* scene = FindScene(object->m_sceneHandle);
    if (scene == nullptr) return 0;
    // An object missing from the list gives the number of roots, one past the last index.
    auto found = std::find(scene->roots.begin(), scene->roots.end(), object);
    return static_cast<int>(found - scene->roots.begin());
}

int World::RootCountOf(const GameObject* object) const
{
    const SceneData* scene = FindScene(object->m_sceneHandle);
    return scene == nullptr ? 0 : static_cast<int>(scene->roots.size());
}

void World::SetRootIndex(GameObject* object, int index)
{
    SceneData* scene = FindScene(object->m_sceneHandle);
    if (scene == nullptr) return;
    // Taken out first, so the index counts among the others. With roots A, B, C, moving A to 2
    // leaves B, C and inserts at the end: B, C, A. An index of 9 is clamped to 2 and gives the
    // same.
    std::erase(scene->roots, object);
    index = std::clamp(index, 0, static_cast<int>(scene->roots.size()));
    scene->roots.insert(scene->roots.begin() + index, object);
}

} // namespace engine
