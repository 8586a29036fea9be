// Interface state: window geometry, sort orders, filter profiles, presets, palettes
// and the download resume list.
#include "test_settings_keys_fixture.h"

#include <algorithm>

#include <wx/settings.h>

#include "battlelist/battlelistfiltervalues.h"
#include "replays/replayfilterprofile.h"

// Positions are held between 0 and the screen size less 20, sizes between the minimum and the full
// screen. On a screen 1920 wide, a left of 2020 is stored as 1900 and a width of 2420 as 1920. The
// clamping happens in the setters, so the stored text already shows it.
TEST_F(KeysTest, WindowGeometryIsClampedToTheScreen)
{
    const int screen_w = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    const int screen_h = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    // GTK knows no minimum window size (-1); one pixel stands in for it.
    const int min_w = std::max(wxSystemSettings::GetMetric(wxSYS_WINDOWMIN_X), 1);
    const int min_h = std::max(wxSystemSettings::GetMetric(wxSYS_WINDOWMIN_Y), 1);
    // Guards the table: on a screen no larger than this, a left of 40 might not lie inside the
    // allowed range, and the expected values would mean nothing.
    ASSERT_GT(screen_w, 100);
    ASSERT_GT(screen_h, 100);

    const struct {
        // A pointer to member, so one loop can drive all four setters; the entry name beside it
        // has to match the setter.
        void (Settings::*set)(const wxString&, int);
        const char* entry;
        int value;
        int stored;
    } cases[] = {
        {&Settings::SetWindowLeft, "left", -300, 0},
        {&Settings::SetWindowLeft, "left", 40, 40},
        {&Settings::SetWindowLeft, "left", screen_w + 100, screen_w - 20},
        {&Settings::SetWindowTop, "top", -1, 0},
        {&Settings::SetWindowTop, "top", screen_h, screen_h - 20},
        {&Settings::SetWindowWidth, "width", -300, min_w},
        {&Settings::SetWindowWidth, "width", 0, min_w},
        {&Settings::SetWindowWidth, "width", screen_w + 500, screen_w},
        {&Settings::SetWindowHeight, "height", -1, min_h},
        {&Settings::SetWindowHeight, "height", screen_h + 1, screen_h},
    };
    for (const auto& c : cases) {
        // The entry name alone would not tell rows apart, as each appears several times, so the
        // value is traced too.
        SCOPED_TRACE(wxString::Format("%s %d", c.entry, c.value));
        (S().*c.set)("MAINWINDOW", c.value);
        EXPECT_EQ(RawValue(S(), wxString("/GUI/MAINWINDOW/") + c.entry), wxString::Format("%d", c.stored));
    }

    // The combined setters clamp each coordinate on its own: -50 becomes 0 while 60 stays. The
    // size passes unchanged only on a screen of at least 770 by 580.
    S().SetWindowPos("SETTINGSFRAME", wxPoint(-50, 60));
    S().SetWindowSize("SETTINGSFRAME", wxSize(770, 580));
    // The fallback (1, 1) equals none of the expected values, so getting it back would mean that
    // the entries were not found.
    EXPECT_EQ(S().GetWindowPos("SETTINGSFRAME", wxPoint(1, 1)), wxPoint(0, 60));
    EXPECT_EQ(S().GetWindowSize("SETTINGSFRAME", wxSize(1, 1)), wxSize(770, 580));

    // A fresh window gets its defaults back, recorded, and unclamped.
    EXPECT_EQ(S().GetWindowPos("CHANNELCHOOSER", wxDefaultPosition), wxDefaultPosition);
    // wxDefaultPosition is (-1, -1). A setter would turn that into 0 and pin the window to the
    // corner, so the getter must record the default without clamping it.
    EXPECT_EQ(RawValue(S(), "/GUI/CHANNELCHOOSER/left"), "-1");
    EXPECT_EQ(RawValue(S(), "/GUI/CHANNELCHOOSER/top"), "-1");
}

// An unknown column reads as width 0, and that 0 is recorded. The spelling "ColoumnWidths" is part
// of the stored path; changing it would leave widths in existing files unread.
TEST_F(KeysTest, ColumnWidthsLiveUnderTheRelativeKey)
{
    EXPECT_EQ(S().GetColumnWidth("BattleListCtrl", 3), 0);
    EXPECT_EQ(RawValue(S(), "/GUI/ColoumnWidths/BattleListCtrl/3"), "0");
    S().SetColumnWidth("BattleListCtrl", 3, 120);
    EXPECT_EQ(S().GetColumnWidth("BattleListCtrl", 3), 120);
}

