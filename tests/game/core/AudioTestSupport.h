/*
 * Provides the shared ground for the audio tests: a small catalogue held in memory and a fixture
 * that loads it and puts both managers on one object. The harness runs the engine and moves time
 * on, the managers act on the global audio system, and the helper methods read that same system
 * back. Lengths and fades in the catalogue are tied to the step counts in the tests, so a change
 * to one usually needs a change to the other.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioRuntime.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/MusicManager.h"

namespace audiotest {

// Short, exact lengths and fades, so that tests can step through a sound's life.
inline constexpr std::string_view CATALOGUE = R"({
  "banks": ["Master"],
  "buses": ["Bus:/Volume", "Bus:/Volume/Sfx", "Bus:/Volume/Music"],
  "events": [
    {"path": "event:/Music/Main Theme", "length": 10, "looping": true, "fadeOut": 0.1, "bus": "Bus:/Volume/Music"},
    {"path": "event:/Sounds/UI/Button Generic", "length": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/UI/Button Volume", "length": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/UI/Button Buy", "length": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/UI/Counter Riser", "length": 1, "looping": true, "fadeOut": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/UI/Typing Sound", "length": 1, "looping": true, "fadeOut": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/Ammo Missing", "length": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootSingle", "length": 0.3, "is3D": true, "fadeOut": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootSingleSilenced", "length": 0.3, "is3D": true, "fadeOut": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootStart", "length": 0.1, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootStartSilenced", "length": 0.1, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootLoop", "length": 1, "looping": true, "is3D": true, "fadeOut": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootLoopSilenced", "length": 1, "looping": true, "is3D": true, "fadeOut": 0.1, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootTail", "length": 0.5, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/ShootTailSilenced", "length": 0.5, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/7-M4/Reload", "length": 0.1, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Weapons/3-Chainsaw/Shoot", "length": 1, "looping": true, "is3D": true, "bus": "Bus:/Volume/Sfx",
     "parameters": [{"name": "Loop", "min": 0, "max": 1, "default": 0}]},
    {"path": "event:/Sounds/Player/Damage Impact", "length": 0.3, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Player/Damage Player", "length": 0.3, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Enemies/Zombie Police/Death Shield", "length": 0.5, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Enemies/Civil Soldier/Hit", "length": 0.5, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Ambient/Fire", "length": 1, "looping": true, "is3D": true, "bus": "Bus:/Volume/Sfx"},
    {"path": "event:/Sounds/Ambient/Level Ambience/City", "length": 10, "looping": true, "fadeOut": 1, "bus": "Bus:/Volume/Sfx",
     "parameters": [{"name": "State", "min": 0, "max": 1, "default": 0}]},
    {"path": "event:/Sounds/Ambient/Level Ambience/Subway", "length": 10, "looping": true, "fadeOut": 1, "bus": "Bus:/Volume/Sfx",
     "parameters": [{"name": "State", "min": 0, "max": 1, "default": 0}]},
    {"path": "event:/Sounds/Ambient/Level Ambience/Cementery", "length": 10, "looping": true, "fadeOut": 1, "bus": "Bus:/Volume/Sfx",
     "parameters": [{"name": "State", "min": 0, "max": 1, "default": 0}]}
  ]
})";

// These three must match catalogue entries character for character. The last segment is the name
// given to SetAmbience, so "City" leads to this path.
inline constexpr std::string_view CITY = "event:/Sounds/Ambient/Level Ambience/City";
inline constexpr std::string_view SUBWAY = "event:/Sounds/Ambient/Level Ambience/Subway";
inline constexpr std::string_view CEMENTERY = "event:/Sounds/Ambient/Level Ambience/Cementery";

// A fresh runtime with the test catalogue and the persistent audio managers on one object.
class AudioTest : public ::testing::Test
{
protected:
    // Runs before each test body, after the fixture's members have been constructed, so the
    // harness already exists when the calls below need the engine.
    void SetUp() override
    {
        // The registry is global and SetUp runs once per test, so both registration functions are
        // called repeatedly within one process and have to tolerate that.
        Vexmoor::RegisterCoreTypes(engine::TypeRegistry::Global());
        Vexmoor::RegisterAudioTypes(engine::TypeRegistry::Global());
        // Loaded before the managers are created, so that no manager call can run against a system
        // without the test's events.
        audio().LoadCatalogue(engine::AudioCatalogue::FromText(CATALOGUE, "test catalogue"));
        managers = engine::GameObject::Create("Managers");
        manager = managers->AddComponent<Vexmoor::AudioManager>();
        // SetUp does not call Initialize on either manager. Tests that depend on it, such as those
        // for the volume preference and the theme, call it themselves.
        music = managers->AddComponent<Vexmoor::MusicManager>();
    }

    // Returns the global system, the same one the managers play through, so changes made here,
    // such as clearing the record, affect what all the helpers see.
    engine::AudioSystem& audio() { return engine::Audio::system(); }
    std::size_t Audible(std::string_view path) { return audio().AudibleInstanceCount(path); }
    // Counts entries of exactly one kind. A sound played as a one-shot is not found under Started,
    // so a test has to ask for the kind it expects.
    std::size_t Count(engine::AudioRecordKind kind, std::string_view path)
    {
        return audio().RecordCount(kind, path);
    }
    // The record lines that started something (started instances and one-shots), oldest first.
    std::vector<engine::AudioRecordEntry> Starts()
    {
        // Entries are copied, so a test can keep the result while later calls add to the record or
        // clear it.
        std::vector<engine::AudioRecordEntry> starts;
        for (const engine::AudioRecordEntry& entry : audio().record())
            if (entry.kind != engine::AudioRecordKind::Stopped) starts.push_back(entry);
        return starts;
    }
    // The instance of the latest start of a path (invalid when none).
    engine::EventInstance LastStarted(std::string_view path)
    {
        // The loop runs to the end of the record and does not stop at the first match, so a later
        // start overwrites an earlier one: with two starts of City the second is returned. The
        // handle may already be invalid if that sound has ended, and starts from before a
        // ClearRecord are not found.
        engine::EventInstance found;
        for (const engine::AudioRecordEntry& entry : audio().record())
            if (entry.kind != engine::AudioRecordKind::Stopped && entry.path() == path)
                found = entry.instance;
        return found;
    }

    // Declared first among the members, so it is constructed before them and destroyed after them.
    // Tests use it to advance time and to read the captured log.
    engine::testing::Harness h;
    // This pointer and the two below are null until SetUp fills them. The fixture deletes none of
    // them.
    engine::GameObject* managers = nullptr;
    Vexmoor::AudioManager* manager = nullptr;
    Vexmoor::MusicManager* music = nullptr;
};

} // namespace audiotest
