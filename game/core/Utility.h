#pragma once

#include <concepts>
#include <cstddef>
#include <random>
#include <stack>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "game/core/StringUtility.h"
#include "game/core/TimeSpan.h"

namespace Vexmoor {

class IScript;

// Static helpers shared by every subsystem: engine-aware null tests, text tests and display
// formats, small list algorithms, moving and deactivating objects.
//
// "Null" is engine-aware: a null pointer or Ref, or an engine object that has been destroyed. A live
// object that is not an engine object is never null. A raw pointer must still point at a live
// allocation; hold a Ref to anything that may go away between calls.
class Utility
{
public:
    Utility() = delete;

    // The address of the privacy-policy page.
    static constexpr std::string_view POLICY_URL = "https://vexmoor.example/privacy-policy";

    // ---- Engine-aware null tests -------------------------------------------------------------

    static bool IsNull(std::nullptr_t) { return true; }
    template <class T> static bool IsNull(const T* a)
    {
        if (a == nullptr) return true;
        if constexpr (std::is_base_of_v<engine::Object, T>)
            return !a->IsAlive();
        else if constexpr (std::is_polymorphic_v<T>) {
            const engine::Object* object = dynamic_cast<const engine::Object*>(a);
            return object != nullptr && !object->IsAlive();
        } else
            return false;
    }
    template <class T> static bool IsNull(const engine::Ref<T>& a) { return !a; }
    // Any of them is null (tested in order, stopping at the first).
    template <class A, class B, class... Rest> static bool IsNull(const A& a, const B& b, const Rest&... rest)
    {
        return IsNull(a) || IsNull(b) || (IsNull(rest) || ...);
    }
    // None of them is null.
    template <class A, class... Rest> static bool IsNotNull(const A& a, const Rest&... rest)
    {
        return !IsNull(a, rest...);
    }

    // True when both are null; false when exactly one is; else whether their instance ids are equal.
    static bool CompareScript(const engine::Ref<IScript>& a, const engine::Ref<IScript>& b);

    // ---- Texts (every comparison that ignores case is ordinal) ---------------------------------

    static bool StringContain(std::string_view name, std::string_view value)
    {
        return StringUtility::Contains(name, value, StringComparison::OrdinalIgnoreCase);
    }
    static bool StringContain(std::string_view name, std::string_view value, StringComparison comparison)
    {
        return StringUtility::Contains(name, value, comparison);
    }
    static bool StringCompare(std::string_view a, std::string_view b)
    {
        return StringUtility::Equals(a, b, StringComparison::OrdinalIgnoreCase);
    }
    static bool StringEndsWidth(std::string_view name, std::string_view value)
    {
        return StringUtility::EndsWith(name, value, StringComparison::OrdinalIgnoreCase);
    }
    static bool IsValidString(std::string_view value) { return StringUtility::IsValid(value); }

    // Digits grouped by three with "." between groups: 1234567 gives "1.234.567", -1500 "-1.500".
    static std::string MoneyToString(int value);
    // "{0:00}:{1:00}": whole hours and minutes from one hour on, else minutes and seconds. The hours
    // are the duration's whole hours, so 25 h shows as "25:00". A negative duration is below an hour:
    // its minutes within the hour and its seconds, each with its sign (-61 s shows as "-01:-01",
    // -3720 s as "-02:00"). The seconds are rounded to the millisecond first; not-a-number or a
    // duration out of range throws ArgumentException.
    static std::string TimeToString(float seconds);
    static std::string TimeToString(TimeSpan time);

    // ---- Lists (in place; a list is never null) -------------------------------------------------

    // Calls the action on each element in index order; the count is read once at the start.
    template <class L, class F> static void ForEach(L& list, F&& action)
    {
        ForEach(list, 0, std::forward<F>(action));
    }
    template <class L, class F> static void ForEach(L& list, int start, F&& action)
    {
        const int count = static_cast<int>(list.size());
        for (int i = start < 0 ? 0 : start; i < count; ++i)
            action(list.at(static_cast<std::size_t>(i)));
    }

