// Scalar keys: defaults and their stored forms, setters, bad hand-edited values,
// colours and the chat font.
#include "test_settings_keys_fixture.h"

#include <wx/font.h>

namespace {

// Getters of different return types share one table because each result is turned into text before
// comparison. The two text columns differ on purpose: a bool reads as "true" but is stored as "1",
// so a row checks both the typed result and the raw entry.
struct DefaultCase {
    const char* key;
    std::function<wxString(Settings&)> get;
    const char* value;   // what the getter returns, as text
    const char* stored;  // what is in the tree afterwards
};

// This overload must stay beside the int one. Without it a bool would be promoted to int and print
// "1", and rows expecting "true" or "false" would fail.
wxString Text(bool b) { return b ? "true" : "false"; }
wxString Text(int i) { return wxString::Format("%d", i); }
wxString Text(const wxString& s) { return s; }

// The getter's return type picks the Text overload at compile time. The lambda captures nothing
// and gets the store as an argument, so a table built once still works after Reopen() has replaced
// the store.
#define GET(getter) [](Settings& s) { return Text(s.getter()); }

} // namespace

// A read is also a write here: asking for a missing key puts its default into the tree. Each
// default is therefore checked twice, as the getter's result and as the text that the read left
// behind.
TEST_F(KeysTest, GettersReturnAndRecordTheirDefaults)
{
    const DefaultCase cases[] = {
        {"/General/CompletionMethod", GET(GetCompletionMethod), "2", "2"},
        {"/General/AutoUpdate", GET(GetAutoUpdate), "true", "1"},
        {"/General/reportstats", GET(GetReportStats), "true", "1"},
        {"/General/WebBrowserPath", GET(GetWebBrowserPath), "", ""},
        {"/General/ShowIP", GET(GetShowIPAddresses), "false", "0"},
        {"/GUI/UseTabIcons", GET(GetUseTabIcons), "true", "1"},
        {"/GUI/MapSelector/SelectionFollowsMouse", GET(GetMapSelectorFollowsMouse), "false", "0"},
        {"/Chat/SmartScrollEnabled", GET(GetSmartScrollEnabled), "true", "1"},
        {"/Chat/PMSound", GET(GetChatPMSound), "true", "1"},
        {"/ChatLog/chatlog_enable", GET(GetChatLogEnable), "false", "0"},
        {"/Server/Autoconnect", GET(GetAutoConnect), "false", "0"},
        {"/Hosting/LastPort", GET(GetLastHostPort), "8452", "8452"},
        {"/Hosting/LastPlayerNum", GET(GetLastHostPlayerNum), "4", "4"},
        {"/Hosting/LastAutoLock", GET(GetLastHostAutoLock), "true", "1"},
        {"/Hosting/BalanceMethod", GET(GetBalanceMethod), "1", "1"},
        {"/Hosting/FixIDClans", GET(GetFixIDClans), "true", "1"},
        {"/SinglePlayer/LastAI", GET(GetLastAI), "", ""},
        {"/BattleFilter/Active", GET(GetBattleFilterActive), "false", "0"},
        {"/Torrent/Port", GET(GetTorrentPort), "8453", "8453"},
        {"/Torrent/MaxConnections", GET(GetTorrentMaxConnections), "250", "250"},
        {"/Torrent/DownloadRate", GET(GetTorrentDownloadRate), "-1", "-1"},
        {"/Torrent/UploadRate", GET(GetTorrentUploadRate), "-1", "-1"},
        {"/Tarnel/DisableVersionCheck", GET(GetDisableTarnelVersionCheck), "false", "0"},
        {"/Kelvane/mode", GET(GetKelvaneMode), "5001", "5001"},
        {"/Kelvane/disableWarning", GET(GetKelvaneDisableWarning), "false", "0"},
        {"/BattleFilter/lastprofile", GET(GetLastBattleFilterProfileName), "default", "default"},
        {"/ReplayFilter/lastprofile", GET(GetLastReplayFilterProfileName), "default", "default"},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The getter has to run before the tree is looked at, because in a fresh store it is this
        // read that creates the entry.
        EXPECT_EQ(c.get(S()), c.value);
        EXPECT_EQ(RawValue(S(), c.key), c.stored);
    }
    Reopen();
    // Only raw values are compared in this pass. Calling the getters again would record the
    // defaults anew and hide an entry that was lost on the way through the file.
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(RawValue(S(), c.key), c.stored);
    }
}

