// The sound player over SDL's dummy audio driver, and without any audio device.
#include "ui/sound.h"

#include "ui/sounddata.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>

namespace {

class SoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // No session bus here: without an address libdbus would try to start one through
        // the X display when SDL starts, and keep what that allocated.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    }

    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

// Bytes of a sound once the device has converted it: 16-bit mono at 11025 Hz.
Uint32 DeviceBytes(double seconds)
{
    return static_cast<Uint32>(seconds * 11025) * 2;
}

TEST_F(SoundTest, EmbeddedSoundsHaveTheirFormats)
{
    ASSERT_EQ(kRingOggSize, 6929u);
    EXPECT_EQ(std::memcmp(kRingOgg, "OggS", 4), 0);
    ASSERT_EQ(kNotifyWavSize, 55008u);
    EXPECT_EQ(std::memcmp(kNotifyWav, "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(kNotifyWav + 8, "WAVEfmt ", 8), 0);
    const auto u16 = [](const unsigned char* p) { return p[0] | p[1] << 8; };
    const auto u32 = [](const unsigned char* p) { return Uint32(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); };
    EXPECT_EQ(u16(kNotifyWav + 20), 1);      // PCM
    EXPECT_EQ(u16(kNotifyWav + 22), 2);      // stereo
    EXPECT_EQ(u32(kNotifyWav + 24), 22050u);
    EXPECT_EQ(u16(kNotifyWav + 34), 16);
    EXPECT_EQ(std::memcmp(kNotifyWav + 36, "data", 4), 0);
    EXPECT_EQ(u32(kNotifyWav + 40), 54860u);
    EXPECT_EQ(std::memcmp(kNotifyWav + 44 + 54860, "LIST", 4), 0);
    EXPECT_EQ(u32(kNotifyWav + 48 + 54860), 96u);
}

TEST_F(SoundTest, QuickRingsPlayOnSeparateChannels)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    Sound player;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    EXPECT_EQ(rate, 11025);
    EXPECT_EQ(format, 0x8010);
    EXPECT_EQ(channels, 1);

    player.PlayRingSound();
    player.PlayRingSound();
    player.PlayNotifySound();
    // The ring lasts over a second: all three still sound, each on a channel of its own.
    ASSERT_EQ(Mix_Playing(-1), 3);
    for (int channel : {0, 1}) {
        ASSERT_NE(Mix_GetChunk(channel), nullptr);
        EXPECT_GT(Mix_GetChunk(channel)->alen, DeviceBytes(1.0)) << channel;
    }
    EXPECT_EQ(Mix_GetChunk(0), Mix_GetChunk(1));
    ASSERT_NE(Mix_GetChunk(2), nullptr);
    EXPECT_NEAR(Mix_GetChunk(2)->alen, DeviceBytes(0.622), 64.0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, RingsBeyondTheMixersChannelsAreDropped)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sound player;
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels + 2; ++i)
        player.PlayRingSound();
    EXPECT_EQ(Mix_Playing(-1), channels);
}

TEST_F(SoundTest, WithoutAudioThePlayerIsSilent)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        Sound player;
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
        // Nothing to play: the calls return without touching the mixer.
        player.PlayRingSound();
        player.PlayNotifySound();
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundTest, OnePlayerPerProcess)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(&sound(), &sound());
}

} // namespace