TEST_F(KeysTest, SortOrdersRoundTripByLevel)
{
    using Order = std::map<int, SortOrderEntry>;
    // Compares levels, columns and directions. The sizes are compared first, so finding every
    // level of one map in the other is enough to prove them equal.
    auto same = [](const Order& a, const Order& b) {
        if (a.size() != b.size())
            return false;
        for (const auto& [level, e] : a) {
            auto it = b.find(level);
            if (it == b.end() || it->second.col != e.col || it->second.direction != e.direction)
                return false;
        }
        return true;
    };

    // A list with no stored order gives an empty map, not a made-up first level.
    EXPECT_TRUE(S().GetSortOrder("ReplayListCtrl").empty());

    // Each item reads as level, then column and direction, so level 1 sorts by column 2 with
    // direction 1.
    const Order three = {{0, {4, 0}}, {1, {2, 1}}, {2, {7, 0}}};
    S().SetSortOrder("ReplayListCtrl", three);
    Reopen();
    EXPECT_TRUE(same(S().GetSortOrder("ReplayListCtrl"), three));

    // Writing fewer levels leaves the rest as stored.
    S().SetSortOrder("ReplayListCtrl", {{0, {1, 1}}, {1, {0, 0}}});
    // Levels 0 and 1 are replaced, and level 2 is still {7, 0} from the earlier call. A caller
    // that wants a shorter order can't get it by passing fewer levels.
    EXPECT_TRUE(same(S().GetSortOrder("ReplayListCtrl"), Order{{0, {1, 1}}, {1, {0, 0}}, {2, {7, 0}}}));

    // Levels are read by number: groups "0" and "2" give levels 0 and 1, the second
    // from the defaults (col = level, dir = 1), which are then recorded.
    WriteFile(m_user_dir + "/vossmere.conf",
              "[UI/SortOrder/NickListCtrl/0]\ncol=3\ndir=0\n[UI/SortOrder/NickListCtrl/2]\ncol=9\ndir=0\n");
    m_store = Open();
    // Two groups mean that two levels are read, 0 and 1. Group "2" only adds to the count: its
    // col=9 appears nowhere in the result.
    EXPECT_TRUE(same(S().GetSortOrder("NickListCtrl"), Order{{0, {3, 0}}, {1, {1, 1}}}));
    EXPECT_EQ(RawValue(S(), "/UI/SortOrder/NickListCtrl/1/col"), "1");
    EXPECT_EQ(RawValue(S(), "/UI/SortOrder/NickListCtrl/1/dir"), "1");
    // The current path must be back at the root after the reads. Left inside a sort group, it
    // would make later relative keys resolve beneath that group.
    EXPECT_EQ(S().Config().GetPath(), "");
}

