// The map chooser shown modally over the stand-in content and answered through its own
// buttons: the sources and their fallbacks, the text filter, the sort controls, the details
// pane, the double-click and the settings kept between uses.
#include "mapview/mapselectdialog.h"

#include "mapview/detailsfit.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "net/server.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Looks a control up by its window name among the dialog's descendants, so the names used here
// must match those the dialog gives its controls. A missing control and one of another type both
// come out of the cast as null and fail with the name in the message.
template <typename T>
T& Control(wxDialog& dialog, const char* name)
{
    T* window = dynamic_cast<T*>(wxWindow::FindWindowByName(name, &dialog));
    EXPECT_NE(window, nullptr) << name;
    return *window;
}

// As a set, the result does not depend on the sort order. It also hides duplicates, which is why
// the tests check the number of cells through Loaded as well.
std::set<wxString> Shown(MapGridCtrl& grid)
{
    std::set<wxString> names;
    for (const MapGridEntry* entry : grid.GetCells())
        names.insert(entry->map.name);
    return names;
}

// Runs the dialog in its real modal loop. A test first prepares the replays and the stored
// settings, because Run builds the dialog itself, then works the controls from the function it
// hands to Run. What the dialog stored is checked after Run has returned.
class MapSelectDialogTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        m_calls.Attach(CORVANE_STANDIN_FULL);
        m_maps = corvane().GetMapList();
        // The tests name the five maps and count on there being no others.
        ASSERT_EQ(m_maps.size(), 5u);
        // Key 0 sorts by name and source 0 is all maps. Without this a test would open with the
        // sorting and source the one before it had stored.
        for (const char* key : {"HorizontalSortkeyIndex", "VerticalSortkeyIndex", "FilterRadio"})
            settings().WriteInt(wxString("/GUI/MapSelector/") + key, 0);
        settings().WriteBool("/GUI/MapSelector/HorizontalSortorder", false);
        settings().WriteBool("/GUI/MapSelector/VerticalSortorder", false);
    }

    void TearDown() override
    {
        m_calls.Attach(CORVANE_STANDIN_FULL);
        LobbyControllerTest::TearDown();
    }

    // One replay name to a line: an empty string gives no replays, while a single line break gives
    // one replay with an empty name.
    void Replays(const std::string& names) { m_calls.FindResults(CORVANE_STANDIN_FULL, names); }

    // Shows the dialog modally; the inspector drives it, then the button is pressed.
    int Run(int button, const std::function<void(MapSelectDialog&)>& drive, wxString* chosen = nullptr)
    {
        MapSelectDialog dialog(&ui().mw(), ui());
        DialogAnswerer answer(30000);
        // Runs inside ShowModal, so drive may pump events and wait for the grid while the dialog
        // is open. It must not end the dialog itself, since the button is pressed after it.
        answer.Press(button, [&](wxDialog&) { drive(dialog); });
        const int result = dialog.ShowModal();
        EXPECT_TRUE(answer.Done());
        // Copied while the dialog still exists. Nothing selected gives an empty string, whichever
        // button was pressed.
        if (chosen != nullptr)
            *chosen = dialog.GetSelectedMap() == nullptr ? wxString() : dialog.GetSelectedMap()->name;
        return result;
    }

    bool Loaded(MapSelectDialog& dialog, std::size_t count)
    {
        return PumpUntil([&] {
            const auto cells = dialog.Grid().GetCells();
            // The number of cells has to match too: while the grid is still filling, the few cells
            // it has may be complete, and an empty list passes all_of.
            return cells.size() == count && dialog.Grid().GetInfoRequestsInFlight() == 0 &&
                   std::all_of(cells.begin(), cells.end(), [](const MapGridEntry* e) { return e->state == 2; });
        }, 30000);
    }

    void Mouse(MapGridCtrl& grid, wxEventType type, wxPoint at, bool left_down)
    {
        wxMouseEvent event(type);
        event.SetEventObject(&grid);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = left_down;
        grid.GetEventHandler()->ProcessEvent(event);
        PumpFor(20);
    }
    void Click(MapGridCtrl& grid, wxPoint at)
    {
        Mouse(grid, wxEVT_MOTION, at, false);
        Mouse(grid, wxEVT_LEFT_DOWN, at, true);
        Mouse(grid, wxEVT_LEFT_UP, at, false);
    }
    void DoubleClick(MapGridCtrl& grid, wxPoint at)
    {
        Click(grid, at);
        // The second press of a double-click arrives as a double-click event in place of another
        // left down, followed by its own release.
        Mouse(grid, wxEVT_LEFT_DCLICK, at, true);
        Mouse(grid, wxEVT_LEFT_UP, at, false);
    }
    static wxPoint CellCentre(MapGridCtrl& grid, int index)
    {
        const int columns = grid.GetColumns();
        // The same 99 pixel spacing as in the grid: index 4 in 2 columns is column 0, row 2, so
        // (49, 247) less the scroll offset.
        return wxPoint((index % columns) * 99 + 49, (index / columns) * 99 + 49) - grid.GetScrollOffset();
    }
    static void Type(wxDialog& dialog, const wxString& text)
    {
        // SetValue sends the text event as typing would, so the dialog's filter runs; ChangeValue
        // would not send it.
        Control<wxTextCtrl>(dialog, "ID_FILTER_TEXT").SetValue(text);
        PumpFor(20);
    }

    StandinCalls m_calls;
    wxArrayString m_maps;
};

