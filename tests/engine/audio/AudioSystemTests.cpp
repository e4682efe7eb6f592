/*
 * Drives an AudioSystem built from a small in-memory catalogue and observes it through instance
 * and bus handles, counts and the record of starts, one-shots and stops. Time moves when a test
 * calls Update, mostly in quarter-second steps through the fixture's Advance. The first update
 * after Start takes an instance from Starting to Playing without using up its length, so a
 * one-second event ends on the fifth. Release frees a stopped instance at once and a sounding one
 * when it stops; its handles then answer InvalidHandle. Bank loads also wait for an update or for
 * WaitForAllLoads.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

// The frame counts in the tests depend on these numbers. A length of 1 is four steps of 0.25 and a
// fade of 0.5 is two, and quarters add up exactly in binary, so the ends fall on whole frames.
// Music sits on its own bus beside Sfx, which lets the bus tests affect one and not the other.
constexpr const char* TEST_CATALOGUE = R"({
    "banks": ["Master", "Sfx"],
    "buses": ["Bus:/Volume", "Bus:/Volume/Sfx", "Bus:/Volume/Music"],
    "events": [
        {"path": "event:/Loop", "length": 1, "looping": true, "is3D": true, "fadeOut": 0.5, "bus": "Bus:/Volume/Sfx",
         "parameters": [{"name": "Loop", "min": 0, "max": 1, "default": 0}, {"name": "Pitch", "min": -2, "max": 2, "default": 0.5}]},
        {"path": "event:/Short", "length": 1, "bus": "Bus:/Volume/Sfx"},
        {"path": "event:/NoFade", "length": 1, "looping": true, "fadeOut": 0, "bus": "Bus:/Volume/Sfx"},
        {"path": "event:/Music", "length": 60, "looping": true, "bus": "Bus:/Volume/Music"}
    ]})";

// GoogleTest builds a new fixture for each test, so instances, bus volumes, loaded banks and the
// record start afresh.
class AudioSystemTest : public testing::Test
{
protected:
    AudioSystemTest() : audio(AudioCatalogue::FromText(TEST_CATALOGUE, "test")) {}

    // Returns an instance that is still Starting, since no update has run. The check is an EXPECT
    // because ASSERT macros return without a value and cannot be used in a function that returns
    // one.
    EventInstance Started(const char* path)
    {
        EventInstance instance = audio.CreateInstance(path);
        EXPECT_EQ(instance.Start(), AudioResult::Ok);
        return instance;
    }

    // After a Start the first frame just begins playback, so n frames play (n - 1) * delta
    // seconds: Advance(3) leaves 0.5 s played, Advance(5) a full second.
    void Advance(int frames, float delta = 0.25f)
    {
        for (int i = 0; i < frames; ++i)
            audio.Update(delta);
    }

    AudioSystem audio;
};

TEST_F(AudioSystemTest, InstanceLifeCycleFromCreateToRelease)
{
    EventInstance instance = audio.CreateInstance("event:/Loop");
    ASSERT_TRUE(instance.isValid());
    EXPECT_EQ(instance.path(), "event:/Loop");
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(audio.InstanceCount(), 1u);

    instance.Start();
    EXPECT_EQ(instance.playbackState(), PlaybackState::Starting);
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Started, "event:/Loop"), 1u);
    // Even an update of no duration moves Starting to Playing, because the change depends on the
    // call and not on elapsed time.
    audio.Update(0.0f);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Playing);
    // Twenty frames cover almost 5 s of a 1 s loop.
    Advance(20); // a looping event plays on past its length
    EXPECT_EQ(instance.playbackState(), PlaybackState::Playing);

    EXPECT_EQ(instance.Stop(StopMode::Immediate), AudioResult::Ok);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Stopped, "event:/Loop"), 1u);
    // Not released: the stopped instance stays valid and can start again.
    EXPECT_TRUE(instance.isValid());
    EXPECT_EQ(instance.Stop(StopMode::Immediate), AudioResult::Ok); // stopping a stopped one records nothing
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Stopped, "event:/Loop"), 1u);

    // The instance is already stopped, so Release frees it here without waiting for an update.
    EXPECT_EQ(instance.Release(), AudioResult::Ok);
    EXPECT_FALSE(instance.isValid());
    EXPECT_EQ(audio.InstanceCount(), 0u);
}

TEST_F(AudioSystemTest, ReleasedInstanceStaysAudibleUntilItStops)
{
    EventInstance instance = Started("event:/Loop");
    // Release on a sounding instance just marks it to be freed when it stops. Until then the
    // handle stays valid and can still control it.
    instance.Release();
    // Eight frames take the 1 s loop past its length, which shows that release does not end the
    // looping either.
    Advance(8);
    EXPECT_TRUE(instance.isValid());
    EXPECT_EQ(instance.playbackState(), PlaybackState::Playing);
    EXPECT_EQ(audio.AudibleInstanceCount("event:/Loop"), 1u);

    // Stop after release: it fades, then goes.
    EXPECT_EQ(instance.Stop(StopMode::AllowFadeOut), AudioResult::Ok);
    EXPECT_TRUE(instance.isValid());
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopping);
    audio.Update(0.25f);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopping);
    // The fade of 0.5 s is used up by the second quarter-second. The same update stops the
    // instance, records the stop and frees it, as it was released earlier.
    audio.Update(0.25f); // 0.5 s of fade
    EXPECT_FALSE(instance.isValid());
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(audio.AudibleInstanceCount("event:/Loop"), 0u);
    EXPECT_EQ(audio.InstanceCount(), 0u);
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Stopped, "event:/Loop"), 1u);
}

TEST_F(AudioSystemTest, ReleaseBeforeStartDestroysAtOnceAndStartedReleaseKeepsStarting)
{
    EventInstance idle = audio.CreateInstance("event:/Short");
    // A new instance is Stopped, so there is nothing to wait for and it is destroyed inside the
    // call.
    idle.Release();
    EXPECT_FALSE(idle.isValid());

    // Create, start, release: still starting, so still there.
    EventInstance shot = audio.CreateInstance("event:/Short");
    shot.Start();
    // Starting counts as sounding here. If it did not, the usual create, start, release sequence
    // would destroy the sound before its first update.
    shot.Release();
    EXPECT_TRUE(shot.isValid());
    EXPECT_EQ(shot.playbackState(), PlaybackState::Starting);
    EXPECT_EQ(shot.Release(), AudioResult::Ok); // releasing twice is harmless
    EXPECT_TRUE(shot.isValid());
}

TEST_F(AudioSystemTest, NonLoopingEventStopsByItselfAfterItsLength)
{
    // Two identical instances differ just in the release, so they end on the same update but one
    // handle survives and the other does not.
    EventInstance kept = Started("event:/Short");
    EventInstance released = Started("event:/Short");
    released.Release();

    audio.Update(0.25f); // begins playing; its timeline starts here
    // Frames 1 to 3 bring the played time to 0.25, 0.5 and 0.75 s, all short of the length of 1 s.
    for (int frame = 1; frame < 4; ++frame) {
        audio.Update(0.25f);
        EXPECT_EQ(kept.playbackState(), PlaybackState::Playing) << frame;
        EXPECT_TRUE(released.isValid()) << frame;
    }
    audio.Update(0.25f); // 1 s played
    EXPECT_EQ(kept.playbackState(), PlaybackState::Stopped);
    EXPECT_TRUE(kept.isValid());
    EXPECT_FALSE(released.isValid());
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Stopped, "event:/Short"), 2u);

    // Starting again restarts from the beginning.
    kept.Start();
    // One frame to begin and three to play give 0.75 s. Had the timeline kept its old position,
    // the event would have ended sooner.
    Advance(4);
    EXPECT_EQ(kept.playbackState(), PlaybackState::Playing);
    audio.Update(0.25f);
    EXPECT_EQ(kept.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Started, "event:/Short"), 3u);
}

TEST_F(AudioSystemTest, StartWhilePlayingRestartsTheTimeline)
{
    EventInstance instance = Started("event:/Short");
    Advance(3); // 0.5 s played
    instance.Start();
    EXPECT_EQ(instance.playbackState(), PlaybackState::Starting);
    // With the 0.5 s from before, three playing frames would reach 1.25 s and end the event; it
    // still plays, so the second Start set the time back to zero.
    Advance(4);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Playing); // 0.75 s of the new start
    audio.Update(0.25f);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Started, "event:/Short"), 2u);
    // The restart adds a second Started line but no Stopped line, so starts and stops in the
    // record need not pair up.
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Stopped, "event:/Short"), 1u);
}

TEST_F(AudioSystemTest, FadeOutLastsTheEventsFadeTime)
{
    EventInstance instance = Started("event:/Loop");
    Advance(1);
    instance.Stop(StopMode::AllowFadeOut);
    // 0.4 s leaves 0.1 s of the 0.5 s fade. The update after the second request supplies just
    // that, so a restarted fade would still be Stopping.
    audio.Update(0.4f);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopping);
    instance.Stop(StopMode::AllowFadeOut); // a second fade request does not restart the fade
    audio.Update(0.1f);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);

    // An immediate stop cuts a fade short.
    instance.Start();
    Advance(1);
    instance.Stop(StopMode::AllowFadeOut);
    instance.Stop(StopMode::Immediate);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);

    // An event authored without a fade stops at once.
    EventInstance noFade = Started("event:/NoFade");
    Advance(1);
    // With a fade time of zero the stop takes effect in the call itself and does not wait for the
    // next update.
    noFade.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(noFade.playbackState(), PlaybackState::Stopped);

    // A non-looping event that reaches its end while fading stops there.
    EventInstance shortOne = Started("event:/Short");
    Advance(4); // 0.75 s played
    shortOne.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(shortOne.playbackState(), PlaybackState::Stopping);
    audio.Update(0.25f);
    EXPECT_EQ(shortOne.playbackState(), PlaybackState::Stopped);
}

TEST_F(AudioSystemTest, PauseFreezesAnInstance)
{
    EventInstance instance = Started("event:/Short");
    // Paused before its first update, the instance stays in Starting: a pause holds back the
    // change to Playing as well as the timeline.
    instance.SetPaused(true);
    EXPECT_TRUE(instance.paused());
    Advance(10);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Starting);

    instance.SetPaused(false);
    // One frame begins playback and two play 0.5 s. The ten paused frames that follow would be 2.5
    // s, enough to end the event if they counted, and the last two frames then complete the
    // second.
    Advance(3);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Playing);
    instance.SetPaused(true);
    Advance(10);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Playing);
    instance.SetPaused(false);
    Advance(2);
    EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);
}

TEST_F(AudioSystemTest, ParametersByName)
{
    EventInstance instance = audio.CreateInstance("event:/Loop");
    // Starts at a value that differs from the default of 0.5, so the check proves that
    // GetParameter wrote to it.
    float value = -1.0f;
    ASSERT_EQ(instance.GetParameter("Pitch", value), AudioResult::Ok);
    EXPECT_FLOAT_EQ(value, 0.5f);

    struct Case
    {
        const char* name;
        float value;
        AudioResult result;
        float stored;
    };
    // The rows run in order on one instance, so they depend on each other: the NaN row expects -2
    // because the row before it clamped -5 to the minimum, and a rejected value leaves the stored
    // one alone. Out-of-range numbers are clamped and still return Ok.
    const Case cases[] = {
        {"Loop", 1.0f, AudioResult::Ok, 1.0f},
        {"Loop", 7.0f, AudioResult::Ok, 1.0f},    // clamped to max
        {"Pitch", -5.0f, AudioResult::Ok, -2.0f}, // clamped to min
        {"Pitch", std::numeric_limits<float>::quiet_NaN(), AudioResult::InvalidValue, -2.0f},
        {"loop", 0.0f, AudioResult::ParameterNotFound, 0.0f}, // names are exact
        {"State", 0.0f, AudioResult::ParameterNotFound, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instance.SetParameter(c.name, c.value), c.result) << c.name << " " << c.value;
        float stored = 0.0f;
        AudioResult read = instance.GetParameter(c.name, stored);
        // For an unknown name there is no stored value to compare, so the last column of those
        // rows is not used.
        if (c.result == AudioResult::ParameterNotFound) {
            EXPECT_EQ(read, AudioResult::ParameterNotFound);
        } else {
            EXPECT_EQ(read, AudioResult::Ok);
            EXPECT_FLOAT_EQ(stored, c.stored) << c.name << " " << c.value;
        }
    }

    // A fresh instance starts from the defaults again.
    EventInstance other = audio.CreateInstance("event:/Loop");
    // The first instance had "Loop" raised to 1, so reading 0 here shows that values belong to the
    // instance and not to the event description.
    ASSERT_EQ(other.GetParameter("Loop", value), AudioResult::Ok);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(AudioSystemTest, VolumeAndThreeDAttributes)
{
    EventInstance instance = audio.CreateInstance("event:/Loop");
    EXPECT_FLOAT_EQ(instance.volume(), 1.0f);
    EXPECT_EQ(instance.SetVolume(0.25f), AudioResult::Ok);
    // Unlike a parameter, a bad volume is refused and not clamped: both calls leave the 0.25 set
    // before them.
    EXPECT_EQ(instance.SetVolume(-1.0f), AudioResult::InvalidValue);
    EXPECT_EQ(instance.SetVolume(std::numeric_limits<float>::infinity()), AudioResult::InvalidValue);
    EXPECT_FLOAT_EQ(instance.volume(), 0.25f);

    Attributes3D attributes;
    attributes.position = Vector3(1.0f, 2.0f, 3.0f);
    attributes.velocity = Vector3(0.0f, 0.0f, 4.0f);
    EXPECT_EQ(instance.Set3DAttributes(attributes), AudioResult::Ok);
    instance.Start();
    EXPECT_FLOAT_EQ(instance.attributes3D().position.y, 2.0f);
    EXPECT_FLOAT_EQ(instance.attributes3D().velocity.z, 4.0f);
    // Start has just added its line, so the last entry is this one. It carries the position that
    // was set before the start.
    const AudioRecordEntry& started = audio.record().back();
    EXPECT_EQ(started.kind, AudioRecordKind::Started);
    EXPECT_TRUE(started.hasPosition);
    EXPECT_FLOAT_EQ(started.position.z, 3.0f);

    Attributes3D listener;
    listener.position = Vector3(5.0f, 0.0f, 0.0f);
    audio.SetListenerAttributes(listener);
    EXPECT_FLOAT_EQ(audio.listenerAttributes().position.x, 5.0f);
}

TEST_F(AudioSystemTest, OneShotsPlayToTheirEndAndFreeThemselves)
{
    EXPECT_TRUE(audio.PlayOneShot("event:/Short"));
    EXPECT_TRUE(audio.PlayOneShot("event:/Short", Vector3(0.0f, 1.0f, 0.0f)));
    ASSERT_EQ(audio.record().size(), 2u);
    EXPECT_EQ(audio.record()[0].kind, AudioRecordKind::OneShot);
    EXPECT_FALSE(audio.record()[0].hasPosition);
    EXPECT_TRUE(audio.record()[1].hasPosition);
    EXPECT_FLOAT_EQ(audio.record()[1].position.y, 1.0f);
    // One-shots are recorded under a kind of their own, so counting Started lines misses them.
    // Their ends are still recorded as Stopped.
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Started, "event:/Short"), 0u);
    // No update has run yet, so instances that are still Starting count as audible.
    EXPECT_EQ(audio.AudibleInstanceCount("event:/Short"), 2u);

    // One frame begins both sounds and four play their 1 s. No handle was kept, so the system must
    // free the instances itself.
    Advance(5);
    EXPECT_EQ(audio.AudibleInstanceCount("event:/Short"), 0u);
    EXPECT_EQ(audio.InstanceCount(), 0u);
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::Stopped, "event:/Short"), 2u);

    audio.ClearRecord();
    EXPECT_TRUE(audio.record().empty());
}

TEST_F(AudioSystemTest, TheRecordKeepsTheLatestLinesWithinItsLimitWithoutGrowing)
{
    // Read before anything is recorded, so that the later comparison covers the whole run.
    const std::size_t capacity = audio.record().capacity();
    // The one-shot lines alone pass the limit by half of RECORD_TRIM, and the stops add more, so
    // old lines have to be dropped.
    const std::size_t plays = AudioSystem::RECORD_LIMIT + AudioSystem::RECORD_TRIM / 2;
    for (std::size_t i = 0; i < plays; ++i) {
        // The play's number is stored as the height of its position, which lets the checks below
        // tell the lines apart and verify their order.
        ASSERT_TRUE(audio.PlayOneShot("event:/Short", Vector3(0.0f, static_cast<float>(i), 0.0f)));
        if (i % 64 == 63) Advance(5); // the one-shots end and free their instances
    }
    const std::vector<AudioRecordEntry>& record = audio.record();
    ASSERT_LE(record.size(), AudioSystem::RECORD_LIMIT);
    EXPECT_EQ(record.capacity(), capacity) << "the record never reallocates";
    // Oldest first, nothing lost between the first line kept and the latest.
    auto latest = std::find_if(record.rbegin(), record.rend(), [](const AudioRecordEntry& entry) {
        return entry.kind == AudioRecordKind::OneShot;
    });
    ASSERT_NE(latest, record.rend());
    EXPECT_FLOAT_EQ(latest->position.y, static_cast<float>(plays - 1));
    // Just neighbouring one-shot lines are compared. Stopped lines are skipped because the test
    // gives them no number to check.
    for (std::size_t i = 1; i < record.size(); ++i) {
        if (record[i].kind == AudioRecordKind::OneShot && record[i - 1].kind == AudioRecordKind::OneShot) {
            ASSERT_GT(record[i].position.y, record[i - 1].position.y) << "line " << i;
        }
    }
    // The two kinds add up to the full size, so no other kind of line is present and dropped lines
    // are no longer counted.
    EXPECT_EQ(audio.RecordCount(AudioRecordKind::OneShot, "event:/Short") +
                  audio.RecordCount(AudioRecordKind::Stopped, "event:/Short"),
              record.size());
}

TEST_F(AudioSystemTest, UnknownEventPathIsALoggedNoOp)
{
    // Has to exist before the calls whose warnings it collects.
    LogCapture log;
    EventInstance instance = audio.CreateInstance("event:/Sounds/Nowhere");
    EXPECT_FALSE(instance.isValid());
    EXPECT_EQ(instance.Start(), AudioResult::InvalidHandle);
    EXPECT_FALSE(audio.PlayOneShot("event:/Sounds/Nowhere", Vector3()));
    EXPECT_TRUE(audio.record().empty());
    EXPECT_EQ(audio.InstanceCount(), 0u);
    EXPECT_EQ(audio.FindEvent("event:/Sounds/Nowhere"), nullptr);
    std::vector<std::string> warnings = log.messages(LogType::Warning);
    // One warning comes from CreateInstance and one from PlayOneShot. Start on the invalid handle
    // and the plain FindEvent lookup add none.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Audio event not found: \"event:/Sounds/Nowhere\"");
}

TEST_F(AudioSystemTest, OperationsOnInvalidInstancesDoNothing)
{
    EventInstance stopped = Started("event:/Short");
    stopped.Release();
    // Release came first, so this stop also frees the instance and leaves the handle stale.
    stopped.Stop(StopMode::Immediate);

    EventInstance fromOldCatalogue = Started("event:/Loop");
    // Declared outside the block so that the handle outlives the system it came from. Using it
    // later must give InvalidHandle and not reach into the destroyed object.
    EventInstance fromGoneSystem;
    {
        AudioSystem other(AudioCatalogue::FromText(TEST_CATALOGUE));
        fromGoneSystem = other.CreateInstance("event:/Loop");
        ASSERT_TRUE(fromGoneSystem.isValid());
    }
    EventInstance survivor = Started("event:/Loop");
    // Replacing the catalogue drops the existing instances, even playing ones, so handles taken
    // before this line become invalid.
    audio.LoadCatalogue(AudioCatalogue::FromText(TEST_CATALOGUE));
    EventInstance fresh = audio.CreateInstance("event:/Loop"); // may reuse a slot of the old ones

    struct Case
    {
        const char* name;
        EventInstance instance;
    };
    const Case cases[] = {
        {"default", EventInstance()},
        {"released and stopped", stopped},
        {"from a replaced catalogue", fromOldCatalogue},
        {"from a destroyed system", fromGoneSystem},
        {"playing when the catalogue was replaced", survivor},
    };
    // Removes the lines left by the setup, so an empty record at the end shows that no call in the
    // loop recorded anything.
    audio.ClearRecord();
    for (const Case& c : cases) {
        // The table is const, so the calls go through a copy of the handle, which refers to the
        // same instance.
        EventInstance instance = c.instance;
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(instance.isValid());
        // A stale handle must differ from the live one even if both refer to the same slot;
        // otherwise the calls below could act on the new instance.
        EXPECT_NE(instance, fresh);
        EXPECT_EQ(instance.Start(), AudioResult::InvalidHandle);
        EXPECT_EQ(instance.Stop(StopMode::AllowFadeOut), AudioResult::InvalidHandle);
        EXPECT_EQ(instance.Stop(StopMode::Immediate), AudioResult::InvalidHandle);
        EXPECT_EQ(instance.Release(), AudioResult::InvalidHandle);
        EXPECT_EQ(instance.SetPaused(true), AudioResult::InvalidHandle);
        EXPECT_EQ(instance.SetParameter("Loop", 1.0f), AudioResult::InvalidHandle);
        float value = 3.0f;
        EXPECT_EQ(instance.GetParameter("Loop", value), AudioResult::InvalidHandle);
        // On failure GetParameter leaves the caller's variable as it was.
        EXPECT_FLOAT_EQ(value, 3.0f);
        EXPECT_EQ(instance.Set3DAttributes(Attributes3D(Vector3(1.0f, 1.0f, 1.0f))),
                  AudioResult::InvalidHandle);
        EXPECT_EQ(instance.SetVolume(0.5f), AudioResult::InvalidHandle);
        EXPECT_EQ(instance.playbackState(), PlaybackState::Stopped);
        EXPECT_FALSE(instance.paused());
        // An invalid handle reads as volume 0, whereas a new live instance reads as 1.
        EXPECT_FLOAT_EQ(instance.volume(), 0.0f);
        EXPECT_FLOAT_EQ(instance.attributes3D().position.x, 0.0f);
        EXPECT_TRUE(instance.path().empty());
        EXPECT_EQ(instance.description(), nullptr);
    }
    // Nothing reached the live instance or the record.
    EXPECT_TRUE(audio.record().empty());
    EXPECT_EQ(fresh.playbackState(), PlaybackState::Stopped);
    EXPECT_FALSE(fresh.paused());
    EXPECT_FLOAT_EQ(fresh.volume(), 1.0f);
    // The one instance left is the fresh one; those started under the old catalogue no longer
    // count.
    EXPECT_EQ(audio.InstanceCount(), 1u);
}

TEST_F(AudioSystemTest, BusesByPath)
{
    LogCapture log;
    Bus master = audio.GetBus("Bus:/Volume");
    ASSERT_TRUE(master.isValid());
    EXPECT_EQ(master.path(), "Bus:/Volume");
    EXPECT_FLOAT_EQ(master.volume(), 1.0f);
    EXPECT_EQ(master.SetVolume(0.3f), AudioResult::Ok);
    EXPECT_EQ(master.SetVolume(-0.1f), AudioResult::InvalidValue);
    // A second handle from the same path sees 0.3, so the volume is kept by the bus and not by the
    // handle. The refused -0.1 did not change it.
    EXPECT_FLOAT_EQ(audio.GetBus("Bus:/Volume").volume(), 0.3f);
    EXPECT_TRUE(audio.GetBus("Bus:/").isValid());

    // Differs from the declared "Bus:/Volume/Sfx" in case alone, and bus paths are matched
    // exactly.
    Bus unknown = audio.GetBus("Bus:/Volume/SFX");
    EXPECT_FALSE(unknown.isValid());
    EXPECT_EQ(unknown.SetVolume(1.0f), AudioResult::InvalidHandle);
    EXPECT_EQ(unknown.SetPaused(true), AudioResult::InvalidHandle);
    EXPECT_EQ(unknown.StopAllEvents(StopMode::Immediate), AudioResult::InvalidHandle);
    EXPECT_FLOAT_EQ(unknown.volume(), 0.0f);
    EXPECT_FALSE(unknown.paused());
    EXPECT_TRUE(unknown.path().empty());
    // The failed lookup logs one warning; the calls made on the invalid handle return an error and
    // log nothing more.
    EXPECT_EQ(log.messages(LogType::Warning),
              std::vector<std::string>{"Audio bus not found: \"Bus:/Volume/SFX\""});

    audio.LoadCatalogue(AudioCatalogue::FromText(TEST_CATALOGUE));
    // Loading a catalogue rebuilds the buses: old handles go invalid even though the path still
    // exists, and the volume is back at 1, so both have to be fetched and set again.
    EXPECT_FALSE(master.isValid());
    EXPECT_FLOAT_EQ(audio.GetBus("Bus:/Volume").volume(), 1.0f);
}

TEST_F(AudioSystemTest, PausedBusFreezesTheEventsBelowIt)
{
    EventInstance effect = Started("event:/Short");
    EventInstance music = Started("event:/Music");
    Bus sfx = audio.GetBus("Bus:/Volume/Sfx");
    Bus volume = audio.GetBus("Bus:/Volume");

    sfx.SetPaused(true);
    EXPECT_TRUE(sfx.paused());
    // The effect is held in Starting while the music, on the sibling bus, goes on to Playing.
    Advance(10);
    EXPECT_EQ(effect.playbackState(), PlaybackState::Starting);
    EXPECT_EQ(music.playbackState(), PlaybackState::Playing);
    EXPECT_FALSE(effect.paused()); // the instance's own flag is untouched

    sfx.SetPaused(false);
    volume.SetPaused(true); // a parent's pause reaches every bus below it
    Advance(10);
    EXPECT_EQ(effect.playbackState(), PlaybackState::Starting);
    volume.SetPaused(false);
    // No time was counted during either pause, so the effect needs the full five frames: one to
    // begin and four to play its 1 s.
    Advance(5);
    EXPECT_EQ(effect.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(music.playbackState(), PlaybackState::Playing);
}

TEST_F(AudioSystemTest, BusStopsAllItsEvents)
{
    EventInstance held = Started("event:/Loop");
    EventInstance released = Started("event:/Loop");
    released.Release();
    EventInstance music = Started("event:/Music");
    // Takes all three instances to Playing before the bus is told to stop them.
    Advance(1);

    // With fade: everything under the bus fades, the music bus is untouched.
    EXPECT_EQ(audio.GetBus("Bus:/Volume/Sfx").StopAllEvents(StopMode::AllowFadeOut), AudioResult::Ok);
    EXPECT_EQ(held.playbackState(), PlaybackState::Stopping);
    EXPECT_EQ(released.playbackState(), PlaybackState::Stopping);
    EXPECT_EQ(music.playbackState(), PlaybackState::Playing);
    // Two frames use up the 0.5 s fade. Both loops stop, but just the released one is freed, which
    // is why the other can be started again below.
    Advance(2);
    EXPECT_EQ(held.playbackState(), PlaybackState::Stopped);
    EXPECT_FALSE(released.isValid());

    // At once, from the parent bus: the music stops too.
    held.Start();
    EventInstance oneShot = Started("event:/Short");
    oneShot.Release();
    // No update has run since the two starts, so the stop also reaches instances that are still
    // Starting, and it goes down through both child buses.
    EXPECT_EQ(audio.GetBus("Bus:/Volume").StopAllEvents(StopMode::Immediate), AudioResult::Ok);
    EXPECT_EQ(held.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(music.playbackState(), PlaybackState::Stopped);
    EXPECT_FALSE(oneShot.isValid());
    EXPECT_EQ(audio.AudibleInstanceCount("event:/Music"), 0u);
}

TEST_F(AudioSystemTest, BanksLoadOnTheNextUpdate)
{
    std::vector<std::string> completions;
    // The completions hold references to the local vector, so they must run before the test
    // returns; the updates below see to that.
    audio.LoadBank("Master", [&] { completions.push_back("Master"); });
    audio.LoadBank("Master", [&] { completions.push_back("Master again"); });
    EXPECT_FALSE(audio.IsBankLoaded("Master"));
    EXPECT_TRUE(audio.AnyBankLoading());
    EXPECT_TRUE(completions.empty());

    audio.Update(0.0f);
    EXPECT_TRUE(audio.IsBankLoaded("Master"));
    EXPECT_FALSE(audio.IsBankLoaded("Sfx"));
    EXPECT_FALSE(audio.AnyBankLoading());
    // Two requests for one bank each get their completion, in the order they were made.
    EXPECT_EQ(completions, (std::vector<std::string>{"Master", "Master again"}));

    // A completion that asks for another bank: that one completes on the following update.
    audio.LoadBank("Master", [&] { audio.LoadBank("Sfx", [&] { completions.push_back("Sfx"); }); });
    audio.Update(0.0f);
    // The first update ran the outer completion, which queued Sfx. A load queued while completions
    // run is left for the next update.
    EXPECT_FALSE(audio.IsBankLoaded("Sfx"));
    audio.Update(0.0f);
    EXPECT_TRUE(audio.IsBankLoaded("Sfx"));
    EXPECT_EQ(completions.back(), "Sfx");
}

TEST_F(AudioSystemTest, WaitForAllLoadsCompletesEveryPendingLoad)
{
    LogCapture log;
    int completed = 0;
    audio.LoadBank("Master", [&] { throw InvalidOperationException("completion failed"); });
    audio.LoadBank("Sfx", [&] { ++completed; });
    // Finishes the pending loads in this call, with no Update from the test.
    audio.WaitForAllLoads();
    EXPECT_TRUE(audio.IsBankLoaded("Master"));
    EXPECT_TRUE(audio.IsBankLoaded("Sfx"));
    EXPECT_EQ(completed, 1); // a throwing completion is logged and the others still run
    std::vector<std::string> exceptions = log.messages(LogType::Exception);
    // One entry is logged for the one throwing completion, and it holds both the exception's text
    // and the quoted bank name. The bank itself still counts as loaded.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("completion failed"), std::string::npos);
    EXPECT_NE(exceptions[0].find("\"Master\""), std::string::npos);
}

TEST_F(AudioSystemTest, UnknownBankFailsWithABankLoadError)
{
    bool called = false;
    try {
        // The name is checked in the call, so the error reaches the caller directly and nothing is
        // queued. Waiting for loads afterwards therefore never runs the completion.
        audio.LoadBank("Voices", [&] { called = true; });
        FAIL() << "no error";
    } catch (const BankLoadException& error) {
        EXPECT_EQ(std::string(error.what()), "The sound bank \"Voices\" is not in the audio catalogue");
    }
    EXPECT_FALSE(audio.AnyBankLoading());
    audio.WaitForAllLoads();
    EXPECT_FALSE(called);
    EXPECT_FALSE(audio.IsBankLoaded("Voices"));
}

TEST_F(AudioSystemTest, UpdateRejectsABadDelta)
{
    EventInstance instance = Started("event:/Short");
    for (float delta :
         {-0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(audio.Update(delta), ArgumentException) << delta;
    // An accepted update would have moved the instance to Playing, so Starting shows that the bad
    // deltas were refused before any state changed.
    EXPECT_EQ(instance.playbackState(), PlaybackState::Starting);
}

TEST_F(AudioSystemTest, SlotsAreReusedWithoutReviving)
{
    EventInstance first = audio.CreateInstance("event:/Short");
    // The instance never started, so it is freed here and its slot can be taken by the next one.
    first.Release();
    EventInstance second = audio.CreateInstance("event:/Loop");
    EXPECT_FALSE(first.isValid());
    EXPECT_TRUE(second.isValid());
    EXPECT_NE(first, second);
    // The old handle is refused and the second instance stays Stopped, so a start through a stale
    // handle does not reach a newer instance.
    EXPECT_EQ(first.Start(), AudioResult::InvalidHandle);
    EXPECT_EQ(second.playbackState(), PlaybackState::Stopped);
}

} // namespace
} // namespace engine
