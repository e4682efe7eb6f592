/*
 * Checks through the test harness that the running engine has the sample catalogue loaded and that
 * stepping frames, with no direct call to the audio system's update, takes a started instance to
 * Playing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioRuntime.h"
#include "engine/testing/Harness.h"

namespace {

TEST(AudioRuntime, LoadsTheContentCatalogueAndAdvancesWithFrames)
{
    engine::testing::Harness h;
    engine::AudioSystem& audio = engine::Audio::system();
    ASSERT_NE(audio.FindEvent("event:/Music/Main Theme"), nullptr) << "the sample catalogue is loaded";
    engine::EventInstance music = audio.CreateInstance("event:/Music/Main Theme");
    music.Start();
    EXPECT_EQ(music.playbackState(), engine::PlaybackState::Starting);
    h.Step();
    h.Step();
    EXPECT_EQ(music.playbackState(), engine::PlaybackState::Playing);
}

} // namespace
