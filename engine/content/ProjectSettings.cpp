/*
 * Describes the fields of the project settings, answers lookups on them and checks the rules that
 * span several fields. Layers are array indices from 0 to 31 that double as bit positions in
 * 32-bit masks, and a scene's place in the list is its index. The name lookups return the first
 * match, and Validate builds on that to find duplicates. The navigation settings stay as raw JSON
 * until VisitNavigation runs a reader over them.
 */
#include "engine/content/ProjectSettings.h"

#include <cmath>

#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/detail/ContentJson.h"

namespace engine {

namespace {
// LayerToName returns a reference, so its empty answer needs a string that outlives the call.
const std::string s_noName;

void Require(bool condition, const std::string& field, const std::string& problem)
{
    if (!condition) throw ContentException(ProjectSettings::FILE_NAME, field, problem);
}

bool IsLayer(int layer)
{
    // Keeps array indexing in bounds and 1u << layer defined, since a shift by 32 or more is not.
    return layer >= 0 && layer < ProjectSettings::LAYER_COUNT;
}
} // namespace

void LayerPair::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "a", a);
    Field(visitor, "b", b);
}

bool PhysicsProjectSettings::LayersCollide(int a, int b) const
{
    for (const LayerPair& pair : ignoredCollisions)
        if ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a)) return false;
    return true;
}

std::uint32_t PhysicsProjectSettings::CollisionMaskOf(int layer) const
{
    // Starts with every bit set and clears one per matching pair. With the pair {8, 9}, layer 8
    // gets 0xFFFFFDFF and layer 9 gets 0xFFFFFEFF.
    std::uint32_t mask = 0xFFFFFFFFu;
    for (const LayerPair& pair : ignoredCollisions) {
        // The other layer is range-checked before the shift, so the mask can be built even from
        // pairs Validate would refuse.
        if (pair.a == layer && IsLayer(pair.b)) mask &= ~(1u << pair.b);
        if (pair.b == layer && IsLayer(pair.a)) mask &= ~(1u << pair.a);
    }
    return mask;
}

void PhysicsProjectSettings::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "gravity", gravity);
    Field(visitor, "queriesHitTriggers", queriesHitTriggers);
    Field(visitor, "ignoredCollisions", ignoredCollisions);
}

void TimeProjectSettings::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "fixedTimestep", fixedTimestep);
    Field(visitor, "maximumDeltaTime", maximumDeltaTime);
}

void QualityProjectSettings::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "targetFrameRate", targetFrameRate);
    Field(visitor, "vSyncCount", vSyncCount);
    Field(visitor, "shadows", shadows);
    Field(visitor, "masterTextureLimit", masterTextureLimit);
}

void SceneListEntry::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "name", name);
    Field(visitor, "path", path);
}

int ProjectSettings::NameToLayer(std::string_view name) const
{
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (layers[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const
{
    return IsLayer(layer) ? layers[static_cast<std::size_t>(layer)] : s_noName;
}

std::uint32_t ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const
{
    std::uint32_t mask = 0;
    // Names on layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

bool ProjectSettings::HasTag(std::string_view tag) const
{
    for (const std::string& known : tags)
        if (known == tag) return true;
    return false;
}

int ProjectSettings::SceneIndex(std::string_view nameOrPath) const
{
    // Names are searched through the whole list before paths, so a scene's name wins over an equal
    // path that stands earlier.
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == nameOrPath) return static_cast<int>(i);
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].path == nameOrPath) return static_cast<int>(i);
    return -1;
}

void ProjectSettings::Validate() const
{
    for (int i = 0; i < LAYER_COUNT; ++i) {
        const std::string& name = layers[static_cast<std::size_t>(i)];
        // NameToLayer returns the first match: with one name on layers 2 and 6, the check at 6
        // gets 2 and fails. Unnamed layers are skipped because they may repeat.
        if (!name.empty())
            Require(NameToLayer(name) == i, "layers[" + std::to_string(i) + "]",
                    "the layer name '" + name + "' is used twice");
    }
    for (std::size_t i = 0; i < tags.size(); ++i) {
        Require(!tags[i].empty(), "tags[" + std::to_string(i) + "]", "a tag has a name");
        // Only earlier tags are compared, so the error points at the second of two equal tags.
        for (std::size_t j = 0; j < i; ++j)
            Require(tags[j] != tags[i], "tags[" + std::to_string(i) + "]",
                    "the tag '" + tags[i] + "' is listed twice");
    }
    Require(HasTag("Untagged"), "tags", "the tag 'Untagged' is missing");
    // The finite check is needed for infinity, which would pass the comparison with 0.
    Require(std::isfinite(time.fixedTimestep) && time.fixedTimestep > 0.0f, "time.fixedTimestep",
            "must be above 0");
    // Comes after the fixed step's own check, so the bound compared against is known to be finite
    // and positive.
    Require(std::isfinite(time.maximumDeltaTime) && time.maximumDeltaTime >= time.fixedTimestep,
            "time.maximumDeltaTime", "must be at least the fixed time step");
    for (std::size_t i = 0; i < physics.ignoredCollisions.size(); ++i) {
        const LayerPair& pair = physics.ignoredCollisions[i];
        Require(IsLayer(pair.a) && IsLayer(pair.b), "physics.ignoredCollisions[" + std::to_string(i) + "]",
                "layers are from 0 to 31");
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::string at = "scenes[" + std::to_string(i) + "]";
        Require(!scenes[i].name.empty(), at + ".name", "a scene has a name");
        Require(!scenes[i].path.empty(), at + ".path", "a scene has the path of its file");
        // SceneIndex tries names first, so a different index here means an earlier scene has the
        // same name. Paths are not compared with each other.
        Require(SceneIndex(scenes[i].name) == static_cast<int>(i), at + ".name",
                "the scene name '" + scenes[i].name + "' is listed twice");
    }
}

void ProjectSettings::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "layers", layers);
    Field(visitor, "tags", tags);
    Field(visitor, "time", time);
    Field(visitor, "physics", physics);
    Field(visitor, "quality", quality);
    // The navigation member is not described here; VisitNavigation reads it on request.
    Field(visitor, "scenes", scenes);
}

void ProjectSettings::VisitNavigation(const std::function<void(FieldVisitor&)>& visit) const
{
    static const Json s_none = Json::object();
    // Without navigation settings the reader gets an empty object, so visit still runs.
    JsonReader reader(FILE_NAME, navigation != nullptr ? navigation->value : s_none, nullptr, "navigation");
    visit(reader);
    // Must follow visit, which is what describes the fields to the reader.
    reader.Finish();
}

const ProjectSettings& ProjectSettings::Current()
{
    return ContentSystem::Current().project();
}

} // namespace engine