TEST_F(MapSelectDialogTest, AStoredSourceThatCannotBeUsedOpensOnAllMapsAndIsStoredAsAll)
{
    // No replays, or a list holding one empty name.
    const struct {
        const char* replays;
        int stored;
    } cases[] = {{"", 1}, {"\n", 1}, {"", 2}};
    // Source 1 is the recent maps and 2 the popular ones. Nobody is logged in here, so there are
    // no open battles and the popular source has nothing to offer either.
    for (const auto& c : cases) {
        const int stored = c.stored;
        SCOPED_TRACE(stored);
        Replays(c.replays);
        std::vector<wxString> listed;
        corvane().GetReplayList(listed);
        // The line break really yields one entry, so the dialog has to look past the length of the
        // list to find that no replay is usable.
        EXPECT_EQ(listed.size(), c.replays[0] == '\0' ? 0u : 1u);
        settings().WriteInt("/GUI/MapSelector/FilterRadio", stored);
        Run(wxID_CANCEL, [&](MapSelectDialog& dialog) {
            EXPECT_TRUE(Control<wxRadioButton>(dialog, "ID_FILTER_ALL").GetValue());
            EXPECT_FALSE(Control<wxRadioButton>(dialog, "ID_FILTER_POPULAR").IsEnabled());
            EXPECT_FALSE(Control<wxRadioButton>(dialog, "ID_FILTER_RECENT").IsEnabled());
            EXPECT_TRUE(Loaded(dialog, m_maps.size()));
            EXPECT_EQ(Control<wxChoice>(dialog, "ID_VERTICAL_CHOICE").GetCount(), 11u);
            EXPECT_EQ(Control<wxChoice>(dialog, "ID_HORIZONTAL_CHOICE").GetString(10), "Number of start positions");
            EXPECT_EQ(wxWindow::FindFocus(), &Control<wxTextCtrl>(dialog, "ID_FILTER_TEXT"));
        });
        // The fallback replaces the stored source even though the dialog was cancelled. The
        // default of -1 tells a missing value from a stored 0.
        EXPECT_EQ(settings().ReadInt("/GUI/MapSelector/FilterRadio", -1), 0);
    }
}

