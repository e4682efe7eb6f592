/*
 * Drives the audio and music managers through their public calls and checks what reaches the audio
 * system: the record of starts and stops, the state of individual instances, bus settings and the
 * log. A typical test makes a call, takes the started instance from the record, then steps the
 * harness so that the sound moves from starting to playing and on to its fade or end. Instances
 * are checked both through handles and through counts, because a sound that nobody holds any more
 * could otherwise play on unnoticed. The last test leaves the small test catalogue aside and
 * checks the shipped one for the paths that the managers build or use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/core/LogCapture.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PreferencesSystem.h"
#include "game/core/FAudioClip.h"

namespace {

using audiotest::AudioTest;
using audiotest::CEMENTERY;
using audiotest::CITY;
using audiotest::SUBWAY;
using engine::AudioRecordKind;
using engine::PlaybackState;

// One call and the event path it must produce. The type may be null as well as empty, and both
// must drop the segment together with its slash.
struct PathCase
{
    const char* folder;
    const char* type;
    const char* sound;
    const char* path;
};

TEST_F(AudioTest, SoundPathsLeaveOutAnEmptyType)
{
    const PathCase cases[] = {
        {"UI", "", "Button Buy", "event:/Sounds/UI/Button Buy"},
        {"Weapons", nullptr, "Ammo Missing", "event:/Sounds/Weapons/Ammo Missing"},
        {"Enemies", "Zombie Police", "Death Shield", "event:/Sounds/Enemies/Zombie Police/Death Shield"},
        {"Enemies/Civil Soldier", "", "Hit", "event:/Sounds/Enemies/Civil Soldier/Hit"},
    };
    engine::GameObject* source = engine::GameObject::Create("Source");
    source->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        // Building a string_view from a null pointer is undefined, so a null type becomes a
        // default view. {"Weapons", nullptr, "Ammo Missing"} must then give
        // "event:/Sounds/Weapons/Ammo Missing", with no doubled slash.
        std::string_view type = c.type != nullptr ? std::string_view(c.type) : std::string_view();
        // Emptied for each case, so that entries 0, 1 and 2 are the three calls below in order.
        audio().ClearRecord();
        manager->Play(c.folder, type, c.sound);
        manager->Play(c.folder, type, c.sound, source->transform());
        // A null transform is accepted and must give the same result as the call without one: a
        // sound with no position.
        manager->Play(c.folder, type, c.sound, nullptr);
        // Fatal on a mismatch, because the indexed reads below would run past the end of a shorter
        // record.
        ASSERT_EQ(audio().record().size(), 3u);
        for (const engine::AudioRecordEntry& entry : audio().record()) {
            EXPECT_EQ(entry.kind, AudioRecordKind::OneShot);
            EXPECT_EQ(entry.path(), c.path);
        }
        EXPECT_FALSE(audio().record()[0].hasPosition);
        EXPECT_TRUE(audio().record()[1].hasPosition);
        EXPECT_EQ(audio().record()[1].position, engine::Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_FALSE(audio().record()[2].hasPosition);
    }
}

TEST_F(AudioTest, PlayByPathIsAReleasedInstanceAtTheTransformAndAnEmptyPathPlaysNothing)
{
    engine::GameObject* source = engine::GameObject::Create("Source");
    source->transform()->SetPosition({4.0f, 0.0f, -2.0f});

    // With two arguments the first is a complete event path. An empty one must return before
    // anything is recorded, even with a usable transform.
    manager->Play("", source->transform());
    EXPECT_TRUE(audio().record().empty());

    manager->Play("event:/Sounds/UI/Button Generic", source->transform());
    manager->Play("event:/Sounds/UI/Button Generic", nullptr);
    std::vector<engine::AudioRecordEntry> starts = Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[0].hasPosition);
    EXPECT_EQ(starts[0].position, engine::Vector3(4.0f, 0.0f, -2.0f));
    EXPECT_FALSE(starts[1].hasPosition);

    // Released: both free themselves at their end.
    h.Steps(7);
    // The catalogue gives this sound a length of 0.1, which seven steps outlast. The total count
    // also shows that the manager keeps no instance of its own alive.
    EXPECT_EQ(Audible("event:/Sounds/UI/Button Generic"), 0u);
    EXPECT_EQ(audio().InstanceCount(), 0u);
}

TEST_F(AudioTest, UnknownPathsAreLoggedByTheMiddlewareAndChangeNothing)
{
    manager->Play("UI", "", "No Such Sound");
    manager->Play("event:/Sounds/Nothing", nullptr);
    manager->Shoot("99-Nothing", false);
    manager->ShootSingleStop();
    manager->SetAmbience("Moon");
    manager->SetAmbienceParameter(1);
    manager->StopAmbience();
    EXPECT_EQ(audio().InstanceCount(), 0u);
    EXPECT_TRUE(audio().record().empty());
    // Of the seven calls, the four that name an unknown path warn once each. The other three find
    // no valid instance to act on and stay silent.
    EXPECT_EQ(h.log().Count(engine::LogType::Warning), 4u);
}

// The four paths expected for one gun with or without a silencer. The silenced variant is a suffix
// on the event name, so ShootLoop becomes ShootLoopSilenced.
struct ShotCase
{
    bool silenced;
    const char* single;
    const char* start;
    const char* loop;
    const char* tail;
};

const ShotCase SHOT_CASES[] = {
    {false, "event:/Sounds/Weapons/7-M4/ShootSingle", "event:/Sounds/Weapons/7-M4/ShootStart",
     "event:/Sounds/Weapons/7-M4/ShootLoop", "event:/Sounds/Weapons/7-M4/ShootTail"},
    {true, "event:/Sounds/Weapons/7-M4/ShootSingleSilenced", "event:/Sounds/Weapons/7-M4/ShootStartSilenced",
     "event:/Sounds/Weapons/7-M4/ShootLoopSilenced", "event:/Sounds/Weapons/7-M4/ShootTailSilenced"},
};

// Covers the rule that ShootSingleStop acts on a shot that is playing and ignores one that is
// still starting, so a shot fired and stopped within one step is still heard.
TEST_F(AudioTest, ASingleShotIsCutOnlyOnceItPlays)
{
    for (const ShotCase& c : SHOT_CASES) {
        SCOPED_TRACE(c.single);
        manager->Shoot("7-M4", c.silenced);
        engine::EventInstance shot = LastStarted(c.single);
        ASSERT_TRUE(shot.isValid());
        // A single shot carries no position at all, unlike the start and tail of automatic fire,
        // which are placed at the origin.
        EXPECT_FALSE(Starts().back().hasPosition);

        // Still starting: left alone.
        manager->ShootSingleStop();
        EXPECT_EQ(shot.playbackState(), PlaybackState::Starting);
        // One step is what takes an instance from Starting to Playing; without it the second stop
        // would be ignored like the first.
        h.Step();
        ASSERT_EQ(shot.playbackState(), PlaybackState::Playing);
        manager->ShootSingleStop();
        EXPECT_EQ(shot.playbackState(), PlaybackState::Stopping);
        // The stop lets the 0.1 fade from the catalogue run, so the handle stays valid until these
        // steps have finished it.
        h.Steps(6);
        EXPECT_FALSE(shot.isValid());
    }
}

TEST_F(AudioTest, AnAutomaticGunLoopEndsWithItsTailAtTheOrigin)
{
    for (const ShotCase& c : SHOT_CASES) {
        SCOPED_TRACE(c.loop);
        // The second case would otherwise find the first case's entries at indices 0 to 2.
        audio().ClearRecord();
        manager->AutoGunStart("7-M4", c.silenced);
        manager->AutoGunLoop("7-M4", true, c.silenced);
        engine::EventInstance loop = LastStarted(c.loop);
        ASSERT_TRUE(loop.isValid());
        h.Steps(3);
        EXPECT_EQ(loop.playbackState(), PlaybackState::Playing);

        manager->AutoGunLoop("7-M4", false, c.silenced);
        // Ending the loop starts a fade and does not cut it, and the tail is played in the same
        // call, so both sound together for a moment.
        EXPECT_EQ(loop.playbackState(), PlaybackState::Stopping);
        std::vector<engine::AudioRecordEntry> starts = Starts();
        // The order is start, loop, tail. Entry 1 is the loop, already looked up by its path
        // above.
        ASSERT_EQ(starts.size(), 3u);
        EXPECT_EQ(starts[0].path(), c.start);
        EXPECT_EQ(starts[0].kind, AudioRecordKind::OneShot);
        EXPECT_TRUE(starts[0].hasPosition);
        // Checked along with hasPosition, since a zero vector alone could also be the default
        // value of an entry without a position.
        EXPECT_EQ(starts[0].position, engine::Vector3::zero());
        EXPECT_EQ(starts[2].path(), c.tail);
        EXPECT_EQ(starts[2].kind, AudioRecordKind::OneShot);
        EXPECT_TRUE(starts[2].hasPosition);
        EXPECT_EQ(starts[2].position, engine::Vector3::zero());

        // The loop was released: it goes at the end of its fade, the tail at its end.
        h.Steps(30);
        EXPECT_FALSE(loop.isValid());
        EXPECT_EQ(audio().InstanceCount(), 0u);

        // The tail was played for that loop only.
        manager->AutoGunLoop("7-M4", false, c.silenced);
        // The record has not been cleared since the case began, so a count of 1 is the earlier
        // tail and the repeated end of fire added none.
        EXPECT_EQ(Count(AudioRecordKind::OneShot, c.tail), 1u);
    }
}

TEST_F(AudioTest, EndingFireWithoutALoopPlaysNoTail)
{
    // The tail depends on a loop having been started, not on the call that ends fire, so the
    // record stays empty here.
    manager->AutoGunLoop("7-M4", false, false);
    EXPECT_TRUE(audio().record().empty());
}

TEST_F(AudioTest, ASecondLoopStartCutsTheFirstAtOnce)
{
    manager->AutoGunLoop("7-M4", true, false);
    engine::EventInstance first = LastStarted("event:/Sounds/Weapons/7-M4/ShootLoop");
    h.Step();
    manager->AutoGunLoop("7-M4", true, false);
    engine::EventInstance second = LastStarted("event:/Sounds/Weapons/7-M4/ShootLoop");
    // The handle is already invalid with no step in between, so the first loop was cut without its
    // 0.1 fade.
    EXPECT_FALSE(first.isValid());
    EXPECT_NE(first, second);
    // A first loop left running would repeat without end, as the manager's later calls act on the
    // second one.
    EXPECT_EQ(Audible("event:/Sounds/Weapons/7-M4/ShootLoop"), 1u);

    manager->AutoGunPause(true);
    // Pausing must reach the loop that is held now, which is the second.
    EXPECT_TRUE(second.paused());
    manager->AutoGunPause(false);
    EXPECT_FALSE(second.paused());

    // AutoGunStop fades the loop out but leaves the tail pending for the end of fire.
    manager->AutoGunStop();
    EXPECT_EQ(second.playbackState(), PlaybackState::Stopping);
    manager->AutoGunLoop("7-M4", false, false);
    EXPECT_EQ(Count(AudioRecordKind::OneShot, "event:/Sounds/Weapons/7-M4/ShootTail"), 1u);
}

TEST_F(AudioTest, TheChainsawLoopFollowsItsParameterAndStopsAtOnce)
{
    constexpr std::string_view SAW = "event:/Sounds/Weapons/3-Chainsaw/Shoot";
    manager->LoopWeaponStart("3-Chainsaw");
    engine::EventInstance saw = LastStarted(SAW);
    ASSERT_TRUE(saw.isValid());
    // Starts outside the parameter's range of 0 to 1, so a read that wrote nothing could not pass
    // for a real value.
    float loop = -1.0f;
    // The parameter defaults to 0, so beginning with 1 proves that the first change arrives; 0 and
    // 1 again prove it can move both ways.
    const int values[] = {1, 0, 1};
    for (int value : values) {
        manager->LoopWeaponChange(value);
        ASSERT_EQ(saw.GetParameter("Loop", loop), engine::AudioResult::Ok);
        EXPECT_EQ(loop, static_cast<float>(value));
    }
    manager->LoopWeaponPause(true);
    EXPECT_TRUE(saw.paused());
    manager->LoopWeaponPause(false);
    h.Steps(2);
    EXPECT_EQ(saw.playbackState(), PlaybackState::Playing);

    manager->LoopWeaponStop();
    // No step runs between the stop and this check: the chainsaw is cut at once, where the
    // automatic gun loop fades.
    EXPECT_FALSE(saw.isValid());
    EXPECT_EQ(Audible(SAW), 0u);
    // Operations on the released loop do nothing.
    manager->LoopWeaponChange(1);
    manager->LoopWeaponPause(true);
    manager->LoopWeaponStop();
    EXPECT_EQ(audio().InstanceCount(), 0u);
}

TEST_F(AudioTest, AWeaponInstancePlaysToItsEndUnlessCut)
{
    constexpr std::string_view RELOAD = "event:/Sounds/Weapons/7-M4/Reload";
    // Builds its path from folder, type and sound as Play does, but keeps the instance so that
    // StopWeaponInstance can cut it.
    manager->PlayWeaponInstance("Weapons", "7-M4", "Reload");
    engine::EventInstance first = LastStarted(RELOAD);
    ASSERT_TRUE(first.isValid());
    manager->StopWeaponInstance();
    EXPECT_FALSE(first.isValid());

    manager->PlayWeaponInstance("Weapons", "7-M4", "Reload");
    h.Steps(8);
    EXPECT_EQ(Audible(RELOAD), 0u);
    manager->StopWeaponInstance();
    // One Stopped entry is the cut of the first reload, the other the natural end of the second. A
    // total of 2 therefore shows that the last StopWeaponInstance added nothing.
    EXPECT_EQ(Count(AudioRecordKind::Stopped, RELOAD), 2u);
}

TEST_F(AudioTest, AZombieVoiceReplacesTheHeldOneAndCanBeCutUntilItEnds)
{
    constexpr std::string_view SHIELD = "event:/Sounds/Enemies/Zombie Police/Death Shield";
    Vexmoor::FAudioClip clip;
    clip.folder = "Enemies";
    clip.type = "Zombie Police";
    clip.sound = "Death Shield";
    // The caller holds this handle, not the manager. ZombieVoicePlay stops whatever it refers to
    // and puts the new instance in its place.
    engine::EventInstance voice;

    manager->ZombieVoiceStop(voice); // nothing held: nothing happens
    manager->ZombieVoicePlay(voice, &clip);
    // Copied because the next play overwrites voice, and the old instance must still be checked
    // after that.
    const engine::EventInstance first = voice;
    EXPECT_TRUE(first.isValid());
    EXPECT_EQ(Audible(SHIELD), 1u);
    manager->ZombieVoicePlay(voice, &clip);
    EXPECT_FALSE(first.isValid()) << "the held voice was cut at once";
    EXPECT_EQ(Audible(SHIELD), 1u);
    manager->ZombieVoiceStop(voice);
    EXPECT_FALSE(voice.isValid());
    EXPECT_EQ(Audible(SHIELD), 0u);
    // Two stops so far: the replacement by the second play and the explicit ZombieVoiceStop.
    EXPECT_EQ(Count(AudioRecordKind::Stopped, SHIELD), 2u);

    // Played to its end, the voice frees itself; stopping it then does nothing.
    manager->ZombieVoicePlay(voice, &clip);
    h.Steps(40);
    EXPECT_FALSE(voice.isValid());
    // Taken after the voice has ended by itself, since a natural end writes a Stopped entry too.
    // The comparison below then isolates the explicit stop.
    const std::size_t stops = Count(AudioRecordKind::Stopped, SHIELD);
    manager->ZombieVoiceStop(voice);
    EXPECT_EQ(Count(AudioRecordKind::Stopped, SHIELD), stops);

    // No clip: the held voice stops and nothing starts.
    manager->ZombieVoicePlay(voice, &clip);
    manager->ZombieVoicePlay(voice, nullptr);
    EXPECT_EQ(Audible(SHIELD), 0u);
    EXPECT_FALSE(voice.isValid());
}

TEST_F(AudioTest, AGenericLoopIsHeldOncePerPath)
{
    constexpr std::string_view RISER = "event:/Sounds/UI/Counter Riser";
    constexpr std::string_view TYPING = "event:/Sounds/UI/Typing Sound";
    manager->GenericLoopSoundSet(RISER);
    // The table already holds this path, so the call logs a message and leaves the running
    // instance as it is.
    manager->GenericLoopSoundSet(RISER);
    EXPECT_EQ(Audible(RISER), 1u);
    EXPECT_EQ(
        h.log().messages(engine::LogType::Log),
        std::vector<std::string>{"The sound instance event:/Sounds/UI/Counter Riser is already instanced"});

    manager->GenericLoopSoundStop(RISER);
    // Generic loops fade when stopped, so the instance still exists here and is gone after the six
    // steps below.
    EXPECT_EQ(LastStarted(RISER).playbackState(), PlaybackState::Stopping);
    h.Steps(6);
    EXPECT_EQ(audio().InstanceCount(), 0u);
    // Unknown to the table: nothing.
    manager->GenericLoopSoundStop(RISER);

    // Once forgotten, the path can be set again; StopAllGenericLoopSounds empties the table.
    manager->GenericLoopSoundSet(RISER);
    manager->GenericLoopSoundSet(TYPING);
    // The two starts are the very first set and the one after the stop; the refused duplicate
    // started nothing.
    EXPECT_EQ(Count(AudioRecordKind::Started, RISER), 2u);
    manager->StopAllGenericLoopSounds();
    h.Steps(6);
    EXPECT_EQ(audio().InstanceCount(), 0u);
    manager->GenericLoopSoundSet(TYPING);
    EXPECT_EQ(Audible(TYPING), 1u);
    // Still only the message from the duplicate at the top, so neither the stopped path nor the
    // emptied table was taken as already instanced.
    EXPECT_EQ(h.log().Count(engine::LogType::Log), 1u);
}

TEST_F(AudioTest, PlayerDamageSounds)
{
    constexpr std::string_view IMPACT = "event:/Sounds/Player/Damage Impact";
    constexpr std::string_view PLAYER = "event:/Sounds/Player/Damage Player";
    // The expected starts in order, each with its kind: Started is an instance the manager can
    // still cut, OneShot is left to play out.
    struct DamageCase
    {
        bool shield;
        std::vector<std::pair<AudioRecordKind, std::string_view>> starts;
    };
    // Without a shield the impact is a held instance followed by the player's own sound. With a
    // shield there is only the impact, as a one-shot that a later call cannot cut.
    const DamageCase cases[] = {
        {false, {{AudioRecordKind::Started, IMPACT}, {AudioRecordKind::OneShot, PLAYER}}},
        {true, {{AudioRecordKind::OneShot, IMPACT}}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.shield ? "with shield" : "without shield");
        audio().ClearRecord();
        manager->PlayDamage(true, c.shield);
        std::vector<engine::AudioRecordEntry> starts = Starts();
        ASSERT_EQ(starts.size(), c.starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(starts[i].kind, c.starts[i].first);
            EXPECT_EQ(starts[i].path(), c.starts[i].second);
            EXPECT_TRUE(starts[i].hasPosition);
            EXPECT_EQ(starts[i].position, engine::Vector3::zero());
        }
        // Both sounds last 0.3, which 20 steps outlast. The zero count also shows that the held
        // impact was released and not kept for reuse.
        h.Steps(20);
        EXPECT_EQ(audio().InstanceCount(), 0u);
    }

    // An untriggered call cuts the held impact, and only it.
    manager->PlayDamage(true, false);
    // The first argument is the trigger. When false it starts nothing and only stops the held
    // impact; the player's one-shot goes on.
    manager->PlayDamage(false, false);
    EXPECT_EQ(Audible(IMPACT), 0u);
    EXPECT_EQ(Audible(PLAYER), 1u);
}

TEST_F(AudioTest, ANewAmbienceReplacesTheHeldOneInAnyState)
{
    // The first ambience is still starting when the second is set: it must not play on.
    manager->SetAmbience("City");
    engine::EventInstance city = LastStarted(CITY);
    // Confirms the situation under test: no step has run, so a replacement that acted only on
    // playing instances would leave City behind.
    ASSERT_EQ(city.playbackState(), PlaybackState::Starting);
    manager->SetAmbience("Subway");
    EXPECT_FALSE(city.isValid());
    EXPECT_EQ(Audible(CITY), 0u);
    EXPECT_EQ(Audible(SUBWAY), 1u);

    // A playing ambience goes at once, without its fade.
    h.Step();
    manager->SetAmbience("Cementery");
    // The catalogue gives Subway a fade of 1, and no step has run since the call, so the
    // replacement must skip the fade.
    EXPECT_EQ(Audible(SUBWAY), 0u);
    EXPECT_EQ(Audible(CEMENTERY), 1u);

    // Paused by its bus: still replaced.
    manager->PauseSfx(true);
    h.Step();
    manager->SetAmbience("City");
    manager->PauseSfx(false);
    EXPECT_EQ(Audible(CEMENTERY), 0u);

    manager->SetAmbienceParameter(1);
    float state = -1.0f;
    // City was started twice in this test and LastStarted returns the later one, which is the
    // ambience held now.
    ASSERT_EQ(LastStarted(CITY).GetParameter("State", state), engine::AudioResult::Ok);
    EXPECT_EQ(state, 1.0f);

    manager->StopAmbience();
    EXPECT_EQ(audio().InstanceCount(), 0u);
    // Nothing held any more: these do nothing.
    manager->StopAmbience();
    manager->SetAmbienceParameter(0);
    EXPECT_EQ(h.log().Count(engine::LogType::Warning), 0u);
}

TEST_F(AudioTest, TheMasterVolumeComesFromThePreferenceAndIsClamped)
{
    engine::Bus master = audio().GetBus("Bus:/Volume");
    // This test has stored no volume yet, so Initialize must fall back to full volume.
    manager->Initialize();
    EXPECT_EQ(master.volume(), 1.0f);

    struct VolumeCase
    {
        float given;
        float expected;
    };
    // Values inside 0 to 1 pass unchanged, both ends included; 1.5 comes down to 1 and -0.5 goes
    // up to 0.
    const VolumeCase cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.given);
        // Each value is tried on two routes: read from the preference by Initialize, then passed
        // straight to SetVolume.
        engine::Preferences::SetFloat("audio-volume", c.given);
        manager->Initialize();
        EXPECT_EQ(master.volume(), c.expected);
        manager->SetVolume(c.given);
        EXPECT_EQ(master.volume(), c.expected);
    }
    // A volume that is not a number is refused with a warning.
    manager->SetVolume(0.5f);
    manager->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(master.volume(), 0.5f);
    EXPECT_EQ(h.log().Count(engine::LogType::Warning), 1u);
    // The sound effects sit under the master bus; the managers never touch their own volume.
    EXPECT_EQ(audio().GetBus("Bus:/Volume/Sfx").volume(), 1.0f);
}

TEST_F(AudioTest, TheEffectsBusPausesAndStopsEffectsButNotTheMusic)
{
    // The theme is routed to the music bus, the riser and the ambience to the effects bus, so the
    // bus calls below must separate them.
    music->Play();
    manager->GenericLoopSoundSet("event:/Sounds/UI/Counter Riser");
    manager->SetAmbience("City");
    h.Step();
    engine::EventInstance theme = LastStarted("event:/Music/Main Theme");
    engine::EventInstance riser = LastStarted("event:/Sounds/UI/Counter Riser");

    manager->PauseSfx(true);
    EXPECT_TRUE(audio().GetBus("Bus:/Volume/Sfx").paused());
    // A sound started while the bus is paused waits with it.
    manager->Play("UI", "", "Button Generic");
    h.Steps(10);
    // Ten steps would be more than enough for this sound of length 0.1, so its presence shows that
    // its time stood still while the bus was paused.
    EXPECT_EQ(Audible("event:/Sounds/UI/Button Generic"), 1u);
    manager->PauseSfx(false);
    h.Steps(10);
    EXPECT_EQ(Audible("event:/Sounds/UI/Button Generic"), 0u);

    manager->StopSfx();
    // Already Stopped with no step since the call, so stopping the bus does not wait for the
    // riser's fade.
    EXPECT_EQ(riser.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(Audible(CITY), 0u);
    EXPECT_EQ(theme.playbackState(), PlaybackState::Playing);
}

TEST_F(AudioTest, TheThemeIsMadeOnceAndStartedUnlessItPlays)
{
    constexpr std::string_view THEME = "event:/Music/Main Theme";
    music->Initialize();
    // Initialize may create the instance but must not start it, and creation alone leaves no
    // record entry.
    EXPECT_TRUE(audio().record().empty());

    music->Play();
    music->Play(); // still starting
    h.Step();
    music->Play(); // playing
    EXPECT_EQ(Count(AudioRecordKind::Started, THEME), 1u);

    music->Stop();
    EXPECT_EQ(Audible(THEME), 0u);
    music->Play();
    EXPECT_EQ(Count(AudioRecordKind::Started, THEME), 2u);
    // After two starts there is still a single instance: Play restarts the one it has instead of
    // making another.
    EXPECT_EQ(audio().InstanceCount(), 1u);

    // Muted: no start, whatever the state.
    music->Stop();
    // The mute preference is read on each Play, so changing it takes effect without another
    // Initialize.
    engine::Preferences::SetInt("mute-music", 1);
    music->Play();
    EXPECT_EQ(Audible(THEME), 0u);
    engine::Preferences::SetInt("mute-music", 0);
    music->Play();
    EXPECT_EQ(Audible(THEME), 1u);
}

TEST_F(AudioTest, TheShippedCatalogueHoldsTheFixedPathsOfTheFacade)
{
    const char* root = std::getenv("VEX_SOURCE_DIR");
    // VEX_SOURCE_DIR must name the source root. The assertion is fatal because a path must not be
    // built from a null pointer.
    ASSERT_NE(root, nullptr);
    engine::AudioCatalogue shipped =
        engine::AudioCatalogue::FromFile(std::filesystem::path(root) / "content/audio/events.catalogue.json");
    // FindBus gives an index, so a bus that exists may well be 0 and only a negative result means
    // it is absent.
    const char* buses[] = {"Bus:/Volume", "Bus:/Volume/Sfx"};
    for (const char* bus : buses)
        EXPECT_GE(shipped.FindBus(bus), 0) << bus;
    const char* events[] = {
        "event:/Music/Main Theme",
        "event:/Sounds/UI/Button Generic",
        "event:/Sounds/UI/Button Volume",
        "event:/Sounds/UI/Button Buy",
        "event:/Sounds/UI/Counter Rewards",
        "event:/Sounds/UI/Counter Riser",
        "event:/Sounds/UI/Typing Sound",
        "event:/Sounds/Weapons/Ammo Missing",
        "event:/Sounds/Weapons/Weapon Change",
        "event:/Sounds/Player/Damage Impact",
        "event:/Sounds/Player/Damage Player",
    };
    for (const char* path : events)
        EXPECT_NE(shipped.FindEvent(path), nullptr) << path;
    // Ambiences must loop, and they need the State parameter because SetAmbienceParameter writes
    // to it by that name.
    for (std::string_view ambience : {CITY, SUBWAY, CEMENTERY}) {
        const engine::EventDescription* event = shipped.FindEvent(ambience);
        // Fatal, since the pointer is dereferenced on the next line.
        ASSERT_NE(event, nullptr) << ambience;
        EXPECT_TRUE(event->looping);
        EXPECT_NE(event->FindParameter("State"), nullptr) << ambience;
    }
    // Two weapons, four suffixes and two silencer variants give 16 paths, such as
    // "event:/Sounds/Weapons/8-AK47/ShootTailSilenced".
    for (const char* weapon : {"7-M4", "8-AK47"})
        for (const char* suffix : {"/ShootSingle", "/ShootStart", "/ShootLoop", "/ShootTail"})
            for (const char* silenced : {"", "Silenced"}) {
                std::string path = std::string("event:/Sounds/Weapons/") + weapon + suffix + silenced;
                EXPECT_NE(shipped.FindEvent(path), nullptr) << path;
            }
}

} // namespace
