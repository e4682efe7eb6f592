#pragma once

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/IRate.h"
#include "game/core/MinMax.h"

namespace Vexmoor {

// Small geometric and numeric tests for the AI, the player and the spawners. No state; main thread
// only, except DiscIntersect, which touches nothing shared and may run on job workers.
class FMath
{
private:
    template <class T> static constexpr T Max2(T a, T b) { return a > b ? a : b; }
    template <class T> static constexpr T Min2(T a, T b) { return a < b ? a : b; }

    template <class T> struct IsRef : std::false_type
    {
    };
    template <class T> struct IsRef<engine::Ref<T>> : std::true_type
    {
    };

    // The object an element of a collection stands for: itself (a value, const or not), what it
    // points at, or what its Ref names (null once the object is gone).
    template <class T> static T* Target(T* pointer) { return pointer; }
    template <class T> static T* Target(const engine::Ref<T>& ref) { return ref.get(); }
    template <class T>
    requires(!std::is_pointer_v<std::remove_cvref_t<T>> &&
             !IsRef<std::remove_cv_t<T>>::value) static T* Target(T& value)
    {
        return &value;
    }

    template <class C, class Better>
    static bool Best(const C& items, const engine::Vector3& position, engine::Transform*& result,
                     Better better, float best)
    {
        result = nullptr;
        for (const auto& element : items) {
            auto* item = Target(element);
            if (item == nullptr || !engine::IsAlive(item)) continue;
            // Transforms count whatever their state; scripts only while active and enabled.
            if constexpr (!std::is_base_of_v<engine::Transform,
                                             std::remove_cv_t<std::remove_pointer_t<decltype(item)>>>) {
                if (!item->isActiveAndEnabled()) continue;
            }
            engine::Transform* transform = item->transform();
            const float d = SqrDistance(transform->position(), position);
            if (better(d, best)) {
                best = d;
                result = transform;
            }
        }
        return result != nullptr;
    }

public:
    FMath() = delete;

    static constexpr float EPSILON = 0.000001f;
    static constexpr float SPEED_METERS_TO_KILOMETERS = 3.6f;
    static constexpr float SPEED_KILOMETERS_TO_METERS = 0.2777778f;

    static constexpr float Square(float a) { return a * a; }
    static constexpr float SqrDistance(const engine::Vector3& a, const engine::Vector3& b)
    {
        return (a - b).sqrMagnitude();
    }

    static bool IsNaN(const engine::Vector3& v)
    {
        return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
    }
    static bool IsNaN(const engine::Vector2& v) { return std::isnan(v.x) || std::isnan(v.y); }
    static bool IsNotNaN(const engine::Vector3& v) { return !IsNaN(v); }
    static bool IsNotNaN(const engine::Vector2& v) { return !IsNaN(v); }

    // The squared distance is strictly below radius².
    static constexpr bool Sphere(const engine::Vector3& point, const engine::Vector3& center, float radius)
    {
        return (point - center).sqrMagnitude() < radius * radius;
    }
    static constexpr bool Sphere(const engine::Vector2& point, const engine::Vector2& center, float radius)
    {
        return (point - center).sqrMagnitude() < radius * radius;
    }
    // Inside or on the ellipsoid of semi-axes `size` about `center`.
    static bool IsElipsoideContain(const engine::Vector3& center, const engine::Vector3& size,
                                   const engine::Vector3& point);

    // Horizontal (x and z) tests. A point straight above or below the centre is not in the disc.
    static bool DiscContain(const engine::Vector3& point, const engine::Vector3& center, float radius);
    // The ring minRadius² < d² < maxRadius².
    static bool DiscContain(const engine::Vector3& point, const engine::Vector3& center, float minRadius,
                            float maxRadius);
    // The horizontal distance between the centres is strictly below the sum of the radii.
    static bool DiscIntersect(const engine::Vector3& centerA, float radioA, const engine::Vector3& centerB,
                              float radioB);
    // Either end point lies strictly inside the sphere; the segment between them is not tested.
    static bool IsLineIntersecCircle(const engine::Vector3& a, const engine::Vector3& b,
                                     const engine::Vector3& center, float radius)
    {
        return Sphere(a, center, radius) || Sphere(b, center, radius);
    }
    static constexpr bool IsSameDirection(const engine::Vector3& a, const engine::Vector3& b)
    {
        return engine::Vector3::Dot(a, b) >= 0.0f;
    }

    static constexpr engine::Vector2 Scale(const engine::Vector2& a, const engine::Vector2& s)
    {
        return {a.x * s.x, a.y * s.y};
    }
    static constexpr engine::Vector2 Scale(const engine::Vector2& a, float sx, float sy)
    {
        return {a.x * sx, a.y * sy};
    }