TEST_F(KeysTest, BattleFilterProfilesRoundTrip)
{
    // Reading a profile that was never saved gives the defaults and records them, as the raw
    // checks below show for one text and one flag.
    const BattleListFilterValues fresh = S().GetBattleFilterValues("default");
    EXPECT_TRUE(fresh.status_locked && fresh.status_passworded && fresh.status_start && fresh.status_full
                && fresh.status_open);
    EXPECT_FALSE(fresh.map_show || fresh.mod_show || fresh.highlighted_only);
    EXPECT_EQ(fresh.rank, "All");
    EXPECT_EQ(fresh.rank_mode, "<");
    EXPECT_EQ(fresh.maxplayer_mode, "=");
    EXPECT_EQ(fresh.host, "");
    EXPECT_EQ(RawValue(S(), "/BattleFilter/default/rank_mode"), "<");
    EXPECT_EQ(RawValue(S(), "/BattleFilter/default/status_open"), "1");

    // The flags alternate and the non-mode texts all differ, so two neighbouring fields swapped
    // between setter and getter would be noticed.
    BattleListFilterValues v;
    v.status_locked = false;
    v.status_passworded = true;
    v.status_start = false;
    v.status_full = true;
    v.status_open = false;
    v.map_show = true;
    v.mod_show = false;
    v.highlighted_only = true;
    v.host = "Hoster";
    // The semicolon and the quotes test that such characters survive being written to the file and
    // parsed again.
    v.description = "1v1 only; no \"noobs\"";
    v.map = "Tundra";
    v.mod = "Tarnel Wars";
    v.rank = "3";
    v.player_num = "2";
    v.maxplayer = "8";
    v.spectator = "1";
    v.rank_mode = ">";
    v.player_mode = "<";
    v.maxplayer_mode = ">";
    v.spectator_mode = "=";
    S().SetBattleFilterValues(v, "x");
    // Saving a profile also makes it the last used one; no separate call is needed.
    EXPECT_EQ(S().GetLastBattleFilterProfileName(), "x");
    EXPECT_EQ(RawValue(S(), "/BattleFilter/x/map_show"), "1");
    Reopen();

    const BattleListFilterValues r = S().GetBattleFilterValues("x");
    EXPECT_EQ(r.status_locked, v.status_locked);
    EXPECT_EQ(r.status_passworded, v.status_passworded);
    EXPECT_EQ(r.status_start, v.status_start);
    EXPECT_EQ(r.status_full, v.status_full);
    EXPECT_EQ(r.status_open, v.status_open);
    EXPECT_EQ(r.map_show, v.map_show);
    EXPECT_EQ(r.mod_show, v.mod_show);
    EXPECT_EQ(r.highlighted_only, v.highlighted_only);
    // Pairs what was read with what was saved, so that one loop can compare the text fields.
    const std::pair<wxString, wxString> texts[] = {
        {r.host, v.host},           {r.description, v.description},   {r.map, v.map},
        {r.mod, v.mod},             {r.rank, v.rank},                 {r.player_num, v.player_num},
        {r.maxplayer, v.maxplayer}, {r.spectator, v.spectator},       {r.rank_mode, v.rank_mode},
        {r.player_mode, v.player_mode}, {r.maxplayer_mode, v.maxplayer_mode}, {r.spectator_mode, v.spectator_mode},
    };
    for (const auto& [got, want] : texts)
        EXPECT_EQ(got, want);
    // Asked again after the reload, to show that the name was saved with the profile and that
    // reading values does not change it.
    EXPECT_EQ(S().GetLastBattleFilterProfileName(), "x");
}

TEST_F(KeysTest, ReplayFilterProfilesRoundTrip)
{
    const ReplayFilterProfile fresh = S().GetReplayFilterValues("default");
    EXPECT_FALSE(fresh.map_show || fresh.mod_show);
    EXPECT_EQ(fresh.filesize_mode, ">");
    EXPECT_EQ(fresh.duration_mode, ">");
    EXPECT_EQ(fresh.player_mode, "=");
    EXPECT_EQ(fresh.player_num, "All");
    EXPECT_EQ(fresh.duration, "");

    // Each field whose default was checked above gets another value here, for example "<" for
    // player_mode in place of "=". An entry lost in the file would come back as the default and
    // fail the comparison.
    ReplayFilterProfile v;
    v.map_show = true;
    v.mod_show = true;
    v.map = "Tundra";
    v.mod = "Tarnel Wars";
    v.filesize = "512";
    v.duration = "600";
    v.player_num = "4";
    v.player_mode = "<";
    v.filesize_mode = "=";
    v.duration_mode = "<";
    S().SetReplayFilterValues(v, "mine");
    Reopen();
    const ReplayFilterProfile r = S().GetReplayFilterValues("mine");
    EXPECT_TRUE(r.map_show);
    EXPECT_TRUE(r.mod_show);
    const std::pair<wxString, wxString> texts[] = {
        {r.map, v.map},           {r.mod, v.mod},                 {r.filesize, v.filesize},
        {r.duration, v.duration}, {r.player_num, v.player_num},   {r.player_mode, v.player_mode},
        {r.filesize_mode, v.filesize_mode}, {r.duration_mode, v.duration_mode},
    };
    for (const auto& [got, want] : texts)
        EXPECT_EQ(got, want);
    // The test never sets this name itself; SetReplayFilterValues records it.
    EXPECT_EQ(S().GetLastReplayFilterProfileName(), "mine");
}

