/* Synthesises the lobby's two notification sounds and writes them as files:
 *   ring.ogg    a telephone-like double ring, Ogg Vorbis, mono, 11025 Hz, 6929 bytes
 *   notify.wav  a two-note chime, PCM WAVE, 16-bit stereo, 22050 Hz, 55008 bytes
 * The Ogg file is brought to its size with a padding comment; the WAVE file has a
 * "fmt ", a "data" and a "LIST" chunk.
 *     makesounds <output folder>
 */
#include <vorbis/vorbisenc.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define RING_RATE 11025
#define RING_SIZE 6929
#define NOTIFY_RATE 22050
#define NOTIFY_FRAMES 13715 /* 54860 bytes of data */

static const double kPi = 3.14159265358979323846;

/* Bell strikes at 24 Hz, in two bursts. */
static float* MakeRing(int* count)
{
    /* Two bursts with a gap between them and 0.15 s of tail make 1.35 s, which at 11025 Hz is
       14883 samples after the fraction is dropped. */
    const double burst = 0.5, gap = 0.2;
    const int n = (int)(RING_RATE * (2 * burst + gap + 0.15));
    float* s = calloc(n, sizeof(float));
    double peak = 0;
    for (int i = 0; i < n; ++i) {
        const double t = (double)i / RING_RATE;
        double v = 0;
        for (int b = 0; b < 2; ++b) {
            const double start = b * (burst + gap);
            const double u = t - start;
            if (u < 0)
                continue;
            /* The clapper stops at the burst's end; the bell rings on a little. */
            const double strike = fmod(u < burst ? u : burst - 1e-9, 1.0 / 24);
            const double since = u < burst ? strike : strike + (u - burst);
            const double env = exp(-since * 30) * (0.6 + 0.4 * exp(-u * 2));
            /* The tones run on the overall time t, not on the burst's own u, so their phase
               carries on across strikes and only the envelope restarts. */
            v += env * (sin(2 * kPi * 1400 * t) + 0.5 * sin(2 * kPi * 2310 * t) +
                        0.25 * sin(2 * kPi * 3420 * t + 1));
        }
        s[i] = (float)v;
        if (fabs(v) > peak)
            peak = fabs(v);
    }
    /* The loudest sample is scaled to 0.7 of full range, which leaves headroom for the overshoot
       of a lossy codec. */
    for (int i = 0; i < n; ++i)
        s[i] = (float)(s[i] / peak * 0.7);
    *count = n;
    /* The caller owns the samples and frees them. */
    return s;
}

/* Bytes gathered on the heap. It starts as a null pointer with size 0, which realloc treats as a
   first allocation, and whoever holds the struct last frees the data. */
struct Buffer {
    unsigned char* data;
    long size;
};

static void Append(struct Buffer* b, const unsigned char* p, long n)
{
    b->data = realloc(b->data, b->size + n);
    memcpy(b->data + b->size, p, n);
    b->size += n;
}

/* The page only points into the stream's own memory, which the next call on that stream may reuse,
   so both parts are copied at once. */
static void AppendPage(struct Buffer* b, const ogg_page* page)
{
    Append(b, page->header, page->header_len);
    Append(b, page->body, page->body_len);
}

/* Encodes all the samples into a complete Ogg file in memory. With the same samples and quality,
   only the padding changes the size, and main relies on that to reach an exact length. */
static struct Buffer EncodeRing(const float* s, int n, float quality, int padding)
{
    struct Buffer out = {NULL, 0};
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, RING_RATE, quality) != 0) {
        fprintf(stderr, "vorbis_encode_init_vbr failed\n");
        exit(1);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Vossmere ring");
    if (padding > 0) {
        char* pad = malloc(padding + 1);
        memset(pad, '.', padding);
        pad[padding] = 0;
        /* The library copies the tag, so the dots can be freed straight away. */
        vorbis_comment_add_tag(&vc, "COMMENT", pad);
        free(pad);
    }
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    /* The stream's serial number is fixed rather than random, so that repeated runs do not differ
       by it. */
    ogg_stream_init(&os, 0x766f7373);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    /* Flushing ends the page after the three header packets, because Vorbis requires the audio to
       begin on a fresh page. */
    while (ogg_stream_flush(&os, &page))
        AppendPage(&out, &page);

    const int step = 1024;
    for (int pos = 0;; pos += step) {
        /* 14883 samples go in as fourteen steps of 1024 and one of 547. The next round finds
           nothing left and passes length 0, which tells the encoder that the stream has ended and
           makes it release its last blocks. */
        const int len = pos >= n ? 0 : (n - pos < step ? n - pos : step);
        if (len > 0) {
            float** buf = vorbis_analysis_buffer(&vd, len);
            memcpy(buf[0], s + pos, len * sizeof(float));
        }
        vorbis_analysis_wrote(&vd, len);
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, NULL);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page))
                    AppendPage(&out, &page);
            }
        }
        if (len == 0)
            break;
    }
    while (ogg_stream_flush(&os, &page))
        AppendPage(&out, &page);
    /* The block goes before the analysis state it belongs to, and the info, which that state
       refers to, goes last. */
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

/* RIFF numbers are little-endian, so the bytes are written one by one, whatever the machine's own
   order. */
static void Put32(unsigned char* p, unsigned v)
{
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = (v >> 24) & 0xff;
}

static void Put16(unsigned char* p, unsigned v)
{
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
}

/* Writes one text entry and returns the bytes it takes. The stored length counts the closing zero
   but not the pad byte that brings an odd length to even: a text of 21 characters is stored as 22
   and takes 8 + 22 = 30 bytes. */
