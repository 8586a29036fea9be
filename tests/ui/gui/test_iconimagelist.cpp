// The icon list: its fixed order, the getters that turn states into indexes, the colour
// boxes and the combined ready icons, and a contact sheet of every icon.
#include "ui/iconimagelist.h"

#include "model/modeltest.h"
#include "model/userstatus.h"
#include "ui/flags.h"

#include "support/logcapture.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

// Reads the icon list back as indexes and pixels and compares them with literal values. A cell is
// fetched as an image, single pixels are tested for clearness or turned into text, and expected
// colours are written in the same text form. The tests work on the one list that icons() returns,
// and pictures added on request stay in it, so checks of growth compare with a count taken just
// before.
wxImage IconPixels(int index)
{
    return icons().GetBitmap(index).ConvertToImage();
}

// An alpha channel decides if there is one, otherwise the mask colour does. An image with neither
// counts as opaque, and so does a pixel that is only partly clear.
bool Transparent(const wxImage& image, int x, int y)
{
    if (image.HasAlpha())
        return image.GetAlpha(x, y) == 0;
    return image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
           image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue();
}

// A pixel's colour as text, so that failures show it.
std::string At(const wxImage& image, int x, int y)
{
    return wxString::Format("%d,%d,%d", image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).ToStdString();
}

std::string Rgb(int r, int g, int b)
{
    return wxString::Format("%d,%d,%d", r, g, b).ToStdString();
}

// Pins the indexes as literal numbers, so an icon inserted early in the order shows as a shift of
// the later ones. Some names share a cell: 25 is both the open battle and the ready icon.
TEST(IconImageList, FixedIconsTakeTheirPlaces)
{
    IconImageList& list = icons();
    EXPECT_EQ(list.IconModerator, 0);
    EXPECT_EQ(list.IconBot, 4);
    EXPECT_EQ(list.IconOperatorInGame, 14);
    EXPECT_EQ(list.IconSortUp, 15);
    EXPECT_EQ(list.IconSortDown, 16);
    EXPECT_EQ(list.IconRank6, 24);
    EXPECT_EQ(list.IconBattleOpen, 25);
    EXPECT_EQ(list.IconReady, 25);
    EXPECT_EQ(list.IconBattleLocked, 29);
    EXPECT_EQ(list.IconNotReady, 29);
    EXPECT_EQ(list.IconBattleStarted, 33);
    EXPECT_EQ(list.IconBattleStartedLocked, 34);
    EXPECT_EQ(list.IconNotReadySyncUnknown, 38);
    EXPECT_EQ(list.IconSpectator, 41);
    EXPECT_EQ(list.IconChannelOptions, 46);
    for (int team : {0, 1, 2})
        EXPECT_EQ(list.GetColourIcon(team), 47 + team);
    EXPECT_EQ(list.IconUnknownFlag, 50);
    EXPECT_EQ(list.IconFlagsFirst, 51);
    // The 242 flags that AddFlagImages adds run from 51 to 292, which puts the blank icon at 51 +
    // 242 = 293.
    EXPECT_EQ(list.IconBlank, 293);
    for (int blank : {list.IconEmpty, list.IconNone, list.IconNoState, list.IconRankNone})
        EXPECT_EQ(blank, 293);
    EXPECT_EQ(list.IconSyncWarning, 294);
    // A lower bound, since the list grows past its fixed icons when other tests ask for ready
    // icons or colour boxes.
    EXPECT_GE(list.GetImageCount(), 295);

    int width = 0, height = 0;
    ASSERT_TRUE(list.GetSize(0, width, height));
    EXPECT_EQ(wxSize(width, height), wxSize(16, 16));
    // Index 33 repeats the crossed swords; 34 lays them over the red disc.
    EXPECT_EQ(IconPixels(33).GetData()[0], IconPixels(10).GetData()[0]);
    const wxImage started_locked = IconPixels(34);
    const wxImage swords = IconPixels(10);
    const wxImage red = IconPixels(29);
    EXPECT_EQ(At(started_locked, 8, 2), At(red, 8, 2));   // the disc, clear of the swords
    EXPECT_EQ(At(started_locked, 8, 8), At(swords, 8, 8)); // where the blades cross
    const wxImage blank = IconPixels(list.IconBlank);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_TRUE(Transparent(blank, x, y)) << x << "," << y;
}