// The pattern is "_" + the name up to its last '.' + "_": "__" for a name without one.
TEST_F(MapSelectDialogTest, RecentMapsAreThoseNamedInReplays)
{
    const wxString glass = "Glasswater Basin 1.3";
    ASSERT_NE(m_maps.Index(glass), wxNOT_FOUND);
    const struct {
        std::string replays;
        std::set<wxString> shown;
    } cases[] = {
        {"demos/20240405_Glasswater Basin 1_0.82.trp\ndemos/20240406_Glasswater Basin 1_0.82.trp", {glass}},
        {"demos/20240405_Glasswater_Basin_1.3_0.82.trp\ndemos/x__y.trp",
         {"Cinder Reach v2", "Hollow Spire v1", "Korrigan Steppe", "Saltmarsh Crossing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replays);
        Replays(c.replays);
        settings().WriteInt("/GUI/MapSelector/FilterRadio", 1);
        Run(wxID_OK, [&](MapSelectDialog& dialog) {
            EXPECT_TRUE(Control<wxRadioButton>(dialog, "ID_FILTER_RECENT").GetValue());
            EXPECT_TRUE(Control<wxRadioButton>(dialog, "ID_FILTER_RECENT").IsEnabled());
            EXPECT_TRUE(Loaded(dialog, c.shown.size()));
            EXPECT_EQ(Shown(dialog.Grid()), c.shown);
        });
        // A source that has maps to show stays as it was stored.
        EXPECT_EQ(settings().ReadInt("/GUI/MapSelector/FilterRadio", -1), 1);
    }
}

TEST_F(MapSelectDialogTest, TheTextFilterMatchesNameDescriptionAndAuthorInAnyCase)
{
    Replays("");
    // A value the dialog cannot produce, so that the empty string checked at the end must have
    // come from Run.
    wxString chosen = "none yet";
    const int result = Run(wxID_OK, [&](MapSelectDialog& dialog) {
        MapGridCtrl& grid = dialog.Grid();
        ASSERT_TRUE(Loaded(dialog, m_maps.size()));
        // Selects a map first, so that there is a selection for the filter to drop and a text in
        // the details pane that must survive it.
        Click(grid, CellCentre(grid, 0));
        ASSERT_NE(grid.GetSelectedMap(), nullptr);
        const wxString label = Control<wxStaticText>(dialog, "ID_MAP_NAME").GetLabel();

        const struct {
            const char* text;
            std::set<wxString> shown;
        } cases[] = {
            {"ilse", {"Cinder Reach v2", "Korrigan Steppe"}},
            {"ILSE BRANDT", {"Cinder Reach v2", "Korrigan Steppe"}},
            {"Safe Harbour", {"Glasswater Basin 1.3"}},
            {"spire", {"Hollow Spire v1"}},
            {"nothing like it", {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            Type(dialog, c.text);
            EXPECT_EQ(Shown(grid), c.shown);
            EXPECT_EQ(grid.GetSelectedMap(), nullptr);
            // The details keep showing the last selected map.
            EXPECT_EQ(Control<wxStaticText>(dialog, "ID_MAP_NAME").GetLabel(), label);
        }
        // An empty text lets everything through again, without the maps having to be added anew.
        Type(dialog, "");
        EXPECT_EQ(Shown(grid).size(), m_maps.size());
    }, &chosen);
    // OK is accepted with nothing selected, so a caller has to check GetSelectedMap for null even
    // after wxID_OK.
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(chosen, "");
}

TEST_F(MapSelectDialogTest, SortControlsOrderTheGridAndAreKeptAfterCancel)
{
    Replays("");
    // The keys run from 0 to 10. The bad index is written before Run, since the dialog reads it
    // when it opens.
    settings().WriteInt("/GUI/MapSelector/HorizontalSortkeyIndex", 42);
    Run(wxID_CANCEL, [&](MapSelectDialog& dialog) {
        MapGridCtrl& grid = dialog.Grid();
        ASSERT_TRUE(Loaded(dialog, m_maps.size()));
        auto& horizontal = Control<wxChoice>(dialog, "ID_HORIZONTAL_CHOICE");
        auto& vertical = Control<wxChoice>(dialog, "ID_VERTICAL_CHOICE");
        // An index that names no key falls back to the name.
        EXPECT_EQ(horizontal.GetSelection(), 0);
        EXPECT_EQ(Control<wxButton>(dialog, "ID_HORIZONTAL_DIRECTION").GetLabel(), ">");
        EXPECT_EQ(Control<wxButton>(dialog, "ID_VERTICAL_DIRECTION").GetLabel(), wxString::FromUTF8("\xe1\xb4\xa0"));
        EXPECT_EQ(grid.GetCells().front()->map.name, "Cinder Reach v2");

        // A selection for the direction buttons to clear: sorting again drops it, as the check
        // after them shows.
        Click(grid, CellCentre(grid, 0));
        ASSERT_NE(grid.GetSelectedMap(), nullptr);
        ASSERT_TRUE(PressButton(&dialog, Control<wxButton>(dialog, "ID_HORIZONTAL_DIRECTION").GetId()));
        ASSERT_TRUE(PressButton(&dialog, Control<wxButton>(dialog, "ID_VERTICAL_DIRECTION").GetId()));
        EXPECT_EQ(Control<wxButton>(dialog, "ID_HORIZONTAL_DIRECTION").GetLabel(), "<");
        EXPECT_EQ(Control<wxButton>(dialog, "ID_VERTICAL_DIRECTION").GetLabel(), wxString::FromUTF8("\xe1\xb4\xa7"));
        EXPECT_EQ(grid.GetSelectedMap(), nullptr);
        // Names falling down the list put Saltmarsh Crossing and Korrigan Steppe into the first
        // row of two, and the reversed row order keeps Saltmarsh Crossing in front. Both buttons
        // are needed for that.
        EXPECT_EQ(grid.GetCells().front()->map.name, "Saltmarsh Crossing");

        // By the number of start positions, most first in both directions.
        for (wxChoice* choice : {&vertical, &horizontal}) {
            // SetSelection changes the control without sending an event, so the choice event is
            // built and sent by hand to make the dialog sort.
            choice->SetSelection(MapGridCtrl::SortKey_PosCount);
            wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
            event.SetEventObject(choice);
            event.SetInt(MapGridCtrl::SortKey_PosCount);
            choice->GetEventHandler()->ProcessEvent(event);
        }
        const auto cells = grid.GetCells();
        // The vertical key brings the largest counts into the first row and the horizontal key
        // puts the largest of that row in front, so no map may exceed the first cell. Maps with
        // equal counts may stand in either order.
        for (const MapGridEntry* entry : cells)
            EXPECT_LE(entry->map.info.posCount, cells.front()->map.info.posCount) << entry->map.name;
    });
    // The sort settings are written on Cancel as well, and the 42 from the start is gone.
    EXPECT_EQ(settings().ReadInt("/GUI/MapSelector/HorizontalSortkeyIndex", -1), 10);
    EXPECT_EQ(settings().ReadInt("/GUI/MapSelector/VerticalSortkeyIndex", -1), 10);
    EXPECT_TRUE(settings().ReadBool("/GUI/MapSelector/HorizontalSortorder", false));
    EXPECT_TRUE(settings().ReadBool("/GUI/MapSelector/VerticalSortorder", false));

    // A second dialog has to open with what the first one stored, including the arrows on the
    // direction buttons.
    Run(wxID_CANCEL, [&](MapSelectDialog& dialog) {
        EXPECT_EQ(Control<wxChoice>(dialog, "ID_HORIZONTAL_CHOICE").GetSelection(), 10);
        EXPECT_EQ(Control<wxButton>(dialog, "ID_HORIZONTAL_DIRECTION").GetLabel(), "<");
        EXPECT_EQ(Control<wxButton>(dialog, "ID_VERTICAL_DIRECTION").GetLabel(), wxString::FromUTF8("\xe1\xb4\xa7"));
    });
}

TEST_F(MapSelectDialogTest, TheDetailsShowTheSelectedMap)
{
    Replays("");
    wxString chosen;
    const int result = Run(wxID_OK, [&](MapSelectDialog& dialog) {
        MapGridCtrl& grid = dialog.Grid();
        ASSERT_TRUE(Loaded(dialog, m_maps.size()));
        Click(grid, CellCentre(grid, 1));
        const CorvaneMap* map = grid.GetSelectedMap();
        ASSERT_NE(map, nullptr);
        const MapInfo& info = map->info;
        // The label holds the refined name, an empty line and the description in one text, so a
        // change to either part or to the separator shows here.
        EXPECT_EQ(Control<wxStaticText>(dialog, "ID_MAP_NAME").GetLabel(),
                  RefineMapname(map->name) + "\n\n" + info.description);
        auto& list = Control<wxListCtrl>(dialog, "ID_MAP_OPTS_LIST");
        const wxString rows[][2] = {
            {"Size", wxString::Format("%dx%d", info.width / 512, info.height / 512)},
            {"Windspeed", wxString::Format("%d-%d", info.minWind, info.maxWind)},
            {"Tidal strength", wxString::Format("%d", info.tidalStrength)},
            {"Gravity", wxString::Format("%d", info.gravity)},
            {"Extractor radius", wxString::Format("%d", info.extractorRadius)},
            {"Max metal", wxString::Format("%.3f", info.maxMetal)},
            {"Start positions", wxString::Format("%d", info.posCount)},
        };
        ASSERT_EQ(list.GetItemCount(), 7);
        for (int row = 0; row < 7; ++row) {
            EXPECT_EQ(list.GetItemText(row, 0), rows[row][0]);
            EXPECT_EQ(list.GetItemText(row, 1), rows[row][1]) << rows[row][0];
        }
        // The expected rows are built from the same map information as the shown ones, so
        // information that was never filled in would match itself. A size other than 0x0 shows
        // that real values arrived.
        EXPECT_NE(list.GetItemText(0, 1), "0x0");
        SaveScreenshot(&dialog, "mapselect-details");
    }, &chosen);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_FALSE(chosen.empty());
}

// At the dialog's first size, each map's details inside their controls: the name and
// description within the label as GTK breaks them into lines at its width, every label
// and value of the list within its column.
TEST_F(MapSelectDialogTest, EachMapsDetailsFitTheirControlsAtTheFirstSize)
{
    Replays("");
    // Stored before Run so that the dialog opens at this size, whatever size an earlier run left
    // behind.
    settings().SetWindowSize("MapSelector", wxSize(880, 600));
    Run(wxID_CANCEL, [&](MapSelectDialog& dialog) {
        MapGridCtrl& grid = dialog.Grid();
        ASSERT_TRUE(Loaded(dialog, m_maps.size()));
        auto& label = Control<wxStaticText>(dialog, "ID_MAP_NAME");
        auto& list = Control<wxListCtrl>(dialog, "ID_MAP_OPTS_LIST");
        const wxRect client(dialog.GetClientSize());
        for (std::size_t i = 0; i < m_maps.size(); ++i) {
            // Every cell is clicked in turn, so the longest name and description are among those
            // measured, wherever the sorting put them.
            Click(grid, CellCentre(grid, static_cast<int>(i)));
            ASSERT_NE(grid.GetSelectedMap(), nullptr);
            SCOPED_TRACE(grid.GetSelectedMap()->name);
            // The label and the list need a few passes of the event loop to lay out the new text
            // before they are measured.
            PumpFor(100);
            GtkWidget* widget = label.GetHandle();
            ASSERT_TRUE(GTK_IS_LABEL(widget));
            EXPECT_TRUE(gtk_label_get_line_wrap(GTK_LABEL(widget)));
            int lowest = 0;
            int natural = 0;
            // Asks GTK how tall the wrapped text wants to be at the label's present width. If that
            // is more than the label's height, the last lines are cut off.
            gtk_widget_get_preferred_height_for_width(widget, label.GetSize().x, &lowest, &natural);
            EXPECT_LE(natural, label.GetSize().y);
            ExpectCellsInsideColumns(list);
            for (wxWindow* control : {static_cast<wxWindow*>(&label), static_cast<wxWindow*>(&list)})
                EXPECT_TRUE(client.Contains(wxRect(dialog.ScreenToClient(control->GetScreenPosition()),
                                                   control->GetSize())))
                    << control->GetName();
            if (i == 0)
                SaveScreenshot(&dialog, "mapselect-details-fit");
        }
    });
}

// A double-click on a map ends the dialog with OK; one on empty space leaves it open.
TEST_F(MapSelectDialogTest, ADoubleClickOnAMapChoosesIt)
{
    Replays("");
    // Run is not used here, because its button press would come after the dialog had already been
    // ended by the double-click.
    for (bool on_map : {false, true}) {
        SCOPED_TRACE(on_map);
        MapSelectDialog dialog(&ui().mw(), ui());
        bool still_open = false;
        wxString chosen;
        // Queued before ShowModal and run by its event loop. The captured locals outlive the call
        // because ShowModal returns only after the dialog has ended.
        dialog.CallAfter([&] {
            MapGridCtrl& grid = dialog.Grid();
            EXPECT_TRUE(Loaded(dialog, m_maps.size()));
            // Selects another map first. The double-click on empty space then has to clear it, and
            // the one on cell 0 has to replace it.
            Click(grid, CellCentre(grid, 2));
            // Two pixels in from the top right corner, which has to lie beside the centred cells
            // for the first pass to mean anything.
            DoubleClick(grid, on_map ? CellCentre(grid, 0) : wxPoint(grid.GetClientSize().x - 2, 2));
            still_open = dialog.IsModal();
            if (dialog.GetSelectedMap() != nullptr)
                chosen = dialog.GetSelectedMap()->name;
            // Without this the pass on empty space would never leave ShowModal.
            if (still_open)
                EXPECT_TRUE(PressButton(&dialog, wxID_CANCEL));
        });
        const int result = dialog.ShowModal();
        EXPECT_EQ(still_open, !on_map);
        EXPECT_EQ(result, on_map ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(chosen.empty(), !on_map);
        EXPECT_EQ(dialog.GetSelectedMap() != nullptr, on_map);
    }
}

// Popular maps: those of the server's open battles, each once, an uninstalled one left out.
TEST_F(MapSelectDialogTest, PopularMapsAreThoseOfTheOpenBattles)
{
    Replays("");
    FakeLobbyServer lobby{AnyEngineGreeting()};
    LogInAsAlice(lobby);
    const wxString map = "Korrigan Steppe";
    // The battle message carries the hash as signed decimal text, so the installed map's own hash
    // is converted to that form.
    const std::string hash = HashToSignedText(corvane().GetMap(map).hash).utf8_string();
    int id = 7;
    // Battles 7 and 8 are on the same map and battle 9 is on one that is not installed, which
    // covers the duplicate and the unknown map in one go.
    for (const wxString& name : {map, map, wxString("Nowhere Fields")})
        lobby.SendLine("BATTLEOPENED " + std::to_string(id++) + " 0 0 bob 10.0.0.1 8452 8 0 0 " + hash + " " +
                       name.utf8_string() + "\tby bob\tVeldt Wars 3.1");
    // Battle 9 is sent last and the lines are handled in order, so once it exists the other two do
    // as well. The dialog must open after that, or it would find no popular maps and fall back to
    // all.
    ASSERT_TRUE(PumpUntil([&] { return ui().GetServer().BattleExists(9); }));
    settings().WriteInt("/GUI/MapSelector/FilterRadio", 2);
    Run(wxID_CANCEL, [&](MapSelectDialog& dialog) {
        EXPECT_TRUE(Control<wxRadioButton>(dialog, "ID_FILTER_POPULAR").IsEnabled());
        EXPECT_TRUE(Control<wxRadioButton>(dialog, "ID_FILTER_POPULAR").GetValue());
        // Three battles leave a single cell.
        EXPECT_TRUE(Loaded(dialog, 1));
        EXPECT_EQ(Shown(dialog.Grid()), std::set<wxString>{map});
        // Back to all maps: those the grid holds already show at once.
        wxRadioButton& all = Control<wxRadioButton>(dialog, "ID_FILTER_ALL");
        // Setting the button from code sends no event, so the one a user's click would cause is
        // sent by hand.
        all.SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, all.GetId());
        event.SetEventObject(&all);
        all.GetEventHandler()->ProcessEvent(event);
        // Checked before any pumping: the map loaded for the popular source is shown without a new
        // request having to finish first.
        EXPECT_TRUE(dialog.Grid().FindShown(map) != nullptr);
        EXPECT_TRUE(Loaded(dialog, m_maps.size()));
    });
    // Switching the source is remembered although the dialog was cancelled.
    EXPECT_EQ(settings().ReadInt("/GUI/MapSelector/FilterRadio", -1), 0);
}

}  // namespace