TEST_F(KeysTest, HostingPresetsAndTheirGameDefaults)
{
    S().SetHostingPreset("P", 0, {{"startmetal", "1000"}, {"commander", "1"}});
    S().SetHostingPreset("P", 0, {{"startenergy", "500"}});  // replaces the group
    S().SetHostingPreset("Q", 1, {{"tidal", "20"}});
    // Only the second call's option is left. Had the two calls been merged, "startmetal" and
    // "commander" would still be here.
    EXPECT_EQ(S().GetHostingPreset("P", 0), (std::map<wxString, wxString>{{"startenergy", "500"}}));
    // Group 2 was never written for this preset and reads as an empty map.
    EXPECT_TRUE(S().GetHostingPreset("P", 2).empty());
    const wxArrayString presets = S().GetPresetList();
    // "P" was saved twice and is listed once.
    EXPECT_EQ(presets.size(), 2u);

    S().SetModDefaultPresetName("Tarnel Wars", "P");
    S().SetModDefaultPresetName("Other Game", "Q");
    S().SetModDefaultPresetName("Third Game", "p");
    // Deleting a preset also clears it as the default of games that name it, so no game points to
    // a preset that is gone. The match is by exact letter case: "Tarnel Wars" loses "P", while
    // "Third Game" keeps "p".
    S().DeletePreset("P");
    EXPECT_EQ(S().GetPresetList(), wxArrayString(1, "Q"));
    EXPECT_EQ(S().GetModDefaultPresetName("Tarnel Wars"), "");
    EXPECT_EQ(S().GetModDefaultPresetName("Other Game"), "Q");
    EXPECT_EQ(S().GetModDefaultPresetName("Third Game"), "p");
}

TEST_F(KeysTest, CustomPalettesStoreHtmlAndWhiteForUnset)
{
    // An unknown palette reads as white throughout, and the read records it up to the last slot,
    // number 15.
    const wxColourData fresh = S().GetCustomColors("Default");
    for (int i = 0; i < wxColourData::NUM_CUSTOM; ++i)
        EXPECT_EQ(fresh.GetCustomColour(i), wxColour(255, 255, 255)) << i;
    EXPECT_EQ(RawValue(S(), "/CustomColors/Default/15"), "#FFFFFF");

    wxColourData data;
    data.SetCustomColour(0, wxColour(1, 2, 3));
    // A default-constructed wxColour is not valid and has no components to write, so white is
    // stored in its place.
    data.SetCustomColour(5, wxColour());  // never set
    S().SaveCustomColors(data, "Mine");
    // Single-digit components keep their leading zero: 1, 2, 3 becomes "#010203".
    EXPECT_EQ(RawValue(S(), "/CustomColors/Mine/0"), "#010203");
    EXPECT_EQ(RawValue(S(), "/CustomColors/Mine/5"), "#FFFFFF");
    Reopen();
    EXPECT_EQ(S().GetCustomColors("Mine").GetCustomColour(0), wxColour(1, 2, 3));
}

TEST_F(KeysTest, TorrentResumeListRoundTrips)
{
    EXPECT_TRUE(S().GetTorrentResumeList().empty());

    wxArrayString names;
    names.Add("Tundra");
    names.Add("Tarnel Wars 1.2");
    names.Add("Small Divide");
    S().SetTorrentResumeList(names);
    Reopen();
    // wxArrayString compares item by item, so the order of the names must survive too.
    EXPECT_EQ(S().GetTorrentResumeList(), names);

    // Going from three names to one must drop the old entries 1 and 2; if they stayed, they would
    // be read as part of the new list.
    S().SetTorrentResumeList(wxArrayString(1, "Only"));
    EXPECT_EQ(S().GetTorrentResumeList(), wxArrayString(1, "Only"));

    S().SetTorrentResumeList(wxArrayString());
    EXPECT_TRUE(S().GetTorrentResumeList().empty());
    Reopen();
    // An empty list removes the group itself, and reading the list before the save did not bring
    // it back.
    EXPECT_FALSE(ReadFile(m_user_dir + "/vossmere.conf").Contains("ResumeList"));

    // A gap: entries are read by number up to the count, missing ones skipped.
    WriteFile(m_user_dir + "/vossmere.conf", "[Torrent/ResumeList]\n0=a\n2=c\n");
    m_store = Open();
    // Two entries give a count of 2, so numbers 0 and 1 are tried. Number 1 is missing, and "2"
    // lies beyond the count, which leaves only "a".
    EXPECT_EQ(S().GetTorrentResumeList(), wxArrayString(1, "a"));
    // Unlike the scalar getters, this read does not record a default for the number it missed.
    EXPECT_FALSE(Raw(S(), "/Torrent/ResumeList/1"));
}
