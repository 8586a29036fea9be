/*
 * Builds offline battles filled with users and bots from a setup record, and gives the battle list
 * suites a window and highlighted groups to show them with. The store keeps each battle it makes,
 * so a battle outlasts the frame whose list points to it. Groups live in the shared settings, so
 * the user actions are reloaded whenever they change. Teardown destroys the window first and then
 * deletes the groups.
 */
#include "battlelist/battlelisttest.h"

#include "core/settings.h"
#include "options/useractions.h"
#include "support/eventloop.h"

#include <wx/frame.h>
#include <wx/sizer.h>

const wxString kStandinMap = "Cinder Reach v2";
const wxString kStandinGame = "Veldt Wars 3.1";

OfflineBattle& ModelBattles::Make(const BattleSetup& setup)
{
    auto battle = std::make_unique<OfflineBattle>();
    BattleOptions& options = battle->GetBattleOptions();
    options.battle_id = setup.id;
    battle->SetFounder(setup.founder);
    battle->SetMaxPlayers(setup.max_players);
    battle->SetIsLocked(setup.locked);
    battle->SetIsPassworded(setup.passworded);
    battle->SetInGame(setup.ingame);
    battle->SetRankNeeded(setup.rank);
    battle->SetDescription(setup.description);
    battle->SetHostMap(setup.map, wxEmptyString);
    battle->SetHostMod(setup.game, wxEmptyString);
    battle->AddUser(User(setup.founder, setup.country, 2000));
    for (int i = 1; i <= setup.players; ++i)
        battle->AddUser(User(setup.founder + wxString::Format("-p%d", i), "FR", 2000));
    for (int i = 1; i <= setup.spectators; ++i) {
        User spectator(setup.founder + wxString::Format("-s%d", i), "IT", 2000);
        // Set before the user is added, so the battle never takes it in as a player.
        spectator.GetBattleStatus().spectator = true;
        battle->AddUser(spectator);
    }
    battle->SetSpectators(static_cast<unsigned int>(setup.spectators));
    for (int i = 1; i <= setup.bots; ++i) {
        UserBattleStatus status;
        status.ai_library = "DemoAI";
        status.owner = setup.founder;
        battle->OnBotAdded(setup.founder + wxString::Format("-b%d", i), status);
    }
    m_battles.push_back(std::move(battle));
    // The vector holds pointers, so this reference stays valid when later battles make it grow.
    return *m_battles.back();
}

void BattleListTest::SetGroup(const wxString& group, const wxArrayString& members, const wxColour& colour)
{
    Settings& store = settings();
    store.AddGroup(group);
    store.SetGroupMembers(members, group);
    store.SetGroupActions(group, UserActions::ActionHighlight);
    store.SetGroupHLColor(colour, group);
    useractions().Reload();
}

wxWindow& BattleListTest::Framed(const std::function<wxWindow*(wxFrame*)>& make, const wxSize& size)
{
    m_frame = new wxFrame(nullptr, wxID_ANY, "battles", wxPoint(30, 30), size);
    wxWindow* window = make(m_frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(window, 1, wxEXPAND);
    // Without a given size the frame shrinks to fit its content; a given size is kept.
    if (size == wxDefaultSize)
        m_frame->SetSizerAndFit(sizer);
    else
        m_frame->SetSizer(sizer);
    m_frame->Show();
    EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }));
    return *window;
}

void BattleListTest::Unframe()
{
    if (m_frame != nullptr)
        DestroyAndWait(m_frame);
    // Cleared so that teardown does nothing after a test has already called this.
    m_frame = nullptr;
}

void BattleListTest::TearDown()
{
    Unframe();
    for (const wxString& group : settings().GetGroups())
        settings().DeleteGroup(group);
    useractions().Reload();
    LobbyControllerTest::TearDown();
}
