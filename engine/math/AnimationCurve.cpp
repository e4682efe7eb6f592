/*
 * Stores keyframes and computes a value for any time by cubic interpolation between the two
 * neighbouring keys. Evaluate searches by bisection and divides by the gap between keys, so it
 * relies on ascending times with one key per time. The constructors and SetKeys establish that by
 * sorting, and AddKey and MoveKey by inserting at the right place. Times outside the keys are
 * clamped or wrapped into range before the search.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/MathExceptions.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

bool Clamps(WrapMode mode)
{
    return mode != WrapMode::Loop && mode != WrapMode::PingPong;
}

void SortAndDropDuplicates(std::vector<Keyframe>& keys)
{
    // The stable sort keeps equal times in the order given, so the first of them survives. Values
    // 5 and then 9, both at time 1, leave 5.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
}

float Hermite(const Keyframe& a, const Keyframe& b, float time)
{
    // One infinite tangent on either side is enough to hold the left value until the next key; in
    // the formula below it would give no finite result.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value; // stepped segment
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0 to 1 range of s. From 0 at
    // time 0 to 10 at time 2 with flat tangents, time 0.5 gives s = 0.25 and h01 = 0.15625, so the
    // result is 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys))
{
    SortAndDropDuplicates(m_keys);
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : m_keys(keys)
{
    SortAndDropDuplicates(m_keys);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    SortAndDropDuplicates(keys);
    m_keys = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const
{
    if (index < 0 || index >= length())
        throw ArgumentOutOfRangeException("AnimationCurve key index " + std::to_string(index) +
                                          " is out of range (the curve has " + std::to_string(length()) +
                                          " keys)");
    return m_keys[static_cast<size_t>(index)];
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    // Finds the first key not earlier than the new one, the only place where an equal time can be.
    // A duplicate returns -1 and leaves the curve unchanged.
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == key.time) return -1;
    const auto index = at - m_keys.begin();
    m_keys.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value)
{
    return AddKey(Keyframe(time, value));
}

int AnimationCurve::MoveKey(int index, const Keyframe& key)
{
    // Taken as a copy because the erase below invalidates references. The access also checks the
    // index before anything changes.
    const Keyframe old = (*this)[index];
    m_keys.erase(m_keys.begin() + index);
    Keyframe moved = key;
    const bool taken =
        std::any_of(m_keys.begin(), m_keys.end(), [&](const Keyframe& k) { return k.time == key.time; });
    // On a clash the key keeps its old time but takes the other new fields. With keys at 0, 1 and
    // 2, moving the middle one to 2 leaves it at 1. The old time was just freed, so AddKey has
    // room for it.
    if (taken) moved.time = old.time;
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index)
{
    (void)(*this)[index];
    // The discarded access above has already thrown for a bad index.
    m_keys.erase(m_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const
{
    if (m_keys.empty()) return 0.0f;
    const Keyframe& first = m_keys.front();
    const Keyframe& last = m_keys.back();
    if (m_keys.size() == 1) return first.value;

    const float span = last.time - first.time;
    // A time equal to the first or last key is not wrapped. NaN fails both comparisons and is
    // caught by the finite check further down.
    if (time < first.time || time > last.time) {
        const WrapMode mode = time < first.time ? preWrapMode : postWrapMode;
        if (Clamps(mode) || !(span > 0.0f)) return time < first.time ? first.value : last.value;
        // For keys from 1 to 3, time 4.5 is 3.5 past the start: Loop maps it to 2.5 and PingPong,
        // on its way back, to 1.5.
        if (mode == WrapMode::Loop)
            time = first.time + Mathf::Repeat(time - first.time, span);
        else
            time = first.time + Mathf::PingPong(time - first.time, span);
    }
    if (!std::isfinite(time)) return first.value;

    // The segment [i - 1, i] with keys[i - 1].time <= time < keys[i].time.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // Reached when time equals the last key's time, since no key lies beyond it.
    if (next == m_keys.end()) return last.value;
    if (next == m_keys.begin()) return first.value;
    return Hermite(*(next - 1), *next, time);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Equal times would divide by zero below, so only the start value is kept.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Both tangents facing the segment equal its slope, which makes the cubic a straight line. The
    // outer tangents play no part in Evaluate.
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Sets no tangents here, so the shape of the ease comes from those the two-argument Keyframe
    // provides.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

} // namespace engine
