/*
 * Turns enum numbers into their stored names and describes an AnimationCurve to a FieldVisitor.
 * The curve's keys are copied out, each copy is visited as a nested record, and the copies go back
 * through SetKeys only when loading, so a save never rewrites them.
 */
#include "engine/core/FieldVisitor.h"

#include <cmath>

namespace engine {

namespace {
struct KeyRecord
{
    Keyframe& key;
    void VisitFields(FieldVisitor& visitor)
    {
        Field(visitor, "time", key.time);
        // Keys are sorted by time: a time that compares with nothing would leave the curve unordered.
        if (visitor.IsLoading() && !std::isfinite(key.time))
            visitor.Invalid("time", "must be a finite number");
        Field(visitor, "value", key.value);
        Field(visitor, "inTangent", key.inTangent);
        Field(visitor, "outTangent", key.outTangent);
    }
};
} // namespace

template <> struct EnumNames<WrapMode>
{
    static constexpr EnumEntry entries[] = {
        {"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}};
};

std::optional<std::string> EnumValueName(std::int64_t value, const EnumInfo& info)
{
    for (const EnumEntry& entry : info.entries)
        if (entry.value == value) return std::string(entry.name);
    if (!info.flags || value == 0 || info.entries.empty()) return std::nullopt;
    std::int64_t rest = value;
    std::string names;
    for (const EnumEntry& entry : info.entries) {
        // A zero entry would match every value, so it is skipped; an entry of several bits needs
        // all of them still in rest. With A=1, B=2 and C=4, the value 5 gives "A|C", while 9
        // leaves 8 over and gives nullopt.
        if (entry.value == 0 || (rest & entry.value) != entry.value) continue;
        rest &= ~entry.value;
        if (!names.empty()) names += '|';
        names += entry.name;
    }
    if (rest != 0) return std::nullopt;
    return names;
}

void Field(FieldVisitor& visitor, std::string_view name, AnimationCurve& curve)
{
    if (!visitor.BeginRecord(name)) return;
    std::vector<Keyframe> keys = curve.keys();
    if (std::optional<std::size_t> count = visitor.BeginArray("keys", keys.size())) {
        // When the array is absent this is skipped, and SetKeys below gets the curve's existing
        // keys back.
        keys.resize(*count);
        for (Keyframe& key : keys) {
            KeyRecord record{key};
            Field(visitor, {}, record);
        }
        visitor.EndArray();
    }
    Field(visitor, "preWrapMode", curve.preWrapMode);
    Field(visitor, "postWrapMode", curve.postWrapMode);
    if (visitor.IsLoading()) curve.SetKeys(keys);
    visitor.EndRecord();
}

} // namespace engine
