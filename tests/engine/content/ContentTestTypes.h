/*
 * Defines components, assets and enums whose VisitFields methods present their members to the
 * engine by name, which is how content files fill them and how saving writes them out. Between
 * them they cover the field kinds, numeric widths, references and events that content can hold.
 * Probe writes its hooks and methods into one shared call log, so tests can check what ran and in
 * which order. RegisterTestTypes must run before content naming these types is loaded.
 */
#pragma once

// The component and asset types that the content tests load, and the fuzz driver of the content
// loaders too (so that the tests' fixtures are meaningful seeds for it). No test framework here.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentSystem.h"
#include "engine/content/PersistentEvent.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace contenttest {

// A local static in an inline function is one object across all translation units, so the
// components and the tests see the same log.
inline engine::testing::CallLog& Calls()
{
    static engine::testing::CallLog s_log;
    return s_log;
}

// The jump from 1 to 7 means that a value's position in the name table is not its number: Asleep
// is entry 2 but has the value 7.
enum class Mood
{
    Calm = 0,
    Angry = 1,
    Asleep = 7,
};

// Each value is a separate bit, so sets can be combined: Move with Shoot is 1 | 4 = 5.
enum class Channels : std::uint32_t
{
    None = 0,
    Move = 1,
    Look = 2,
    Shoot = 4,
};

// 200 fits an unsigned byte but not a signed one, where the same bits would read as -56.
enum class Grade : std::uint8_t
{
    Low = 0,
    High = 200,
};

enum class Sides : std::int16_t
{
    None = 0,
    Left = 1,
    Right = 2,
};

} // namespace contenttest

// These specialisations stand outside contenttest because they belong to the engine namespace, and
// ahead of the classes so that they are declared before a field of the enum type is visited. Names
// and numbers repeat the enum by hand and must be changed together with it.
template <> struct engine::EnumNames<contenttest::Mood>
{
    static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Angry", 1}, {"Asleep", 7}};
};
template <> struct engine::EnumNames<contenttest::Channels>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Move", 1}, {"Look", 2}, {"Shoot", 4}};
    // Marks the enum as a set of bits. Channels and Sides have this member, while Mood and Grade
    // leave it out.
    static constexpr bool flags = true;
};
template <> struct engine::EnumNames<contenttest::Grade>
{
    static constexpr EnumEntry entries[] = {{"Low", 0}, {"High", 200}};
};
template <> struct engine::EnumNames<contenttest::Sides>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Left", 1}, {"Right", 2}};
    static constexpr bool flags = true;
};

namespace contenttest {

// A plain struct without an engine base: a VisitFields method is what lets it serve as a nested
// field or as a list element, as in AllKinds.
struct Stats
{
    int health = 100;
    std::vector<float> weights;
    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "health", health);
        engine::Field(visitor, "weights", weights);
    }
};

// Records its hooks as "<label>.<Hook>" (the object's name when it has no label).
class Probe : public engine::Behaviour
{
public:
    // Visited like any other field, so content can give a Probe the name under which it appears in
    // the log.
    std::string label;
    int value = 0;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "label", label);
        engine::Field(visitor, "value", value);
    }
    void Ping() { Calls().Add(Name() + ".Ping"); }
    // With the label "gun", Add(5) raises value by 5 and logs "gun.Add(5)", so a test can check
    // both the effect and the argument.
    void Add(int amount)
    {
        value += amount;
        Calls().Add(Name() + ".Add(" + std::to_string(amount) + ")");
    }
    void Say(const std::string& text) { Calls().Add(Name() + ".Say(" + text + ")"); }
    void Pair(float share, int count)
    {
        // std::to_string prints six decimals, and keeping four characters turns 0.500000 into
        // "0.50". The cut is by length, not by decimals, so 12.5 becomes "12.5".
        Calls().Add(Name() + ".Pair(" + std::to_string(share).substr(0, 4) + ", " + std::to_string(count) +
                    ")");
    }

    // The name is worked out when the hook runs, so a label set later does not change lines
    // already logged.
    void OnCreate() override { Calls().Add(Name() + ".Create"); }
    void OnActivate() override { Calls().Add(Name() + ".Activate"); }
    void OnStart() override { Calls().Add(Name() + ".Start"); }
    void OnDeactivate() override { Calls().Add(Name() + ".Deactivate"); }
    void OnDestroyed() override { Calls().Add(Name() + ".Destroyed"); }

