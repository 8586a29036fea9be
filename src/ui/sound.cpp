#include "ui/sound.h"

#include "ui/sounddata.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// The device plays both sounds converted to this one format.
const int kRate = 11025;
const Uint16 kFormat = AUDIO_S16LSB;
const int kChannels = 1;
const int kBufferFrames = 1024;

void Play(Mix_Chunk* chunk)
{
    // When every mixer channel is busy the mixer refuses; the sound is then skipped.
    if (chunk)
        Mix_PlayChannelTimed(-1, chunk, 0, -1);
}

} // namespace

Sound::Sound()
{
    SDL_RWops* ring = SDL_RWFromConstMem(kRingOgg, static_cast<int>(kRingOggSize));
    SDL_RWops* notify = SDL_RWFromConstMem(kNotifyWav, static_cast<int>(kNotifyWavSize));
    if (ring && notify && SDL_Init(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(kRate, kFormat, kChannels, kBufferFrames) == 0) {
        // The ring is Ogg: its decoder must be loaded. A sound that fails to decode
        // stays null, and only that one is silent.
        Mix_Init(MIX_INIT_OGG);
        m_ring_sound = Mix_LoadWAV_RW(ring, 0);
        m_notify_sound = Mix_LoadWAV_RW(notify, 0);
    }
    if (ring)
        SDL_RWclose(ring);
    if (notify)
        SDL_RWclose(notify);
}

Sound::~Sound()
{
    if (m_ring_sound)
        Mix_FreeChunk(m_ring_sound);
    if (m_notify_sound)
        Mix_FreeChunk(m_notify_sound);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

void Sound::PlayRingSound()
{
    Play(m_ring_sound);
}

void Sound::PlayNotifySound()
{
    Play(m_notify_sound);
}

Sound& sound()
{
    static Sound player;
    return player;
}
