#ifndef VX_UI_SOUNDDATA_H
#define VX_UI_SOUNDDATA_H

// The two notification sounds, compiled in: the ring (Ogg Vorbis, mono, 11025 Hz) and the
// notification (PCM WAVE, 16-bit stereo, 22050 Hz).

#include <cstddef>

extern const unsigned char kRingOgg[];
extern const size_t kRingOggSize;
extern const unsigned char kNotifyWav[];
extern const size_t kNotifyWavSize;

#endif
