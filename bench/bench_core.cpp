// The digests run at every log-on, the edit distance once per completion candidate and the
// parameter cutting for every received line.
#include "core/base64.h"
#include "core/conversion.h"
#include "core/crc.h"
#include "core/md5.h"
#include "core/textmatch.h"

#include <benchmark/benchmark.h>

#include <wx/log.h>

#include <string>

static void BM_PasswordHash(benchmark::State& state)
{
    for (auto _ : state) {
        MD5 md5("a fairly ordinary password");
        benchmark::DoNotOptimize(Base64Encode(md5.Digest().Value(), 16));
    }
}
BENCHMARK(BM_PasswordHash);

static void BM_Crc32(benchmark::State& state)
{
    const std::string data(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        Crc32 crc;
        crc.Update(data);
        benchmark::DoNotOptimize(crc.GetCrc());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(64)->Arg(1 << 16);

static void BM_LevenshteinNicknames(benchmark::State& state)
{
    wxLogNull quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(LevenshteinDistance("[Clan]SomePlayer", "[clan]someplayr"));
}
BENCHMARK(BM_LevenshteinNicknames);

// The dispatcher's cutting of a received line: a cursor over the line, each word into one
// reused text, numbers read in place.
static void BM_TakeWordParamsWithACursor(benchmark::State& state)
{
    const wxString line = "CLIENTSTATUS SomePlayer 12 BATTLEOPENED 1 0 0 Host 127.0.0.1 8452 16";
    wxString word;
    for (auto _ : state) {
        ParamCursor params(line, 0);
        while (!params.AtEnd()) {
            TakeWordParam(params, word);
            benchmark::DoNotOptimize(word.wx_str());
        }
    }
}
BENCHMARK(BM_TakeWordParamsWithACursor);

static void BM_TakeIntParamsWithACursor(benchmark::State& state)
{
    const wxString line = "1234 0 1 -12345678 8452 16 2400 7 99 100000";
    for (auto _ : state) {
        ParamCursor params(line, 0);
        while (!params.AtEnd())
            benchmark::DoNotOptimize(TakeIntParam(params));
    }
}
BENCHMARK(BM_TakeIntParamsWithACursor);
