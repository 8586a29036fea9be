// The options page of a game with 200 options in ten sections, of every kind, on a page in
// a frame: how long RebuildAllGroups takes until the page shows, complete where the user
// sees it (the target is under 100 ms), and until every option's controls are built (the
// rest is built in idle time); both for the same options again (a preset loaded: the
// controls are taken again) and for another game's 200 options each time (every control
// made anew). Needs a display (Xvfb will do); without one it says so and runs nothing.
#include "battleroom/battleroommmoptionstab.h"
#include "battleroom/singleplayerbattle.h"
#include "content/optionswrapper.h"
#include "displaybench.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// GTK and fontconfig keep allocations for the life of the process; a sanitizer build of
// the benchmark would report them.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

// Ten sections of five options of each kind, as a large game declares them; the keys
// begin with the prefix.
class LargeGame : public OptionsWrapper
{
public:
    explicit LargeGame(const wxString& prefix = "section")
    {
        OptionGroup& game = OwnGroup(ModOptions);
        for (int s = 0; s < 10; ++s) {
            const wxString section = wxString::Format("%s%02d", prefix, s);
            game.sections[section] =
                SectionOption(wxString::Format("Section %d", s), section, "A group of settings.", "none", "");
            for (int i = 0; i < 5; ++i) {
                const wxString key = wxString::Format("%s_%d", section, i);
                game.bools[key + "b"] =
                    BoolOption("Switch " + key, key + "b", "Turns a rule on.", i % 2 == 0, section, "");
                game.numbers[key + "n"] =
                    NumberOption("Number " + key, key + "n", "A quantity.", 1.5f, 0.5f, 0.0f, 100.0f, section, "");
                ListOption list("List " + key, key + "l", "One of three.", "two", section, "");
                list.AddItem("one", "One", "The first.");
                list.AddItem("two", "Two", "The second.");
                list.AddItem("three", "Three", "The third.");
                game.lists[key + "l"] = list;
                game.strings[key + "s"] = StringOption("Text " + key, key + "s", "Free text.", "value", 40, section, "");
            }
        }
    }
};

using Page = BattleroomMMOptionsTab<SinglePlayerBattle>;

// What each benchmark times, apart, so that an instruction count can be taken of it
// alone (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedRebuild*').
[[gnu::noinline]] size_t TimedRebuild(Page& page, bool every)
{
    page.RebuildAllGroups();
    const size_t deferred = page.DeferredCount();
    if (every)
        page.CreateDeferredChildren();
    return deferred;
}

// Rebuilds the page in its shown frame, from a page whose every option is built (as idle
// time leaves it), and builds every option's controls when `every`. With `another`, the
// battle holds another game's options at each rebuild.
void RebuildPage(benchmark::State& state, bool every, bool another = false)
{
    SinglePlayerBattle battle(ui(), nullptr);
    battle.GetOptionsWrapper() = LargeGame();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "options", wxDefaultPosition, wxSize(900, 700));
    auto* page = new Page(battle, frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Layout();
    page->CreateDeferredChildren();
    size_t deferred = 0;
    const LargeGame games[] = {LargeGame("first"), LargeGame("second")};
    size_t turn = 0;
    for (auto _ : state) {
        if (another) {
            state.PauseTiming();
            battle.GetOptionsWrapper() = games[turn++ % 2];
            state.ResumeTiming();
        }
        deferred = TimedRebuild(*page, every);
        if (!every) {
            state.PauseTiming();
            page->CreateDeferredChildren();
            state.ResumeTiming();
        }
    }
    state.counters["options"] = 200;
    state.counters["built"] = 200.0 - double(deferred);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

void BM_RebuildAllGroups(benchmark::State& state)
{
    RebuildPage(state, false);
}
BENCHMARK(BM_RebuildAllGroups)->Unit(benchmark::kMillisecond);

void BM_RebuildAllGroupsAndBuildEveryOption(benchmark::State& state)
{
    RebuildPage(state, true);
}
BENCHMARK(BM_RebuildAllGroupsAndBuildEveryOption)->Unit(benchmark::kMillisecond);

void BM_RebuildAllGroupsForAnotherGame(benchmark::State& state)
{
    RebuildPage(state, false, true);
}
BENCHMARK(BM_RebuildAllGroupsForAnotherGame)->Unit(benchmark::kMillisecond);

void BM_RebuildAllGroupsForAnotherGameAndBuildEveryOption(benchmark::State& state)
{
    RebuildPage(state, true, true);
}
BENCHMARK(BM_RebuildAllGroupsForAnotherGameAndBuildEveryOption)->Unit(benchmark::kMillisecond);

class BenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The page reads settings: in a HOME of its own.
    return RunOnDisplay(argc, argv, new BenchApp, "bench_optionspage");
}