    // The index of the first element that matches the predicate; -1 when none.
    template <class T, class P>
    requires std::predicate<P&, const T&>
    static int IndexOf(const std::vector<T>& list, P&& predicate)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (predicate(list[i])) return static_cast<int>(i);
        return -1;
    }
    // The index of the first element equal to `value` by the element's own equality; -1 when none.
    template <class T, class V>
    requires(!std::predicate<const V&, const T&>) static int IndexOf(const std::vector<T>& list,
                                                                     const V& value)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == value) return static_cast<int>(i);
        return -1;
    }

    // The first matching element, or the empty value of the element type (null for pointers and Refs).
    template <class T, class P> static T Search(const std::vector<T>& list, P&& predicate)
    {
        for (const T& element : list)
            if (predicate(element)) return element;
        return T{};
    }
    template <class T, class P> static std::vector<T> SearchAll(const std::vector<T>& list, P&& predicate)
    {
        std::vector<T> found;
        for (const T& element : list)
            if (predicate(element)) found.push_back(element);
        return found;
    }

    // Removes every matching element of a stack; the others keep their order.
    template <class T, class C, class P> static void Remove(std::stack<T, C>& stack, P&& predicate)
    {
        std::vector<T> kept;
        kept.reserve(stack.size());
        while (!stack.empty()) {
            if (!predicate(stack.top())) kept.push_back(std::move(stack.top()));
            stack.pop();
        }
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            stack.push(std::move(*it));
    }
    // Removes the first element equal to `value`, if any.
    template <class T, class V> static void Remove(std::vector<T>& list, const V& value)
    {
        const int index = IndexOf(list, value);
        if (index >= 0) list.erase(list.begin() + index);
    }

    // Removes the element at `src` and inserts it at `dst` (an index of the shortened list, or its end).
    template <class T> static void Ratate(std::vector<T>& list, int src, int dst)
    {
        CheckIndex(list.size(), src, "Ratate source");
        CheckIndex(list.size(), dst, "Ratate destination");
        T element = std::move(list[static_cast<std::size_t>(src)]);
        list.erase(list.begin() + src);
        list.insert(list.begin() + dst, std::move(element));
    }
    // The first element moves to the end, once or n times. Nothing happens to an empty list.
    template <class T> static void RotateLeft(std::vector<T>& list, int n = 1)
    {
        for (int i = 0; i < n && list.size() > 1; ++i)
            Ratate(list, 0, static_cast<int>(list.size()) - 1);
    }
    // The last element moves to the front, once or n times. Nothing happens to an empty list.
    template <class T> static void RotateRigth(std::vector<T>& list, int n = 1)
    {
        for (int i = 0; i < n && list.size() > 1; ++i)
            Ratate(list, static_cast<int>(list.size()) - 1, 0);
    }
    template <class T> static void Swap(std::vector<T>& list, int src, int dst)
    {
        CheckIndex(list.size(), src, "Swap source");
        CheckIndex(list.size(), dst, "Swap destination");
        using std::swap;
        swap(list[static_cast<std::size_t>(src)], list[static_cast<std::size_t>(dst)]);
    }
    // Fisher-Yates with the given generator: for n from the count down to 2, swaps the elements n-1 and
    // k, k uniform in 0..n-1. A list of one element draws nothing.
    template <class T, std::uniform_random_bit_generator R>
    static void Shuffle(std::vector<T>& list, R& random)
    {
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            const int k = std::uniform_int_distribution<int>(0, n - 1)(random);
            using std::swap;
            swap(list[static_cast<std::size_t>(n - 1)], list[static_cast<std::size_t>(k)]);
        }
    }

    // The first element equal to `id` (the element's own equality against an id): true when found and
    // not null, with `data` set to it; otherwise `data` is the empty value.
    template <class T, class Id> static bool TryGet(const std::vector<T>& list, const Id& id, T& data)
    {
        const int index = IndexOf(list, id);
        if (index >= 0 && !IsNullValue(list[static_cast<std::size_t>(index)])) {
            data = list[static_cast<std::size_t>(index)];
            return true;
        }
        data = T{};
        return false;
    }
    template <class T, class Id> static bool TryGetIndex(const std::vector<T>& list, const Id& id, int& index)
    {
        index = IndexOf(list, id);
        return index >= 0;
    }

    // Destroys (at the end of the frame) the object of every component of the list that still exists.
    template <class L> static void Destroy(const L& list)
    {
        for (const auto& element : list)
            if (engine::GameObject* object = ObjectOf(element)) engine::Destroy(object);
    }
    // Deactivates the object of every component (or every object) of the list, from `start` on.
    template <class L> static void Disable(const L& list, int start = 0)
    {
        const int count = static_cast<int>(list.size());
        for (int i = start < 0 ? 0 : start; i < count; ++i)
            if (engine::GameObject* object = ObjectOf(list[static_cast<std::size_t>(i)]))
                object->SetActive(false);
    }
    // Sets the active state of the object of a live script component given through any interface.
    template <class T> static void SetActiveIScript(T* script, bool value)
    {
        if (engine::GameObject* object = ObjectOf(script)) object->SetActive(value);
    }

    // ---- Objects and scenes -------------------------------------------------------------------

    // Moves the object (the component's or script's object) to the scene when it exists and the scene
    // is valid.
    static void MoveObjectToScene(engine::GameObject* object, engine::Scene scene);
    template <class T> static void MoveObjectToScene(T* component, engine::Scene scene)
    {
        MoveObjectToScene(ObjectOf(component), scene);
    }
    template <class T> static void MoveGameObjectToScene(T* script, engine::Scene scene)
    {
        MoveObjectToScene(ObjectOf(script), scene);
    }
    static void ComponentDisableObject(engine::Component* component);
    static void ObjectDisable(engine::GameObject* object);
    static void DestroyObject(engine::Component* component);

    // ---- Jobs and files ------------------------------------------------------------------------

    // Tasks per worker: 0 without workers, -tasks when the count is -1, else tasks / workers.
    static int GetMinPerJob(int tasks, int workerCount);
    // The same with the worker count of the engine's job scheduler (its threads but the main one; none
    // in single-threaded mode).
    static int GetMinPerJob(int tasks);
    // Every file of the folder (by name), then for each subfolder in turn (by name) every file below it.
    static std::vector<std::string> GetFilesRecursive(const std::string& path);

    // The live game object behind a pointer or Ref to a game object, a component or an interface of
    // one; null for anything else, or when it is gone.
    template <class T> static engine::GameObject* ObjectOf(T* pointer)
    {
        if (IsNull(pointer)) return nullptr;
        const engine::Object* object;
        if constexpr (std::is_base_of_v<engine::Object, T>)
            object = pointer;
        else
            object = dynamic_cast<const engine::Object*>(pointer);
        // A game object is reached through its transform, as from a component.
        if (auto* gameObject = dynamic_cast<const engine::GameObject*>(object))
            return gameObject->transform()->gameObject();
        if (auto* component = dynamic_cast<const engine::Component*>(object)) return component->gameObject();
        return nullptr;
    }
    template <class T> static engine::GameObject* ObjectOf(const engine::Ref<T>& ref)
    {
        return ObjectOf(ref.get());
    }

private:
    template <class T> static bool IsNullValue(const T& value)
    {
        if constexpr (requires { IsNull(value); })
            return IsNull(value);
        else
            return false;
    }

    static void CheckIndex(std::size_t count, int index, const char* what);
};

} // namespace Vexmoor
