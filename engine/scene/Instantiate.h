#pragma once

#include <type_traits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Destroys an object at the end of the frame (or after a delay in scaled seconds).
inline void Destroy(Object* object, float delaySeconds = 0.0f)
{
    World::Current().Destroy(object, delaySeconds);
}
template <class T> void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f)
{
    Destroy(ref.object(), delaySeconds);
}
// Destroys at once, running the hooks inside the call (tests and tools).
inline void DestroyImmediate(Object* object)
{
    World::Current().DestroyImmediate(object);
}

// Keeps a root object alive across single scene loads.
inline void DontDestroyOnLoad(GameObject* object)
{
    World::Current().DontDestroyOnLoad(object);
}

// A deep copy of a live object's hierarchy; references inside the copy point into the copy. The
// copy's root is named "<name>(Clone)"; creation and activation hooks run inside the call. Null
// when those hooks destroyed the copy.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the object that carries the component and answers the copy of that component (null when
// the copy's hooks destroyed it).
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false)
{
    return static_cast<T*>(
        World::Current().Instantiate(static_cast<const Component&>(original), parent, worldPositionStays));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr)
{
    return static_cast<T*>(World::Current().Instantiate(static_cast<const Component&>(original), parent,
                                                        false, &position, &rotation));
}

// The first active component of the type among the loaded scenes, or null.
template <class T> T* FindObjectOfType(bool includeInactive = false)
{
    T* found = nullptr;
    World::Current().ForEachGameObject(includeInactive, [&](GameObject& object) {
        if (found == nullptr) found = object.GetComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> found;
    std::vector<T*> local;
    World::Current().ForEachGameObject(includeInactive, [&](GameObject& object) {
        object.GetComponents<T>(local);
        found.insert(found.end(), local.begin(), local.end());
    });
    return found;
}

} // namespace engine