private:
    // With an empty label this goes through gameObject(), so an unlabelled Probe must be attached
    // to an object before it logs.
    std::string Name() const { return label.empty() ? gameObject()->name() : label; }
};

// Declared early so that AllKinds can hold a Ref to it; the class itself follows further down.
class TestSettings;

// A component with a field of every kind the archive knows.
class AllKinds : public engine::Behaviour
{
public:
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t big = 0;
    std::uint32_t mask = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string text;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Quaternion rotation;
    engine::Color color;
    engine::Rect area;
    Mood mood = Mood::Calm;
    Channels channels = Channels::None;
    std::vector<int> numbers;
    std::array<float, 3> triple{};
    Stats stats;
    std::vector<Stats> history;
    engine::AnimationCurve curve;
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Transform> transformRef;
    engine::Ref<Probe> probe;
    engine::Ref<TestSettings> settings;
    engine::PersistentEvent<> onHit;
    engine::PersistentEvent<int> onCount;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

// A settings asset with references to others (a Database-style list among them) and hook counters.
class TestSettings : public engine::ScriptableAsset
{
public:
    int damage = 1;
    std::string sound;
    engine::Ref<TestSettings> next;
    std::vector<engine::Ref<TestSettings>> elements;
    std::vector<int> stored; // the saved form
    int sum = 0;             // the working form, rebuilt after load
    // Neither counter is visited, so both stay out of saved files and start at zero in each newly
    // loaded object.
    int afterLoadCalls = 0;
    int beforeSaveCalls = 0;
    bool failAfterLoad = false;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        // The order of these calls is the order of keys in a saved file, and the save test
        // compares that text exactly.
        ScriptableAsset::VisitFields(visitor);
        engine::Field(visitor, "damage", damage);
        engine::Field(visitor, "sound", sound);
        engine::Field(visitor, "next", next);
        engine::Field(visitor, "elements", elements);
        engine::Field(visitor, "stored", stored);
        // Visited so that a JSON file alone can make the after-load hook fail.
        engine::Field(visitor, "failAfterLoad", failAfterLoad);
    }
    void OnAfterLoad() override
    {
        ++afterLoadCalls;
        // Thrown as a plain runtime_error, since the loader is expected to turn it into a
        // ContentException that names the file and the hook. The counter is already raised by
        // then, so a failing call counts too.
        if (failAfterLoad) throw std::runtime_error("the stored list is broken");
        // Starting from zero keeps a repeated call from adding the list twice; [1, 2, 3] gives 6
        // each time.
        sum = 0;
        for (int value : stored)
            sum += value;
    }
    void OnBeforeSave() override
    {
        ++beforeSaveCalls;
        // The list collapses to one element: a sum of 10 is stored as [10]. The original parts are
        // lost, but OnAfterLoad still arrives at the same sum.
        stored = {sum};
    }
};

// Adds no fields of its own; it serves as a valid asset of the wrong type where a TestSettings is
// wanted.
class OtherSettings : public engine::ScriptableAsset
{
};

// Placed after TestSettings so that the type is complete when the settings reference is visited.
// It must stay inline, as a header included by several sources would otherwise define it more than
// once.
inline void AllKinds::VisitFields(engine::FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    engine::Field(visitor, "flag", flag);
    engine::Field(visitor, "count", count);
    engine::Field(visitor, "big", big);
    engine::Field(visitor, "mask", mask);
    engine::Field(visitor, "ratio", ratio);
    engine::Field(visitor, "precise", precise);
    engine::Field(visitor, "text", text);
    engine::Field(visitor, "v2", v2);
    engine::Field(visitor, "v3", v3);
    engine::Field(visitor, "v4", v4);
    engine::Field(visitor, "rotation", rotation);
    engine::Field(visitor, "color", color);
    engine::Field(visitor, "area", area);
    engine::Field(visitor, "mood", mood);
    engine::Field(visitor, "channels", channels);
    engine::Field(visitor, "numbers", numbers);
    engine::Field(visitor, "triple", triple);
    engine::Field(visitor, "stats", stats);
    engine::Field(visitor, "history", history);
    engine::Field(visitor, "curve", curve);
    engine::Field(visitor, "object", object);
    engine::Field(visitor, "transformRef", transformRef);
    engine::Field(visitor, "probe", probe);
    engine::Field(visitor, "settings", settings);
    engine::Field(visitor, "onHit", onHit);
    engine::Field(visitor, "onCount", onCount);
}