static int InfoEntry(unsigned char* p, const char* id, const char* text)
{
    const int len = (int)strlen(text) + 1;
    const int padded = len + (len & 1);
    memcpy(p, id, 4);
    Put32(p + 4, len);
    memset(p + 8, 0, padded);
    memcpy(p + 8, text, len - 1);
    return 8 + padded;
}

/* Two notes, each decaying, the first leaning left and the second right. */
static long MakeNotify(unsigned char* out)
{
    const int data_bytes = NOTIFY_FRAMES * 4;
    unsigned char* p = out;
    memcpy(p, "RIFF", 4);
    memcpy(p + 8, "WAVE", 4);
    p += 12;
    memcpy(p, "fmt ", 4);
    Put32(p + 4, 16);
    Put16(p + 8, 1);
    Put16(p + 10, 2);
    Put32(p + 12, NOTIFY_RATE);
    Put32(p + 16, NOTIFY_RATE * 4);
    Put16(p + 20, 4);
    Put16(p + 22, 16);
    p += 24;
    memcpy(p, "data", 4);
    Put32(p + 4, data_bytes);
    p += 8;
    const double notes[2] = {987.77, 1318.51};
    const double starts[2] = {0.0, 0.13};
    const double pans[2] = {0.35, 0.65};
    for (int i = 0; i < NOTIFY_FRAMES; ++i) {
        const double t = (double)i / NOTIFY_RATE;
        double left = 0, right = 0;
        for (int k = 0; k < 2; ++k) {
            const double u = t - starts[k];
            if (u < 0)
                continue;
            /* A rise over 4 ms keeps each note from starting with a click. */
            const double attack = u < 0.004 ? u / 0.004 : 1;
            const double env = attack * exp(-u / 0.14);
            const double v = env * (sin(2 * kPi * notes[k] * u) + 0.3 * sin(4 * kPi * notes[k] * u) +
                                    0.1 * sin(6 * kPi * notes[k] * u));
            left += v * (1 - pans[k]);
            right += v * pans[k];
        }
        /* The last frame lies at about 0.62195 s, so the fade from 0.6 s ends close to zero
           without turning negative. */
        const double fade = t > 0.6 ? (0.622 - t) / 0.022 : 1;
        /* A note peaks below 1.4 and its two pan shares add up to 1, so half the sum stays under
           0.7 and fits 16 bits. The cast to short keeps the two's complement of negative samples:
           -1 is written as ff ff. */
        Put16(p, (unsigned)(short)lround(left * fade * 0.5 * 32767));
        Put16(p + 2, (unsigned)(short)lround(right * fade * 0.5 * 32767));
        p += 4;
    }
    unsigned char* list = p;
    memcpy(list, "LIST", 4);
    memcpy(list + 8, "INFO", 4);
    int len = 4;
    len += InfoEntry(list + 8 + len, "INAM", "Vossmere notification");
    len += InfoEntry(list + 8 + len, "ISFT", "scripts/art/make-sounds");
    len += InfoEntry(list + 8 + len, "ICMT", "Drawn from sine tones");
    Put32(list + 4, len);
    p += 8 + len;
    /* The RIFF size leaves out its own eight-byte header: 55008 - 8 = 55000. */
    Put32(out + 4, (unsigned)(p - out - 8));
    /* The entries take 30, 32 and 30 bytes, which with the four of "INFO" make 96. Another text
       length would change the size of the whole file, so it stops the run. */
    if (len != 96) {
        fprintf(stderr, "information chunk of %d bytes\n", len);
        exit(1);
    }
    return p - out;
}

static void Write(const char* dir, const char* name, const unsigned char* data, long size)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    FILE* f = fopen(path, "wb");
    /* Closing is checked too, because buffered bytes may fail to reach the disk only then. */
    if (!f || fwrite(data, 1, size, f) != (size_t)size || fclose(f) != 0) {
        perror(path);
        exit(1);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: makesounds <output folder>\n");
        return 2;
    }
    int n = 0;
    float* ring = MakeRing(&n);
    float quality = 0.3f;
    struct Buffer enc = EncodeRing(ring, n, quality, 0);
    /* Quality drops in steps of 0.05 until at least 64 bytes are left for the padding tag. */
    while (enc.size > RING_SIZE - 64 && quality > -0.1f) {
        free(enc.data);
        quality -= 0.05f;
        enc = EncodeRing(ring, n, quality, 0);
    }
    if (enc.size > RING_SIZE - 64) {
        fprintf(stderr, "the ring does not fit in %d bytes\n", RING_SIZE);
        return 1;
    }
    const long base = enc.size;
    free(enc.data);
    int found = 0;
    /* A tag costs 12 bytes besides its dots: four for its length and eight for "COMMENT=". With a
       base of 6800 the gap is 129, so the search runs from 89 to 136 dots and should match near
       117. Each length is really encoded, because a longer packet can need another byte in the
       page header and make the size jump by two. */
    for (int pad = (int)(RING_SIZE - base - 40); pad < RING_SIZE - base + 8 && !found; ++pad) {
        if (pad < 1)
            continue;
        enc = EncodeRing(ring, n, quality, pad);
        if (enc.size == RING_SIZE) {
            Write(argv[1], "ring.ogg", enc.data, enc.size);
            found = 1;
        }
        free(enc.data);
    }
    free(ring);
    if (!found) {
        fprintf(stderr, "no padding gives %d bytes\n", RING_SIZE);
        return 1;
    }
    /* The 256 bytes beyond the samples hold the headers and the information chunk, 148 bytes
       together. */
    unsigned char* wav = malloc(NOTIFY_FRAMES * 4 + 256);
    const long wav_size = MakeNotify(wav);
    Write(argv[1], "notify.wav", wav, wav_size);
    free(wav);
    printf("ring.ogg %d bytes (quality %.2f), notify.wav %ld bytes\n", RING_SIZE, quality, wav_size);
    return 0;
}