// These getters are exceptions to the recording rule: they return a default and leave no entry.
// The raw checks come after the reads, since before them they would prove nothing.
TEST_F(KeysTest, UnrecordedReadsLeaveTheFileAlone)
{
    EXPECT_EQ(S().GetKelvaneSimpleDetail(), "medium");
    EXPECT_EQ(S().GetKelvaneSimpleQuality(), "medium");
    EXPECT_FALSE(Raw(S(), "/Kelvane/SimpleDetail"));
    EXPECT_FALSE(Raw(S(), "/Kelvane/SimpleQuality"));
    // Once a value is set, it wins over the unrecorded default.
    S().SetKelvaneSimpleDetail("high");
    EXPECT_EQ(S().GetKelvaneSimpleDetail(), "high");

    // The key ends in "/", naming no entry: always 1000, nothing written, no assertion.
    EXPECT_EQ(S().GetChatHistoryLenght(), 1000);
    // Looks at the same path as a group, to show that the read put no entry beneath it either.
    EXPECT_TRUE(S().GetEntryList("/Chat/HistoryLinesLenght").empty());
}

// Booleans are stored as "1", integers as decimal text and strings unchanged. The second half
// shows that a setter finds an existing entry whatever its letter case.
TEST_F(KeysTest, SettersStoreDecimalTextAndIgnoreLetterCase)
{
    const struct {
        std::function<void(Settings&)> set;
        const char* key;
        const char* stored;
        // May be null, in which case the row checks only the stored text.
        std::function<wxString(Settings&)> get;
    } cases[] = {
        {[](Settings& s) { s.SetTorrentPort(9000); }, "/Torrent/Port", "9000", GET(GetTorrentPort)},
        {[](Settings& s) { s.SetTorrentUploadRate(-1); }, "/Torrent/UploadRate", "-1", GET(GetTorrentUploadRate)},
        {[](Settings& s) { s.SetKelvaneMode(5000); }, "/Kelvane/mode", "5000", GET(GetKelvaneMode)},
        {[](Settings& s) { s.SetAutoConnect(true); }, "/Server/Autoconnect", "1", GET(GetAutoConnect)},
        {[](Settings& s) { s.SetChatLogEnable(true); }, "/ChatLog/chatlog_enable", "1", GET(GetChatLogEnable)},
        {[](Settings& s) { s.SetLastHostRelayedMode(true); }, "/Hosting/LastRelayedMode", "1",
         GET(GetLastHostRelayedMode)},
        {[](Settings& s) { s.SetLastHostMod("Tarnel Wars 1.2"); }, "/Hosting/LastMod", "Tarnel Wars 1.2",
         GET(GetLastHostMod)},
        {[](Settings& s) { s.SetLastMapCachingThreadIndex(17); }, "/General/LastMapCachingThreadIndex", "17",
         nullptr},
        {[](Settings& s) { s.SetKelvaneSimpleRes("1024 x 768"); }, "/Kelvane/SimpleRes", "1024 x 768", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(S());
        EXPECT_EQ(RawValue(S(), c.key), c.stored);
        // An empty std::function tests false, so rows given nullptr skip the read; calling one
        // would throw std::bad_function_call.
        if (c.get) {
            // Turns the stored form into the text that GET produces: SetAutoConnect(true) stores
            // "1" and reads "true", while port 9000 is "9000" in both. This works only as long as
            // no integer row stores "1". The wxString makes it a comparison of text, not of
            // pointers.
            EXPECT_EQ(c.get(S()), c.stored == wxString("1") ? "true" : c.stored);
        }
    }

    // Keys already in the file with other letter case are the same entries.
    WriteFile(m_user_dir + "/vossmere.conf", "[server]\nautoconnect=1\n[TORRENT]\nport=7000\n");
    // Opened directly and not through Reopen(), which would first save the current store over the
    // file just written.
    m_store = Open();
    EXPECT_TRUE(S().GetAutoConnect());
    EXPECT_EQ(S().GetTorrentPort(), 7000);
    S().SetTorrentPort(7001);
    EXPECT_EQ(S().GetTorrentPort(), 7001);
    // The file had "port" and the setter used "Port". A single entry shows that the old one was
    // updated and no second one added beside it.
    EXPECT_EQ(S().GetEntryList("/Torrent").size(), 1u);
}

// A value counts as a number only if the whole text is one: "abc", "2x" and an empty value are
// replaced in the tree by the default, while "5" for a switch is kept as it stands.
TEST_F(KeysTest, HandEditedNonNumbersReadAsTheDefaultAndAreReplaced)
{
    WriteFile(m_user_dir + "/vossmere.conf",
              "[GUI]\nUseTabIcons=abc\nShowTooltips=5\n"
              "[General]\nCompletionMethod=2x\n"
              "[Torrent]\nDownloadRate=x\n"
              "[Hosting]\nLastPort=\n");
    m_store = Open();
    const DefaultCase cases[] = {
        {"/GUI/UseTabIcons", GET(GetUseTabIcons), "true", "1"},
        {"/GUI/ShowTooltips", GET(GetShowTooltips), "true", "5"},  // a number: kept, non-zero is true
        {"/General/CompletionMethod", GET(GetCompletionMethod), "2", "2"},
        {"/Torrent/DownloadRate", GET(GetTorrentDownloadRate), "-1", "-1"},
        {"/Hosting/LastPort", GET(GetLastHostPort), "8452", "8452"},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The read comes first, as it is what replaces the bad text that the next check looks for.
        EXPECT_EQ(c.get(S()), c.value);
        EXPECT_EQ(RawValue(S(), c.key), c.stored);
    }
}

// Two stored forms exist side by side. The chat colour setters write "rgb(r, g, b)", while
// SetMyLastColour and the recorded defaults use "#RRGGBB". Getters must read both, because one key
// can hold either: the default of a chat colour is HTML until its setter is called.
TEST_F(KeysTest, ColoursKeepTheirStoredForms)
{
    // Defaults are read in the HTML form and recorded so.
    EXPECT_EQ(S().GetChatColourTime(), wxColour(0x64, 0x64, 0x8C));
    EXPECT_EQ(RawValue(S(), "/Chat/Colour/Time"), "#64648C");
    EXPECT_EQ(S().GetMyLastColour(), wxColour(255, 255, 0));
    EXPECT_EQ(RawValue(S(), "/Hosting/MyLastColour"), "#FFFF00");

    // The last two rows set the same key, first to its default and then to a colour with a small
    // component: 10, 171, 205 must become "#0AABCD", with the leading zero kept.
    const struct {
        std::function<void(Settings&, const wxColour&)> set;
        std::function<wxColour(Settings&)> get;
        const char* key;
        wxColour colour;
        const char* stored;
    } cases[] = {
        {[](Settings& s, const wxColour& c) { s.SetChatColourHighlight(c); },
         [](Settings& s) { return s.GetChatColourHighlight(); }, "/Chat/Colour/Highlight", wxColour(255, 0, 0),
         "rgb(255, 0, 0)"},
        {[](Settings& s, const wxColour& c) { s.SetChatColourJoinPart(c); },
         [](Settings& s) { return s.GetChatColourJoinPart(); }, "/Chat/Colour/JoinPart", wxColour(66, 204, 66),
         "rgb(66, 204, 66)"},
        {[](Settings& s, const wxColour& c) { s.SetMyLastColour(c); },
         [](Settings& s) { return s.GetMyLastColour(); }, "/Hosting/MyLastColour", wxColour(255, 255, 0), "#FFFF00"},
        {[](Settings& s, const wxColour& c) { s.SetMyLastColour(c); },
         [](Settings& s) { return s.GetMyLastColour(); }, "/Hosting/MyLastColour", wxColour(10, 171, 205), "#0AABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(S(), c.colour);
        EXPECT_EQ(RawValue(S(), c.key), c.stored);
        Reopen();
        // Checked before the getter runs, so the text seen is what came back from the file.
        EXPECT_EQ(RawValue(S(), c.key), c.stored);
        EXPECT_EQ(c.get(S()), c.colour);
    }
    // The first row's colour has by now gone through the saves and reloads of the later rows as
    // well, and equals the same colour built from HTML text.
    EXPECT_EQ(S().GetChatColourHighlight(), wxColour("#FF0000"));
}

TEST_F(KeysTest, ChatFontDefaultsToEightPointsAndRoundTrips)
{
    const wxFont def = S().GetChatFont();
    ASSERT_TRUE(def.IsOk());
    EXPECT_EQ(def.GetPointSize(), 8);
    EXPECT_EQ(def.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(def.GetWeight(), wxFONTWEIGHT_NORMAL);
    // Reading the default leaves no font description in the tree; the eight points come from the
    // getter.
    EXPECT_EQ(RawValue(S(), "/Chat/Font"), "");

    // Size, style and weight all differ from the default, so falling back to it after the reload
    // would fail every comparison below.
    const wxFont big(14, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD);
    S().SetChatFont(big);
    Reopen();
    const wxFont back = S().GetChatFont();
    EXPECT_EQ(back.GetPointSize(), 14);
    EXPECT_EQ(back.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(back.GetWeight(), wxFONTWEIGHT_BOLD);
}

// A font text in a foreign format must not yield a broken or oddly named font: size, weight and
// style all have to match the default.
TEST_F(KeysTest, ChatFontOfAnotherPlatformFallsBackToTheDefault)
{
    // As the toolkit writes it on Windows: GTK would take it for a family name.
    S().Config().Write("/Chat/Font", "0;-11;0;0;0;700;1;0;0;0;3;2;1;34;Tahoma");
    const wxFont font = S().GetChatFont();
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 8);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);

    // A description in the toolkit's own form is still honoured. It is written to the same open
    // store, so the getter must look at the entry again on each call.
    S().Config().Write("/Chat/Font", "Monospace Bold 12");
    EXPECT_EQ(S().GetChatFont().GetPointSize(), 12);
    EXPECT_EQ(S().GetChatFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(KeysTest, LastHostPasswordIsNotStoredInTheClear)
{
    S().SetLastHostPassword("s3cret-battle");
    Reopen();
    EXPECT_EQ(S().GetLastHostPassword(), "s3cret-battle");
    // Searches the whole file and not just the password's entry, so the plain text may not turn up
    // under another key either.
    EXPECT_FALSE(ReadFile(m_user_dir + "/vossmere.conf").Contains("s3cret-battle"));

    // An older file's plain value reads unchanged.
    WriteFile(m_user_dir + "/vossmere.conf", "[Hosting]\nLastPassword=plainold\n");
    m_store = Open();
    EXPECT_EQ(S().GetLastHostPassword(), "plainold");
}

TEST_F(KeysTest, TooltipsFollowTheSwitch)
{
    // The free function reads the process-wide store, which lives in this HOME.
    // The global's construction logs; keep that out of the GUI log's message boxes.
    LogCapture log;
    // Must come after LogCapture is in place, since the first settings() call may be the one that
    // constructs the global store.
    settings().SetShowTooltips(true);
    EXPECT_STREQ(TooltipIfEnabled(L"Join the battle"), L"Join the battle");
    settings().SetShowTooltips(false);
    // Disabled tooltips give an empty string and not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(TooltipIfEnabled(L"Join the battle"), L"");
    // The process-wide store outlives this test, so the switch is turned back on for whatever runs
    // next.
    settings().SetShowTooltips(true);
}
