#ifndef VX_TESTS_BATTLELIST_BATTLELISTTEST_H
#define VX_TESTS_BATTLELIST_BATTLELISTTEST_H

// The battle list suites: model battles made to order on the stand-in content, the user
// groups that colour rows, and the controller's main window for the pages.

#include "model/offlinebattle.h"
#include "ui/lobby/lobbytest.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class wxFrame;
class wxWindow;

// The stand-in's maps and games.
extern const wxString kStandinMap;
extern const wxString kStandinGame;

struct BattleSetup
{
    int id = 1;
    wxString founder = "host";
    wxString country = "DE";
    // Members besides the founder: players, then spectators, then bots.
    int players = 0;
    int spectators = 0;
    int bots = 0;
    unsigned int max_players = 8;
    bool locked = false;
    bool passworded = false;
    bool ingame = false;
    int rank = 0;
    wxString description = "a battle";
    wxString map = kStandinMap;
    wxString game = kStandinGame;
};

// Battles of the model, kept for the test. Members are named founder + "-p1", "-s1", "-b1".
class ModelBattles
{
public:
    OfflineBattle& Make(const BattleSetup& setup);

private:
    std::vector<std::unique_ptr<OfflineBattle>> m_battles;
};

class BattleListTest : public LobbyControllerTest
{
protected:
    void TearDown() override;

    // A group of these members whose rows the lists colour.
    static void SetGroup(const wxString& group, const wxArrayString& members,
                         const wxColour& colour = wxColour(200, 30, 40));

    // Shows a frame of the test's own (destroyed at the end) filled by the one window the
    // factory makes in it.
    wxWindow& Framed(const std::function<wxWindow*(wxFrame*)>& make, const wxSize& size = wxDefaultSize);
    // Destroys the frame now.
    void Unframe();

    ModelBattles m_battles;
    wxFrame* m_frame = nullptr;
};

#endif