// A component with a field of every numeric width and shape, for the range checks of the reader.
class Numbers : public engine::Behaviour
{
public:
    // The narrow types put their limits within easy reach: int8 ends at 127 and uint8 at 255, so
    // 200 fits the second but not the first.
    std::int8_t int8 = 0;
    std::uint8_t uint8 = 0;
    std::int16_t int16 = 0;
    std::uint16_t uint16 = 0;
    // Its upper half lies beyond the signed 64-bit range, so a reader that goes through a signed
    // integer would not cover it.
    std::uint64_t uint64 = 0;
    // Here the range applies to each element, so one bad number can sit in an otherwise valid
    // list.
    std::vector<std::int8_t> bytes;
    Grade grade = Grade::Low;
    Sides sides = Sides::None;
    Mood mood = Mood::Calm;
    float ratio = 0.0f;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Color tint;
    engine::Rect area;
    std::array<int, 3> triple{};
    engine::AnimationCurve curve;
    engine::PersistentEvent<float> onRatio;
    // Its argument types match Probe::Pair, which takes a float and then an int.
    engine::PersistentEvent<float, int> onPair;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "int8", int8);
        engine::Field(visitor, "uint8", uint8);
        engine::Field(visitor, "int16", int16);
        engine::Field(visitor, "uint16", uint16);
        engine::Field(visitor, "uint64", uint64);
        engine::Field(visitor, "bytes", bytes);
        engine::Field(visitor, "grade", grade);
        engine::Field(visitor, "sides", sides);
        engine::Field(visitor, "mood", mood);
        engine::Field(visitor, "ratio", ratio);
        engine::Field(visitor, "position", position);
        engine::Field(visitor, "rotation", rotation);
        engine::Field(visitor, "tint", tint);
        engine::Field(visitor, "area", area);
        engine::Field(visitor, "triple", triple);
        engine::Field(visitor, "curve", curve);
        engine::Field(visitor, "onRatio", onRatio);
        engine::Field(visitor, "onPair", onPair);
    }
};

// Holds a reference to a sibling's component (the template remapping case).
class Aim : public engine::Behaviour
{
public:
    // Points at a component, not an object, so a copy made from a template has to refer to the
    // Probe in the copy and not to the one in the template.
    engine::Ref<Probe> target;
    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "target", target);
    }
};

// Required by Holder: added with it, before it.
class Needed : public engine::Component
{
};
class Holder : public engine::Component
{
public:
    using RequiredComponents = engine::Requires<Needed>;
};

// The constant belongs to the type, so it can be consulted without an instance.
class Single : public engine::Component
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;
};

// The test fixture calls this in each SetUp on the one global registry, so registering the same
// types again has to be accepted.
inline void RegisterTestTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterContentTypes(registry);
    registry.RegisterComponent<Probe>();
    registry.RegisterComponent<AllKinds>();
    registry.RegisterComponent<Numbers>();
    registry.RegisterComponent<Aim>();
    registry.RegisterComponent<Needed>();
    registry.RegisterComponent<Holder>();
    registry.RegisterComponent<Single>();
    // The string is what an asset file gives as its "type", so renaming it means changing the
    // files as well.
    registry.RegisterAsset<TestSettings>("TestSettings");
    registry.RegisterAsset<OtherSettings>("OtherSettings");
    // Makes methods reachable by name. The four cover no argument, an int, a string, and a float
    // with an int; a change of signature in Probe changes what is registered here.
    registry.RegisterMethod<Probe>("Ping", &Probe::Ping);
    registry.RegisterMethod<Probe>("Add", &Probe::Add);
    registry.RegisterMethod<Probe>("Say", &Probe::Say);
    registry.RegisterMethod<Probe>("Pair", &Probe::Pair);
}

} // namespace contenttest
