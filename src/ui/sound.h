#ifndef VX_UI_SOUND_H
#define VX_UI_SOUND_H

// Plays the lobby's two notification sounds, fire-and-forget, each on the first free
// mixer channel. Whether a sound should play at all is the caller's decision. Without an
// audio device the player exists and stays silent.

struct Mix_Chunk;

class Sound
{
public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Another user rang the own user.
    void PlayRingSound();
    // A private message or a highlighted chat line.
    void PlayNotifySound();

private:
    Mix_Chunk* m_ring_sound = nullptr;
    Mix_Chunk* m_notify_sound = nullptr;
};

// The process-wide player, built on the first call and destroyed after the main program
// has ended. User-interface thread only.
Sound& sound();

#endif
