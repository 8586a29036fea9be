// The battle list page under load: an active filter holding texts and patterns applied to
// 2,000 battles and the list sorted after it, and one battle's live update (filter test,
// row refresh, sort mark) at 200, 2,000 and 20,000 listed battles, which should cost the
// same: the row is found through the index beside the rows. Needs a display (Xvfb will do);
// without one it says so and runs nothing.
#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelistfilter.h"
#include "battlelist/battlelisttab.h"
#include "displaybench.h"
#include "model/offlinebattle.h"
#include "model/user.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

const char* const kMaps[] = {"Cinder Reach v2", "Glasswater Basin 1.3", "Hollow_Spire-v1.smf", "Korrigan Steppe"};
const char* const kGames[] = {"Veldt Wars 3.1", "Iron Tide 1.4", "Ashen Dominion 2.0 Public Beta"};

class Battles
{
public:
    explicit Battles(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto battle = std::make_unique<OfflineBattle>();
            battle->GetBattleOptions().battle_id = i + 1;
            const wxString founder = wxString::Format("host%05d", i);
            battle->SetFounder(founder);
            battle->SetDescription(wxString::Format("game number %d, all welcome", i));
            battle->SetHostMap(kMaps[i % 4], wxEmptyString);
            battle->SetHostMod(kGames[i % 3], wxEmptyString);
            battle->SetMaxPlayers(static_cast<unsigned int>(2 + i % 15));
            battle->SetIsLocked(i % 7 == 0);
            battle->SetIsPassworded(i % 5 == 0);
            battle->AddUser(User(founder, "DE", 2000));
            for (int p = 0; p < i % 6; ++p)
                battle->AddUser(User(founder + wxString::Format("-%d", p), "FR", 2000));
            m_battles.push_back(std::move(battle));
        }
    }
    std::vector<std::unique_ptr<OfflineBattle>>& All() { return m_battles; }

private:
    std::vector<std::unique_ptr<OfflineBattle>> m_battles;
};

// The page in a frame of its own, its filter on with texts and patterns.
class Page
{
public:
    Page()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "battles", wxDefaultPosition, wxSize(900, 700));
        m_page = new BattleListTab(m_frame, ui());
        m_frame->Show();
        BattleListFilter& filter = m_page->GetFilter();
        static_cast<wxTextCtrl*>(filter.FindWindow(BattleListFilter::kHostText))->SetValue("host");
        static_cast<wxTextCtrl*>(filter.FindWindow(BattleListFilter::kDescriptionText))->SetValue("number [0-9]+,");
        static_cast<wxTextCtrl*>(filter.FindWindow(BattleListFilter::kMapText))->SetValue("(reach|basin|spire)");
        static_cast<wxTextCtrl*>(filter.FindWindow(BattleListFilter::kModText))->SetValue("^(VW|IT|AD)");
        filter.SetActiv(true);
    }
    ~Page() { m_frame->Destroy(); }

    BattleListTab& operator*() { return *m_page; }
    BattleListTab* operator->() { return m_page; }

private:
    wxFrame* m_frame;
    BattleListTab* m_page;
};

void BM_RefilterAndSort(benchmark::State& state)
{
    Battles battles(static_cast<int>(state.range(0)));
    Page page;
    for (auto& battle : battles.All())
        page->AddBattle(*battle);
    for (auto _ : state) {
        // As the page's UpdateList walks the server's battles.
        for (auto& battle : battles.All())
            page->UpdateBattle(*battle);
        page->GetListCtrl().RefreshVisibleItems();
        page->GetListCtrl().SortList(true);
    }
    state.counters["listed"] = page->GetBattleCount();
}
BENCHMARK(BM_RefilterAndSort)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LiveUpdateOfOneBattle(benchmark::State& state)
{
    Battles battles(static_cast<int>(state.range(0)));
    Page page;
    page->GetFilter().SetActiv(false);
    for (auto& battle : battles.All())
        page->AddBattle(*battle);
    page->GetListCtrl().SortList(true);
    page->GetFilter().SetActiv(true);
    OfflineBattle& one = *battles.All()[battles.All().size() / 2];
    for (auto _ : state)
        page->UpdateBattle(one);
    state.counters["listed"] = page->GetBattleCount();
}
BENCHMARK(BM_LiveUpdateOfOneBattle)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The page reads and writes settings: in a HOME of its own.
    return RunOnDisplay(argc, argv, new ImageBenchApp, "bench_battlelist");
}