// A code's index is the first flag's place plus its position in the flag table: "FAM" stands at
// position 67 and gives 118. A code without a flag gives the unknown-flag icon.
TEST(IconImageList, FlagIconsFollowTheFlagTable)
{
    IconImageList& list = icons();
    LogCapture log(LogCapture::kThisThread);
    EXPECT_EQ(list.GetFlagIcon("AD"), 51);
    EXPECT_EQ(list.GetFlagIcon("FAM"), 51 + 67);
    EXPECT_EQ(list.GetFlagIcon("ZW"), 292);
    EXPECT_EQ(list.GetFlagIcon("AQ"), list.IconUnknownFlag);
    EXPECT_EQ(list.GetFlagIcon(""), list.IconUnknownFlag);
    EXPECT_EQ(log.Lines().size(), 1u); // AQ only

    // Each flag is its own picture; "FAM" has blue, red and green stripes.
    EXPECT_NE(IconPixels(list.GetFlagIcon("DE")).GetData()[3 * (16 * 7 + 8)],
              IconPixels(list.GetFlagIcon("FR")).GetData()[3 * (16 * 7 + 8)]);
    const wxImage fam = IconPixels(list.GetFlagIcon("FAM"));
    EXPECT_GT(fam.GetBlue(2, 7), 150);
    EXPECT_GT(fam.GetRed(8, 7), 150);
    EXPECT_GT(fam.GetGreen(13, 7), 100);
    EXPECT_TRUE(Transparent(fam, 8, 0));
}

TEST(IconImageList, AddFlagImagesAddsEveryFlagInOrder)
{
    // A list of its own, so the shared one gains no second set of flags. The bitmap put in first
    // makes the returned index 1, which shows that the function reports where the flags start.
    wxImageList list(16, 16, true, 1);
    list.Add(wxBitmap(16, 16));
    EXPECT_EQ(AddFlagImages(list), 1);
    EXPECT_EQ(list.GetImageCount(), 1 + 242);
}

