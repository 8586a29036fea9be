// The server's agreement is converted once per log-on and may be large; the icon list
// blends and resizes its pictures at start-up.
#include "ui/uiutils.h"

#include <benchmark/benchmark.h>

#include <cstring>

static void BM_PlainTextFromRtf(benchmark::State& state)
{
    wxString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 ";
    // Whole 48-character phrases are added until the length is reached, so the text ends slightly
    // longer than asked: for 4096, the 42-character header and 85 phrases make 4122, and the
    // closing brace 4123.
    while (rtf.length() < static_cast<size_t>(state.range(0)))
        rtf += "\\b Rule\\b0  number one applies to everyone.\\par ";
    rtf += "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainTextFromRtf(rtf));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rtf.length()));
}
BENCHMARK(BM_PlainTextFromRtf)->Arg(4 << 10)->Arg(1 << 20);

static wxImage Picture(int size, unsigned char alpha)
{
    wxImage image(size, size, true);
    // Without an argument this allocates the alpha channel, which has to exist before memset
    // writes one byte per pixel into it.
    image.SetAlpha();
    memset(image.GetAlpha(), alpha, static_cast<size_t>(size) * size);
    return image;
}

static void BM_BlendIcon(benchmark::State& state)
{
    // A half-transparent picture over an opaque one, so neither simply replaces the other.
    const wxImage foreground = Picture(16, 128);
    const wxImage background = Picture(16, 255);
    for (auto _ : state)
        benchmark::DoNotOptimize(BlendImage(foreground, background, true));
}
BENCHMARK(BM_BlendIcon);

static void BM_BorderInvariantResize(benchmark::State& state)
{
    // A square source and a 3:2 target make the two directions scale differently.
    const wxImage frame = Picture(64, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(BorderInvariantResizeImage(frame, 180, 120));
}
BENCHMARK(BM_BorderInvariantResize);
