#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Runtime.h"

namespace engine {

struct JsonDocument;

template <> struct EnumNames<ShadowQuality>
{
    static constexpr EnumEntry entries[] = {{"Disable", 0}, {"HardOnly", 1}, {"All", 2}};
};

// Two layers whose objects do not collide.
struct LayerPair
{
    int a = 0;
    int b = 0;
    void VisitFields(FieldVisitor& visitor);
};

// What the physics module reads: the layer collision matrix (every layer collides unless a pair
// is listed) and whether queries report trigger colliders.
struct PhysicsProjectSettings
{
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::vector<LayerPair> ignoredCollisions;

    bool LayersCollide(int a, int b) const;
    // Bit n set when the layer collides with layer n.
    std::uint32_t CollisionMaskOf(int layer) const;
    void VisitFields(FieldVisitor& visitor);
};

struct TimeProjectSettings
{
    float fixedTimestep = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    void VisitFields(FieldVisitor& visitor);
};

struct QualityProjectSettings
{
    int targetFrameRate = -1;
    int vSyncCount = 0;
    ShadowQuality shadows = ShadowQuality::All;
    int masterTextureLimit = 0;
    void VisitFields(FieldVisitor& visitor);
};

// One scene of the scene list; its index in the list is its build index.
struct SceneListEntry
{
    std::string name;
    std::string path; // content path of the *.scene.json file
    void VisitFields(FieldVisitor& visitor);
};

// The project's settings (content/project.json): layer names, tags, time, physics, quality, the
// scene list and the navigation build settings. Loading it applies the time and quality values to
// the Runtime.
struct ProjectSettings
{
    static constexpr int LAYER_COUNT = 32;

    std::array<std::string, LAYER_COUNT> layers; // empty: the layer has no name
    std::vector<std::string> tags{"Untagged"};
    TimeProjectSettings time;
    PhysicsProjectSettings physics;
    QualityProjectSettings quality;
    std::vector<SceneListEntry> scenes;
    // The navigation build settings, kept as written (null: none given): the navigation module reads
    // them with ReadNavigation into its own record.
    std::shared_ptr<const JsonDocument> navigation;

    // The layer of a name, or -1.
    int NameToLayer(std::string_view name) const;
    // The name of a layer, or "" when it has none (or is out of range).
    const std::string& LayerToName(int layer) const;
    // The mask of the named layers; an unknown name adds nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    bool HasTag(std::string_view tag) const;
    // The index of a scene in the list by name or path, or -1.
    int SceneIndex(std::string_view nameOrPath) const;

    // Reads the navigation build settings into a record with a field description (ContentException
    // naming project.json for bad values).
    template <class T> void ReadNavigation(T& record) const
    {
        VisitNavigation([&record](FieldVisitor& visitor) { record.VisitFields(visitor); });
    }
    // ReadNavigation for any field description: `visit` describes the record's fields to the reader.
    void VisitNavigation(const std::function<void(FieldVisitor&)>& visit) const;

    // Checks what one field cannot: layer numbers, tag and scene names unique, paths given.
    // Throws ContentException naming project.json and the field.
    void Validate() const;
    void VisitFields(FieldVisitor& visitor);

    // The settings of the current Runtime's content system.
    static const ProjectSettings& Current();

    static constexpr const char* FILE_NAME = "project.json";
};

} // namespace engine