// Rank 0 gets its icon only when showlowest is set and the blank one otherwise. For rank 7, past
// the last known rank, the flag makes no difference: the icon is the unknown one.
TEST(IconImageList, RankIcons)
{
    IconImageList& list = icons();
    struct Case {
        unsigned int rank;
        bool showlowest;
        int icon;
    } const cases[] = {
        {0, false, list.IconBlank}, {0, true, list.IconRank0}, {1, false, list.IconRank1},
        {6, true, list.IconRank6},  {7, true, list.IconRankUnknown}, {7, false, list.IconRankUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.GetRankIcon(c.rank, c.showlowest), c.icon) << c.rank << " " << c.showlowest;
    EXPECT_EQ(list.GetHostIcon(false), list.IconHost);
    EXPECT_EQ(list.GetHostIcon(true), list.IconHostSpectator);
}

// The family is chosen first, bot before moderator before channel operator before plain user, and
// the state within it second. In game wins over the rest; after that bots show the room before
// away, the others away before the room. A moderating bot with operator rights thus gets the plain
// bot icon.
TEST(IconImageList, UserStateIconsByFamilyThenState)
{
    IconImageList& list = icons();
    enum { Bot = 1, Mod = 2, InGame = 4, Away = 8 };
    struct Case {
        int status;
        bool chanop;
        bool inbroom;
        int icon;
    } const cases[] = {
        {Bot | InGame | Away, false, true, list.IconBotInGame},
        {Bot | Away, false, true, list.IconBotInRoom}, // the room before away, for bots only
        {Bot | Away, false, false, list.IconBotAway},
        {Bot | Mod, true, false, list.IconBot},
        {Mod | InGame, true, true, list.IconModeratorInGame},
        {Mod | Away, false, true, list.IconModeratorAway},
        {Mod, true, true, list.IconModeratorInRoom},
        {Mod, true, false, list.IconModerator},
        {InGame | Away, true, false, list.IconOperatorInGame},
        {Away, true, true, list.IconOperatorAway},
        {0, true, true, list.IconOperatorInRoom},
        {0, true, false, list.IconOperator},
        {InGame | Away, false, true, list.IconInGame},
        {Away, false, true, list.IconAway},
        {0, false, true, list.IconInRoom},
        {0, false, false, list.IconBlank},
    };
    for (const Case& c : cases) {
        UserStatus us;
        us.bot = (c.status & Bot) != 0;
        us.moderator = (c.status & Mod) != 0;
        us.in_game = (c.status & InGame) != 0;
        us.away = (c.status & Away) != 0;
        EXPECT_EQ(list.GetUserListStateIcon(us, c.chanop, c.inbroom), c.icon)
            << c.status << " " << c.chanop << " " << c.inbroom;
    }
}

// The arguments are spectator, ready, sync and bot. Sync 1 leaves the base icon as it is, while 0
// and 2 both lay the warning over it. The combined picture is kept per base, not per set of
// arguments.
TEST(IconImageList, ReadyIconsCombineTheSyncWarningOncePerBase)
{
    IconImageList& list = icons();
    // Synced players keep their base: a bot wins over ready, a spectator over ready.
    EXPECT_EQ(list.GetReadyIcon(false, true, 1, true), list.IconBot);
    EXPECT_EQ(list.GetReadyIcon(true, true, 1, false), list.IconSpectator);
    EXPECT_EQ(list.GetReadyIcon(false, true, 1, false), list.IconReady);
    EXPECT_EQ(list.GetReadyIcon(false, false, 1, false), list.IconNotReady);

    // New pictures go to the end of the list, so the first combined icon must land at the old
    // count. That holds as long as nothing has asked for an unsynced ready icon earlier in the
    // process.
    const int count = list.GetImageCount();
    const int ready_unsynced = list.GetReadyIcon(false, true, 2, false);
    EXPECT_EQ(ready_unsynced, count);
    EXPECT_EQ(list.GetReadyIcon(false, true, 2, false), ready_unsynced);
    EXPECT_EQ(list.GetReadyIcon(false, true, 0, false), ready_unsynced); // unknown shares it
    EXPECT_EQ(list.GetImageCount(), count + 1);

    const int bot_unsynced = list.GetReadyIcon(false, true, 0, true);
    EXPECT_EQ(bot_unsynced, count + 1);
    // Spectator, not ready and the other unsynced value: the bot still decides the base, so the
    // kept picture is found again.
    EXPECT_EQ(list.GetReadyIcon(true, false, 2, true), bot_unsynced);

    // The warning lies over the base, and the base's clear parts stay clear.
    const wxImage combined = IconPixels(ready_unsynced);
    const wxImage warning = IconPixels(list.IconSyncWarning);
    const wxImage base = IconPixels(list.IconReady);
    EXPECT_EQ(At(combined, 5, 5), At(base, 5, 5));
    EXPECT_EQ(At(combined, 12, 13), At(warning, 12, 13));
    const wxImage bot = IconPixels(bot_unsynced);
    EXPECT_TRUE(Transparent(bot, 0, 0));
    EXPECT_TRUE(Transparent(bot, 15, 0));
}

TEST(IconImageList, ColourBoxesArePaintedPerTeam)
{
    IconImageList& list = icons();
    // Teams 0 to 2 have built-in boxes; a team not yet painted gives -1. Team 3 must therefore not
    // be painted by an earlier test.
    EXPECT_EQ(list.GetColourIcon(3), -1);
    EXPECT_EQ(list.GetColourIcon(-1), -1);

    list.SetColourIcon(3, wxColour(200, 100, 255));
    const int index = list.GetColourIcon(3);
    EXPECT_GE(index, 295);
    wxImage box = IconPixels(index);
    EXPECT_TRUE(Transparent(box, 0, 0));
    EXPECT_EQ(At(box, 2, 7), Rgb(0, 0, 0));       // the outline
    EXPECT_EQ(At(box, 3, 7), Rgb(255, 180, 255)); // the ring: plus 80, capped
    EXPECT_EQ(At(box, 7, 7), Rgb(200, 100, 255)); // the fill

    // Another colour for the team repaints the same icon.
    const int count = list.GetImageCount();
    list.SetColourIcon(3, wxColour(2, 2, 2));
    EXPECT_EQ(list.GetColourIcon(3), index);
    EXPECT_EQ(list.GetImageCount(), count);
    // The image is a copy, so it has to be read again to see the new paint.
    box = IconPixels(index);
    EXPECT_EQ(At(box, 3, 7), Rgb(82, 82, 82));
    EXPECT_EQ(At(box, 7, 7), Rgb(2, 2, 2));

    // The built-in boxes are pure colours with their lighter rings.
    const wxImage red = IconPixels(list.GetColourIcon(0));
    EXPECT_EQ(At(red, 7, 7), Rgb(255, 0, 0));
    EXPECT_EQ(At(red, 3, 7), Rgb(255, 80, 80));
}

TEST(IconImageList, ColourBoxesArePaintedPerColourAndTheirNumberIsBounded)
{
    IconImageList& list = icons();
    const int purple = list.GetColourBox(wxColour(200, 100, 255));
    EXPECT_EQ(list.GetColourBox(wxColour(200, 100, 255)), purple);
    const wxImage box = IconPixels(purple);
    EXPECT_TRUE(Transparent(box, 0, 0));
    EXPECT_EQ(At(box, 2, 7), Rgb(0, 0, 0));
    EXPECT_EQ(At(box, 3, 7), Rgb(255, 180, 255));
    EXPECT_EQ(At(box, 7, 7), Rgb(200, 100, 255));
    // A team's box is another icon: painting it leaves the colour's alone.
    list.SetColourIcon(7, wxColour(1, 2, 3));
    EXPECT_NE(list.GetColourIcon(7), purple);
    EXPECT_EQ(At(IconPixels(purple), 7, 7), Rgb(200, 100, 255));

    // A peer that walks through colours makes the list grow only so far.
    const int before = list.GetImageCount();
    // The 3000 values are distinct: the largest, 2999 * 4099 = 12292901, is still below 2^24, so
    // the mask cuts nothing off. That is well past the 1024 boxes by which the list may grow.
    for (int i = 0; i < 3000; ++i)
        list.GetColourBox(wxColour(static_cast<unsigned long>(i) * 4099u & 0xFFFFFF));
    EXPECT_LE(list.GetImageCount() - before, 1024);
    const wxColour last(2999u * 4099u & 0xFFFFFF);
    // Even after the limit is passed, the newest colour must come back with its own pixels, not
    // those of an earlier box.
    EXPECT_EQ(At(IconPixels(list.GetColourBox(last)), 7, 7), Rgb(last.Red(), last.Green(), last.Blue()));
}

// A running game outranks the rest: only the lock still changes the icon, and the text stays the
// same. Otherwise lock, fullness and password together select the icon, while the text looks at
// lock and password alone, so a full battle still reads as open.
TEST(IconImageList, BattleStatusIconsAndTexts)
{
    IconImageList& list = icons();
    enum { InGame = 1, Locked = 2, Full = 4, Password = 8 };
    struct Case {
        int state;
        int icon;
        const char* text;
    } const cases[] = {
        {InGame | Locked | Full | Password, list.IconBattleStartedLocked, "Game has already started"},
        {InGame | Locked, list.IconBattleStartedLocked, "Game has already started"},
        {InGame | Full | Password, list.IconBattleStarted, "Game has already started"},
        {InGame, list.IconBattleStarted, "Game has already started"},
        {0, list.IconBattleOpen, "Game is open for players"},
        {Password, list.IconBattleOpenPassword, "You need a password to join"},
        {Full, list.IconBattleOpenFull, "Game is open for players"},
        {Full | Password, list.IconBattleOpenFullPassword, "You need a password to join"},
        {Locked, list.IconBattleLocked, "Game is closed"},
        {Locked | Password, list.IconBattleLockedPassword, "Game is closed (and passworded)"},
        {Locked | Full, list.IconBattleLockedFull, "Game is closed"},
        {Locked | Full | Password, list.IconBattleLockedFullPassword, "Game is closed (and passworded)"},
    };
    for (const Case& c : cases) {
        LocalBattle battle;
        // Two members, one of them a spectator: full with room for one player.
        battle.OnBotAdded("bot", UserBattleStatus());
        battle.OnBotAdded("other", UserBattleStatus());
        battle.SetSpectators(1);
        // Two members less one spectator leave one player: a limit of 1 is reached, a limit of 4
        // is not.
        battle.SetMaxPlayers((c.state & Full) ? 1 : 4);
        battle.SetInGame((c.state & InGame) != 0);
        battle.SetIsLocked((c.state & Locked) != 0);
        battle.SetIsPassworded((c.state & Password) != 0);
        ASSERT_EQ(battle.IsFull(), (c.state & Full) != 0) << c.state;
        EXPECT_EQ(list.GetBattleStatusIcon(battle), c.icon) << c.state;
        EXPECT_EQ(list.GetBattleStatus(battle), c.text) << c.state;
    }
}

// Every icon of the list on a white ground, 24 a row, saved as a test artefact.
class ContactSheet : public wxPanel
{
public:
    ContactSheet(wxWindow* parent, int count) : wxPanel(parent), m_count(count)
    {
        SetBackgroundColour(*wxWHITE);
        // Rounds the rows up so that a partly filled last row fits: 295 icons give (295 + 23) / 24
        // = 13 rows, 260 pixels.
        SetMinSize(wxSize(kColumns * kCell, (count + kColumns - 1) / kColumns * kCell));
        Bind(wxEVT_PAINT, &ContactSheet::OnPaint, this);
    }

    static const int kColumns = 24;
    static const int kCell = 20;

private:
    void OnPaint(wxPaintEvent&)
    {
        // A paint handler has to create a wxPaintDC even if it draws nothing, or the window stays
        // marked for repainting.
        wxPaintDC dc(this);
        for (int i = 0; i < m_count; ++i)
            icons().Draw(i, dc, i % kColumns * kCell + 2, i / kColumns * kCell + 2, wxIMAGELIST_DRAW_TRANSPARENT);
    }

    int m_count;
};

TEST(IconImageList, ContactSheetOfEveryIcon)
{
    IconImageList& list = icons();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Icons");
    auto* sheet = new ContactSheet(frame, list.GetImageCount());
    frame->SetClientSize(sheet->GetMinSize());
    frame->Show();
    const wxString path = SaveScreenshot(frame, "iconimagelist");
    EXPECT_FALSE(path.empty());
    const wxImage shot = GrabWindow(frame);
    // Destroyed before the assertion, which on failure would leave the test early with the window
    // still open.
    frame->Destroy();
    ASSERT_TRUE(shot.IsOk());
    // The cell of the unknown flag is not the ground.
    const int x = 50 % ContactSheet::kColumns * ContactSheet::kCell + 10;
    // Icon 50 sits in column 2 of row 2, so the point is (50, 50), the middle of its cell.
    const int y = 50 / ContactSheet::kColumns * ContactSheet::kCell + 10;
    EXPECT_NE(At(shot, x, y), Rgb(255, 255, 255));
}

} // namespace
