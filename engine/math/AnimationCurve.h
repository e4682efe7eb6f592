#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time).
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float timeValue, float valueValue) : time(timeValue), value(valueValue) {}
    constexpr Keyframe(float timeValue, float valueValue, float inTangentValue, float outTangentValue)
        : time(timeValue), value(valueValue), inTangent(inTangentValue), outTangent(outTangentValue)
    {
    }
};

// How a curve (or a clip) continues before its first and after its last key.
// Default, Once, Clamp and ClampForever all hold the end value.
enum class WrapMode
{
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

// A function of time through keys, cubic Hermite between neighbouring keys. Keys are kept sorted by
// time, at most one key per time.
class AnimationCurve
{
public:
    using Keyframe = engine::Keyframe;

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    AnimationCurve() = default;
    // Keys may come in any order; of several keys at the same time only the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return m_keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(m_keys.size()); }
    // Throws ArgumentOutOfRangeException for an index outside [0, length()).
    const Keyframe& operator[](int index) const;

    // Inserts key in time order and returns its index; -1 (and no change) when a key already sits at
    // that time.
    int AddKey(const Keyframe& key);
    // Adds a key with flat tangents.
    int AddKey(float time, float value);
    // Replaces the key at index and returns the new index of the moved key. When another key already
    // sits at key.time the moved key keeps its old time. Throws ArgumentOutOfRangeException for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Throws ArgumentOutOfRangeException for a bad index.
    void RemoveKey(int index);

    // 0 for an empty curve, the key's value for a single key. An infinite tangent makes the segment a
    // step that holds the left key's value.
    float Evaluate(float time) const;

    // A straight line through two points (one key when the times are equal).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // An S-curve with flat ends (one key when the times are equal).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

private:
    std::vector<Keyframe> m_keys;
};

} // namespace engine