    static float Clamp(float a, const MinMax& m);
    static bool Contain(const MinMax& m, float value) { return Contain(m.Min(), m.Max(), value); }
    template <class T>
    requires std::is_arithmetic_v<T>
    static constexpr bool Contain(T min, T max, T value) { return min <= value && value <= max; }
    // The clamped 0..1 position of value between the bounds; 0 when they are equal.
    static float InverseLerp(const MinMax& m, float value) { return InverseLerp(m.Min(), m.Max(), value); }
    static float InverseLerp(float min, float max, float value);

    // Brings an angle beyond ±360 one turn back, then clamps it.
    static float ClampAngle(float angle, float minAngle, float maxAngle);
    // The angle wrapped into [0, 360).
    static float ClamAngle(float angle);

    template <class T> static constexpr T Max(T a, T b, T c) { return Max2(Max2(a, b), c); }
    template <class T> static constexpr T Max(T a, T b, T c, T d) { return Max2(Max2(Max2(a, b), c), d); }
    template <class T> static constexpr T Min(T a, T b, T c) { return Min2(Min2(a, b), c); }
    template <class T> static constexpr T Min(T a, T b, T c, T d) { return Min2(Min2(Min2(a, b), c), d); }

    // The transform nearest to (farthest from) the position by squared distance; ties keep the earlier
    // item. Items are transforms, or scripts (anything with a transform), as pointers or Refs; scripts
    // whose object is inactive in the hierarchy or which are disabled, and gone items, are skipped.
    // False, with `result` null, when nothing was taken.
    template <class C>
    static bool GetClosestTransform(const C& items, const engine::Vector3& position,
                                    engine::Transform*& result)
    {
        return Best(
            items, position, result, [](float d, float best) { return d < best; },
            std::numeric_limits<float>::infinity());
    }
    template <class C>
    static bool GetFurthestTransform(const C& items, const engine::Vector3& position,
                                     engine::Transform*& result)
    {
        return Best(
            items, position, result, [](float d, float best) { return d > best; },
            -std::numeric_limits<float>::infinity());
    }

    // Weighted random choice among the enabled items (values, pointers or Refs of IRate types, in a
    // list that may be const or not; a Ref whose object is gone counts as no item): draws
    // r in [0, total] with the engine's global generator and walks the items in order, taking the first
    // enabled one whose rate exceeds what is left of r. When r lands on the total itself, the last
    // enabled item with a positive rate is taken. Null when no enabled item has a positive rate.
    // `index` is the chosen item's position counting every item; it is left as it was on no choice.
    template <class C> static auto Random(int& index, C&& values) -> decltype(Target(*std::begin(values)))
    {
        decltype(Target(*std::begin(values))) chosen = nullptr;
        float total = 0.0f;
        for (auto&& value : values)
            if (auto* item = Target(value); item != nullptr && item->IsRateEnabled())
                total += item->GetRate();
        float r = engine::Random::Range(0.0f, total);
        int count = 0;
        int lastPositive = -1;
        for (auto&& value : values) {
            auto* item = Target(value);
            if (item != nullptr && item->IsRateEnabled()) {
                const float rate = item->GetRate();
                if (r < rate) {
                    index = count;
                    return item;
                }
                r -= rate;
                if (rate > 0.0f) {
                    chosen = item;
                    lastPositive = count;
                }
            }
            ++count;
        }
        if (chosen != nullptr) index = lastPositive;
        return chosen;
    }
    template <class C> static auto Random(C&& values) -> decltype(Target(*std::begin(values)))
    {
        int ignored = 0;
        return Random(ignored, std::forward<C>(values));
    }
    // Weighted choice over an array with a filter (an empty predicate accepts every item); rates are
    // used whether enabled or not. Null for an empty array; the array's first item when the walk ends
    // without a choice.
    template <class C, class P>
    requires(!std::is_same_v<std::remove_cvref_t<P>, int>) static auto Random(const P& predicate, C&& values)
        -> decltype(Target(*std::begin(values)))
    {
        if (std::begin(values) == std::end(values)) return nullptr;
        const auto accepts = [&](const auto* item) {
            if constexpr (std::is_null_pointer_v<P>)
                return true;
            else if constexpr (std::is_constructible_v<bool, const P&>)
                return !static_cast<bool>(predicate) || predicate(*item);
            else
                return predicate(*item);
        };
        float total = 0.0f;
        for (auto&& value : values)
            if (auto* item = Target(value); item != nullptr && accepts(item)) total += item->GetRate();
        float r = engine::Random::Range(0.0f, total);
        for (auto&& value : values) {
            auto* item = Target(value);
            if (item == nullptr || !accepts(item)) continue;
            if (r < item->GetRate()) return item;
            r -= item->GetRate();
        }
        return Target(*std::begin(values));
    }
};

} // namespace Vexmoor
