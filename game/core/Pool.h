#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

// Copies of one template component. An instance is free exactly when its object is inactive in the
// hierarchy; Get() hands out the first free one (activated) and grows the pool when none is free.
// Instances leave the pool only through Clear(). Instances destroyed by something else are skipped.
// Main thread only.
template <class T> class Pool
{
    static_assert(std::is_base_of_v<engine::Component, T>, "Pool<T>: T must be a component type");

public:
    static constexpr int DEFAULT_START_SIZE = 4;
    static constexpr int CACHE_ALLOC_SIZE = 64;

    // A pool always has a template: the form without arguments is not offered.
    Pool() = delete;

    Pool(T& prefab, int startSize)
        : Pool(prefab, startSize, nullptr, engine::Scene(), engine::Vector3::zero(), WorldRotationOf(prefab))
    {
    }
    Pool(T& prefab, int startSize, engine::Transform* parent)
        : Pool(prefab, startSize, parent, engine::Scene(), engine::Vector3::zero(), WorldRotationOf(prefab))
    {
    }
    Pool(T& prefab, int startSize, engine::Transform* parent, const engine::Vector3& position,
         const engine::Quaternion& rotation)
        : Pool(prefab, startSize, parent, engine::Scene(), position, rotation)
    {
    }
    Pool(T& prefab, int startSize, engine::Scene scene)
        : Pool(prefab, startSize, nullptr, scene, engine::Vector3::zero(), WorldRotationOf(prefab))
    {
    }
    Pool(T& prefab, int startSize, engine::Scene scene, const engine::Vector3& position,
         const engine::Quaternion& rotation)
        : Pool(prefab, startSize, nullptr, scene, position, rotation)
    {
    }

    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    Pool(Pool&&) noexcept = default;
    Pool& operator=(Pool&&) noexcept = default;

    // `count` new inactive instances, in a new list; the caller decides whether they join the cache.
    std::vector<T*> Instantiate(int count)
    {
        std::vector<T*> made;
        made.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
        for (int i = 0; i < count; ++i)
            made.push_back(Instantiate(true));
        return made;
    }

    // One copy of the template, placed under the parent or in the scene, deactivated when asked.
    // The constructors make their instances through Pool's own version.
    virtual T* Instantiate(bool inactive)
    {
        T& prefab = *m_template;
        T* copy = nullptr;
        if (m_parent) {
            copy = engine::Instantiate(prefab, m_parent.get(), false);
            copy->transform()->SetLocalPositionAndRotation(m_position, m_rotation);
        } else {
            copy = engine::Instantiate(prefab);
            if (m_scene.isLoaded()) engine::SceneManager::MoveGameObjectToScene(copy->gameObject(), m_scene);
            copy->transform()->SetPositionAndRotation(m_position, m_rotation);
        }
        if (inactive) copy->gameObject()->SetActive(false);
        return copy;
    }

    // The first free instance in cache order, activated; a new active instance when none is free.
    T* Get()
    {
        for (const engine::Ref<T>& entry : m_cache) {
            T* instance = entry.get();
            if (instance != nullptr && IsFree(*instance)) {
                instance->gameObject()->SetActive(true);
                return instance;
            }
        }
        // A copy of an inactive template is inactive too: it is handed out active like a free one.
        T* made = Instantiate(false);
        // A copy of an inactive template (a model kept out of play) is made inactive: activate it.
        if (!made->gameObject()->activeSelf()) made->gameObject()->SetActive(true);
        m_cache.emplace_back(made);
        return made;
    }

    // The cached instance at that index, unchanged (null when it was destroyed by something else).
    T* Get(int index) const { return m_cache[CheckedIndex(index)].get(); }

    void Release(int index)
    {
        if (T* instance = m_cache[CheckedIndex(index)].get()) instance->gameObject()->SetActive(false);
    }

    void ReleaseAll()
    {
        for (const engine::Ref<T>& entry : m_cache)
            if (T* instance = entry.get()) instance->gameObject()->SetActive(false);
    }

    // Calls the action on every live instance, in cache order.
    template <class F> void ForEach(F&& action) const
    {
        for (const engine::Ref<T>& entry : m_cache)
            if (T* instance = entry.get()) action(*instance);
    }

    // Destroys (at the end of the frame) the object of every instance that still exists, then
    // empties the cache.
    void Clear()
    {
        for (const engine::Ref<T>& entry : m_cache)
            if (T* instance = entry.get()) engine::Destroy(instance->gameObject());
        m_cache.clear();
    }

    // Instances in the cache, free or in use.
    int Count() const { return static_cast<int>(m_cache.size()); }

private:
    Pool(T& prefab, int startSize, engine::Transform* parent, engine::Scene scene,
         const engine::Vector3& position, const engine::Quaternion& rotation)
        : m_template(&prefab), m_scene(scene), m_position(position), m_rotation(rotation), m_parent(parent)
    {
        m_cache.reserve(CACHE_ALLOC_SIZE);
        for (int i = 0; i < startSize; ++i)
            m_cache.emplace_back(Pool::Instantiate(true));
    }

    static engine::Quaternion WorldRotationOf(const T& prefab) { return prefab.transform()->rotation(); }

    // The pool's test for a free instance.
    static bool IsFree(const T& instance) { return !instance.gameObject()->activeInHierarchy(); }

    std::size_t CheckedIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw engine::ArgumentOutOfRangeException("Pool index " + std::to_string(index) +
                                                      " is outside the cache of " + std::to_string(Count()) +
                                                      " instances");
        return static_cast<std::size_t>(index);
    }

    std::vector<engine::Ref<T>> m_cache;
    engine::Ref<T> m_template;
    engine::Scene m_scene;
    engine::Vector3 m_position;
    engine::Quaternion m_rotation;
    engine::Ref<engine::Transform> m_parent;
};

} // namespace Vexmoor
