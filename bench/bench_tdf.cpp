// The replay list parses the start script of every replay it lists: 5,000 replays must list in
// under a second, 0.2 ms a replay. One parse of the typical script below takes about 0.11 ms on
// a quiet core, more than half of that share, and up to 0.2 ms on a loaded one (some 790,000
// instructions, most of them allocating the nodes and their texts).
#include "engine/tdfcontainer.h"

#include <benchmark/benchmark.h>

#include <wx/log.h>

#include <sstream>
#include <string>

namespace {

// A start script of about 4 KB: twelve players, two spectators and two bots in two alliances.
std::string StartScript()
{
    // Filled by the writer in the block below and read after that block closes, so the writer is
    // already destroyed when the text is converted.
    wxString text;
    {
        TDFWriter writer(text);
        writer.EnterSection("GAME");
        writer.Append("HostIP", "localhost");
        writer.Append("HostPort", 8452);
        writer.Append("IsHost", true);
        writer.Append("MyPlayerName", "Alice");
        writer.AppendLineBreak();
        writer.Append("ModHash", "2718281828");
        writer.Append("MapHash", "3141592653");
        writer.Append("Mapname", "Dune Sea 1.2");
        writer.Append("GameType", "Veldt Wars 3.1");
        writer.Append("startpostype", 2);
        writer.EnterSection("mapoptions");
        writer.Append("tidal", "20");
        writer.Append("weather", "storm");
        writer.LeaveSection();
        writer.EnterSection("modoptions");
        // Twenty options share one value: they add bulk to the script, and their values don't
        // matter here.
        for (const char* option : {"maxunits", "startmetal", "startenergy", "limitdgun", "ghostedbuildings",
                                   "fixedallies", "diminishingmms", "disablemapdamage", "deathmode",
                                   "maxspeed", "minspeed", "comsharing", "lowcpu", "metalmult", "energymult",
                                   "buildspeed", "repairspeed", "resurrectspeed", "teamcolors", "noowner"})
            writer.Append(option, "1000");
        writer.LeaveSection();
        const char* const restricted[] = {"nukesilo", "tacticalmissile", "antinuke", "bertha",
                                          "vulcan", "empsilo", "jammer", "radartower"};
        // The count must agree with the array above and the bound of the loop below. Entries pair
        // up by index: i = 3 writes Unit3 as bertha and Limit3 as 3.
        writer.Append("NumRestrictions", 8);
        writer.EnterSection("RESTRICT");
        for (int i = 0; i < 8; ++i) {
            writer.Append("Unit" + IntToString(i), restricted[i]);
            writer.Append("Limit" + IntToString(i), i);
        }
        writer.LeaveSection();
        writer.AppendLineBreak();
        // Fourteen is the twelve players plus the two spectators; NumUsers adds the two bots.
        // Change these together with the loop bounds below.
        writer.Append("NumPlayers", 14);
        writer.Append("NumUsers", 16);
        writer.AppendLineBreak();
        for (int i = 0; i < 14; ++i) {
            writer.EnterSection("PLAYER" + IntToString(i));
            writer.Append("Name", "SomePlayer" + IntToString(i));
            writer.Append("CountryCode", "de");
            // Indexes 12 and 13 are the spectators. Team wraps at 12, so they get 0 and 1 and
            // refer to TEAM sections written further down.
            writer.Append("Spectator", i >= 12);
            writer.Append("Rank", i % 7);
            writer.Append("Team", i % 12);
            writer.LeaveSection();
        }
        // Bots carry on the numbering after the players, giving AI14 and AI15. Subtracting 4 puts
        // them on teams 10 and 11, still within the twelve TEAM sections.
        for (int i = 14; i < 16; ++i) {
            writer.EnterSection("AI" + IntToString(i));
            writer.Append("Name", "Bot" + IntToString(i));
            writer.Append("ShortName", "SteelMind");
            writer.Append("Version", "0.9.4");
            writer.Append("Team", i - 4);
            writer.Append("Host", 0);
            writer.LeaveSection();
        }
        writer.AppendLineBreak();
        for (int i = 0; i < 12; ++i) {
            writer.EnterSection("TEAM" + IntToString(i));
            writer.Append("TeamLeader", i);
            // Even teams go to alliance 0 and odd ones to alliance 1, and Side alternates with
            // them: TEAM3 is in alliance 1 with side Iron.
            writer.Append("AllyTeam", i % 2);
            writer.Append("RGBColor", "1 0.501961 0");
            writer.Append("Side", i % 2 ? "Iron" : "Veldt");
            writer.Append("Handicap", 0);
            writer.LeaveSection();
        }
        writer.AppendLineBreak();
        // Alliance 0 starts in the strip from 0.000 to 0.250 at the top, alliance 1 in the one
        // from 0.750 to 1.000, both across the full width.
        for (int i = 0; i < 2; ++i) {
            writer.EnterSection("ALLYTEAM" + IntToString(i));
            writer.Append("NumAllies", 0);
            writer.Append("StartRectLeft", "0.000");
            writer.Append("StartRectTop", i ? "0.750" : "0.000");
            writer.Append("StartRectRight", "1.000");
            writer.Append("StartRectBottom", i ? "1.000" : "0.250");
            writer.LeaveSection();
        }
    }
    // The string copies the UTF-8 bytes before the temporary buffer is gone.
    return std::string(text.utf8_str());
}

void BM_ParseStartScript(benchmark::State& state)
{
    // Holds back log output while it lives, so that printing messages doesn't disturb the timing.
    wxLogNull quiet;
    const std::string script = StartScript();
    for (auto _ : state) {
        // Parsing consumes the stream, so a pass needs a new one. Copying the script into it is
        // timed too, as is letting go of the tree when root leaves scope.
        std::istringstream in(script);
        PDataList root = ParseTDF(in);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
    state.counters["script_bytes"] = static_cast<double>(script.size());
}
BENCHMARK(BM_ParseStartScript);

void BM_SaveStartScript(benchmark::State& state)
{
    wxLogNull quiet;
    std::istringstream in(StartScript());
    // Parsed once outside the loop, which leaves writing the tree as the timed work.
    const PDataList root = ParseTDF(in);
    for (auto _ : state) {
        // Starts empty on each pass; a text kept across passes would grow with them.
        wxString text;
        TDFWriter writer(text);
        root->Save(writer);
        benchmark::DoNotOptimize(text.wx_str());
    }
}
BENCHMARK(BM_SaveStartScript);

} // namespace
