// The start-up's settings upgrade: cache check, the version-gated steps and the
// conversions of older layouts, from configuration files an older lobby wrote.

#include <vector>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "content/standinpaths.h"
#include "content/tarnelcorvanelib.h"
#include "core/conversion.h"
#include "core/settingsupgrade.h"
#include "core/engine/test_environment.h"
#include "core/engine/test_registry_fixture.h"
#include "core/test_settings_fixture.h"

namespace {

// The tests write configuration text as an older lobby left it, open a store over it and check
// what the upgrade makes of it. RunSettingsUpgrades depends on three stored values: the
// first-start flag stops everything, CacheVersion decides on clearing the cache, and
// SettingsVersion decides which numbered steps run. StepsRun learns the steps from the log, so the
// wording of those log lines is part of what is tested. Some tests call a conversion directly to
// see its result before other steps change it, and those that check the file save and open a
// second store.
const wxString kFull = wxString::FromUTF8(CORVANE_STANDIN_FULL);
// On Windows the EnableLUA value below this key tells whether User Account Control is on. Here it
// is read from the fixture registry.
const wxString kUacKey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

class UpgradeTest : public EngineSettingsTest {
protected:
    void SetUp() override
    {
        EngineSettingsTest::SetUp();
        // OpenFile writes the settings file before it opens a store, so the folder has to exist by
        // then.
        ASSERT_TRUE(wxFileName::Mkdir(m_user_dir));
    }

    // A store over a file of this text, as an older lobby left it.
    std::unique_ptr<Settings> OpenFile(const wxString& text)
    {
        // The text is in place before the store is opened, and a later call in the same test
        // replaces it, which lets the table tests start afresh in every round.
        WriteFile(m_user_dir + "/vossmere.conf", text);
        return Open();
    }

    // The steps the procedure ran, in their order.
    static std::vector<int> StepsRun(Settings& s)
    {
        LogCapture log;
        RunSettingsUpgrades(s);
        std::vector<int> steps;
        for (const LogLine& line : log.Lines()) {
            long step = 0;
            // The prefix is 22 characters long, so Mid(22) starts at the number and BeforeFirst
            // cuts at the next blank. Lines with another start or without a number there are
            // passed over.
            if (line.text.StartsWith("settings upgrade step ") && line.text.Mid(22).BeforeFirst(' ').ToLong(&step))
                steps.push_back(static_cast<int>(step));
        }
        return steps;
    }
};

TEST_F(UpgradeTest, StoredVersionDecidesWhichStepsRunInTheirOrder)
{
    struct Case {
        const char* file;
        std::vector<int> steps;
    };
    // Every step has its own upper bound: step 6 runs at version 7 but not at 8, step 7 up to 9,
    // step 8 up to 10 and step 9 up to 11. Versions 8 and 9 therefore give the same list. A
    // missing version counts as the oldest, but -1 runs nothing, and firstrun=1 wins over any
    // version.
    const Case cases[] = {
        {"", {}},  // a new file: first start
        {"[General]\nfirstrun=0\n", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"[General]\nfirstrun=0\nSettingsVersion=3\n", {2, 3, 4, 5, 6, 7, 8, 9}},
        {"[General]\nfirstrun=0\nSettingsVersion=7\n", {6, 7, 8, 9}},
        {"[General]\nfirstrun=0\nSettingsVersion=8\n", {7, 8, 9}},
        {"[General]\nfirstrun=0\nSettingsVersion=9\n", {7, 8, 9}},
        {"[General]\nfirstrun=0\nSettingsVersion=10\n", {8, 9}},
        {"[General]\nfirstrun=0\nSettingsVersion=11\n", {9}},
        {"[General]\nfirstrun=0\nSettingsVersion=12\n", {}},
        {"[General]\nfirstrun=0\nSettingsVersion=40\n", {}},
        {"[General]\nfirstrun=0\nSettingsVersion=-1\n", {}},
        {"[General]\nfirstrun=1\nSettingsVersion=1\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto s = OpenFile(c.file);
        EXPECT_EQ(StepsRun(*s), c.steps);
    }
}

TEST_F(UpgradeTest, FirstStartRunsNothingAndTheSaveWritesTheVersions)
{
    auto s = OpenFile("");
    RunSettingsUpgrades(*s);
    // These keys are left behind by the cache check, the engine path conversion and the server
    // renewal, so their absence shows that none of the three ran.
    EXPECT_FALSE(Raw(*s, "/General/LastMapCachingThreadIndex"));
    EXPECT_FALSE(Raw(*s, "/Tarnel/CurrentIndex"));
    EXPECT_FALSE(Raw(*s, "/Server/Servers/Test server/Host"));
    s->SaveSettings();
    auto saved = Open();
    // The save writes the current versions, so a later start does not take this new file for an
    // old one.
    EXPECT_EQ(RawValue(*saved, "/General/SettingsVersion"), "12");
    EXPECT_EQ(RawValue(*saved, "/General/CacheVersion"), "9");
}

TEST_F(UpgradeTest, OldLayoutComesOutConvertedAfterASave)
{
    // Version 1 is old enough for the whole chain of steps, while CacheVersion=9 is current and
    // keeps the cache check out of this test.
    auto s = OpenFile(
        "[General]\nfirstrun=0\nSettingsVersion=1\nCacheVersion=9\n"
        "[Tarnel]\ncorvane_loc=/old/corvane.so\nexec_loc=/old/tarnel\nuse_tarnel_def_loc=1\n"
        "use_corvane_def_loc=0\ndir=/old\n"
        "[Torrent]\nPort=8452\n"
        "[Servers]\nCount=2\nServer0=Nax Server\nServer1=Backup server 1\n"
        "[Server/Nax Server]\nnick=alice\npass=alicesecret\nsavepass=1\nport=8201\nhost=old.example\n"
        "[Server/Backup server 1]\nnick=bob\npass=bobsecret\nsavepass=0\nport=8202\nhost=b.example\n"
        "[Chat]\nHighlightedWords=alpha;\n"
        "[Chat/Colour]\nNotification=255 40 40\nNormal=300 -1 0\n"
        "[Hosting]\nMyLastColour=1 2 3\n"
        "[CustomColors/pal]\n0=10 20 30\n1=0 0 0\n2=255 255 255\n3=1 1 1\n"
        "[Groups/Friends/Opts]\nHLColor=9 8 7\n"
        "[Channels]\nCount=4\nChannel0=main\nChannel1=secret chanpass\nChannel2=a b c\n");
    RunSettingsUpgrades(*s);
    // Saving and reopening makes the checks below read what the file holds, not values that exist
    // in memory alone.
    s->SaveSettings();

    const wxString file = ReadFile(m_user_dir + "/vossmere.conf");
    // The old layout held these passwords as plain text. They must be gone from the file, yet the
    // getters below still return them.
    for (const char* secret : {"alicesecret", "bobsecret", "chanpass"})
        EXPECT_FALSE(file.Contains(secret)) << secret;
    for (const char* old : {"corvane_loc", "exec_loc", "use_tarnel_def_loc", "Server0", "Channel0="})
        EXPECT_FALSE(file.Contains(old)) << old;

    auto c = Open();
    // Engine paths: one version "default" with the old paths, in use.
    EXPECT_EQ(RawValue(*c, "/Tarnel/Paths/default/CorvanePath"), "/old/corvane.so");
    // The old paths are taken whatever the flags say: use_tarnel_def_loc is 1 and
    // use_corvane_def_loc is 0, and both paths come over.
    EXPECT_EQ(RawValue(*c, "/Tarnel/Paths/default/TarnelBinPath"), "/old/tarnel");
    EXPECT_EQ(c->GetCurrentTarnelIndex(), "default");
    EXPECT_FALSE(c->KeyExists("/Tarnel/dir"));

    EXPECT_EQ(c->GetTorrentPort(), 8453);

    // Servers: the built-in list; the old default server's account is the built-in
    // default server's; step 6 renews the built-in hosts and keeps the accounts.
    EXPECT_EQ(c->GetDefaultServer(), kDefaultServerName);
    // The default server keeps the host and port of the old entry, whereas Backup server 1 gets
    // the built-in ones in place of b.example and 8202.
    EXPECT_EQ(c->GetServerHost(kDefaultServerName), "old.example");
    EXPECT_EQ(c->GetServerPort(kDefaultServerName), 8201);
    EXPECT_EQ(c->GetServerAccountNick(kDefaultServerName), "alice");
    EXPECT_EQ(c->GetServerAccountPass(kDefaultServerName), "alicesecret");
    EXPECT_TRUE(c->GetServerAccountSavePass(kDefaultServerName));
    EXPECT_EQ(c->GetServerHost("Backup server 1"), kBackupServer1Host);
    EXPECT_EQ(c->GetServerPort("Backup server 1"), kDefaultServerPort);
    EXPECT_EQ(c->GetServerAccountNick("Backup server 1"), "bob");
    EXPECT_EQ(c->GetServerAccountPass("Backup server 1"), "bobsecret");
    EXPECT_EQ(c->GetServerHost("Test server"), kTestServerHost);
    EXPECT_EQ(c->GetServerPort("Test server"), kTestServerPort);
    EXPECT_FALSE(c->ServerExists("Nax Server"));
    EXPECT_FALSE(c->KeyExists("/Servers"));

    // Step 3 ran before the servers were converted: it found none.
    EXPECT_EQ(c->GetHighlightedWords(), "alpha;");

    // Colours in their current forms.
    EXPECT_EQ(RawValue(*c, "/Chat/Colour/Notification"), "rgb(255, 40, 40)");
    // Components are reduced to one byte: 300 becomes 300 - 256 = 44, and -1 becomes 255.
    EXPECT_EQ(RawValue(*c, "/Chat/Colour/Normal"), "rgb(44, 255, 0)");
    EXPECT_EQ(RawValue(*c, "/Chat/Colour/Background"), "rgb(255, 255, 255)");
    // Chat colours are stored in the rgb() form, the other groups as hexadecimal digits: "10 20
    // 30" in the palette below becomes #0A141E.
    EXPECT_EQ(RawValue(*c, "/Hosting/MyLastColour"), "#010203");
    EXPECT_EQ(RawValue(*c, "/Groups/Friends/Opts/HLColor"), "#090807");
    EXPECT_EQ(RawValue(*c, "/CustomColors/pal/0"), "#0A141E");
    // The old palette had 4 entries. It is filled up with white to 16, the number of custom
    // colours a wxColourData holds.
    EXPECT_EQ(c->GetEntryList("/CustomColors/pal").size(), 16u);
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(RawValue(*c, "/CustomColors/pal/" + IntToString(i)), "#FFFFFF") << i;

    // Channels: the lobby's own channel first, then the old ones; the missing fourth
    // entry adds nothing.
    const std::vector<ChannelJoinInfo> channels = c->GetChannelsJoin();
    // One channel of the lobby plus three old ones; Count said 4, but there is no Channel3.
    ASSERT_EQ(channels.size(), 4u);
    EXPECT_EQ(channels[0].name, "vossmere");
    EXPECT_EQ(channels[1].name, "main");
    EXPECT_EQ(channels[1].password, "");
    EXPECT_EQ(channels[2].name, "secret");
    EXPECT_EQ(channels[2].password, "chanpass");
    // In "a b c" the text before the first blank is the name and the text after the last blank is
    // the password, so "b" is dropped. An entry without a blank, such as "main", gets an empty
    // password.
    EXPECT_EQ(channels[3].name, "a");
    EXPECT_EQ(channels[3].password, "c");
    EXPECT_FALSE(c->KeyExists("/Channels/Count"));
    EXPECT_EQ(RawValue(*c, "/General/SettingsVersion"), "12");
}

TEST_F(UpgradeTest, OldServerListBecomesTheBuiltInOneWithTheOldAccounts)
{
    // "Mine" is listed twice and must come out once. The entries also leave out or spoil single
    // values, to show what takes their place.
    auto s = OpenFile(
        "[Servers]\nCount=4\nServer0=Nax Server\nServer1=Backup server 1\nServer2=Mine\nServer3=Mine\n"
        "[Server/Nax Server]\nnick=alice\npass=pw\nsavepass=7\n"
        "[Server/Backup server 1]\nnick=bob\nport=8299\nhost=b.example\n"
        "[Server/Mine]\nhost=mine.example\nport=notanumber\n");
    // Called directly, without the later step that renews built-in hosts. That is why b.example
    // and 8299 are still there below, unlike after a full upgrade.
    s->ConvertOldServerSettings();

    wxArrayString servers = s->GetServers();
    // Sorted because the test is about which servers exist, not about the order GetServers returns
    // them in.
    servers.Sort();
    const wxArrayString expected = wxSplit("Backup server 1,Backup server 2,Mine,Official server,Test server", ',');
    EXPECT_EQ(servers, expected);
    EXPECT_EQ(s->GetDefaultServer(), kDefaultServerName);
    // Values the old entry lacks take the old defaults.
    EXPECT_EQ(s->GetServerHost(kDefaultServerName), kDefaultServerHost);
    EXPECT_EQ(s->GetServerPort(kDefaultServerName), 8200);
    EXPECT_EQ(s->GetServerAccountNick(kDefaultServerName), "alice");
    EXPECT_EQ(s->GetServerAccountPass(kDefaultServerName), "pw");
    // The old file says savepass=7: a number other than zero counts as true. Backup server 1 has
    // no such value and gets false.
    EXPECT_TRUE(s->GetServerAccountSavePass(kDefaultServerName));
    EXPECT_EQ(s->GetServerHost("Backup server 1"), "b.example");
    EXPECT_EQ(s->GetServerPort("Backup server 1"), 8299);
    EXPECT_EQ(s->GetServerAccountNick("Backup server 1"), "bob");
    EXPECT_FALSE(s->GetServerAccountSavePass("Backup server 1"));
    EXPECT_EQ(s->GetServerHost("Mine"), "mine.example");
    // "notanumber" cannot be read as a port, so the old default 8200 is used just as for a missing
    // value.
    EXPECT_EQ(s->GetServerPort("Mine"), 8200);
    EXPECT_FALSE(s->KeyExists("/Server/Nax Server"));
}

TEST(OldColourString, ComponentsAsFarAsTheyGo)
{
    struct Case {
        const char* text;
        int red, green, blue;
    };
    // A component is read as far as its digits go, so "7x" is 7 and "+9" is 9; text without digits
    // is 0. Two blanks enclose an empty component: "1  2 3" splits into 1, nothing, 2 and 3, which
    // gives 1, 0, 2. A fourth component is ignored, and values are taken modulo 256, so 256, 512
    // and -256 are all 0.
    const Case cases[] = {
        {"255 40 40", 255, 40, 40}, {"300 -1 0", 44, 255, 0}, {"12", 12, 0, 0},
        {"1  2 3", 1, 0, 2},        {"", 0, 0, 0},            {"256 512 -256", 0, 0, 0},
        {"7x 8 +9 10", 7, 8, 9},    {"a b c", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const wxColour colour = Settings::ParseOldColourString(c.text);
        EXPECT_EQ(colour.Red(), c.red);
        EXPECT_EQ(colour.Green(), c.green);
        EXPECT_EQ(colour.Blue(), c.blue);
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE);
    }
}

TEST_F(UpgradeTest, AccountNicksJoinTheHighlightedWords)
{
    struct Case {
        const char* words;
        std::vector<const char*> nicks;
        const char* expected;
    };
    // A separator is added only where the text needs one: "alpha;" becomes "alpha;gamma", and an
    // empty text takes the nick alone. "bet" is not added because it already occurs inside "beta";
    // the check looks at the text, not at whole words. An empty nick adds nothing.
    const Case cases[] = {
        {"alpha;beta", {"gamma"}, "alpha;beta;gamma"},
        {"alpha;", {"gamma"}, "alpha;gamma"},
        {"", {"gamma"}, "gamma"},
        {"alpha;beta", {"bet"}, "alpha;beta"},
        {"alpha", {"", "gamma", "delta"}, "alpha;gamma;delta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // Version 4 is old enough for the step that adds the nicks, and the accounts are already
        // in the current layout, so that step finds them without a conversion.
        wxString text = wxString("[General]\nfirstrun=0\nSettingsVersion=4\n[Chat]\nHighlightedWords=") + c.words + "\n";
        char name = 'a';
        // The servers are named a, b and c in the order of the nicks, which fixes the order in
        // which the nicks are expected.
        for (const char* nick : c.nicks)
            text += wxString::Format("[Server/Servers/%c]\nHost=h\nNick=%s\n", name++, nick);
        auto s = OpenFile(text);
        RunSettingsUpgrades(*s);
        EXPECT_EQ(s->GetHighlightedWords(), c.expected);
    }
}

TEST_F(UpgradeTest, TorrentPortMovesOffTheEnginePortOnce)
{
    struct Case {
        int version;
        int port;
        int expected;
    };
    // At version 3 the port 8452 moves to 8453, while another port is left alone. At version 4 the
    // step no longer runs, so a user who chooses 8452 later keeps it.
    for (const Case c : {Case{3, 8452, 8453}, Case{3, 8454, 8454}, Case{4, 8452, 8452}}) {
        SCOPED_TRACE(c.version);
        auto s = OpenFile(wxString::Format("[General]\nfirstrun=0\nSettingsVersion=%d\n[Torrent]\nPort=%d\n",
                                           c.version, c.port));
        RunSettingsUpgrades(*s);
        EXPECT_EQ(s->GetTorrentPort(), c.expected);
    }
}

TEST_F(UpgradeTest, OldCacheLosesTheFilesDirectlyInItsFolder)
{
    const wxString cache = m_exe_dir + "/lobby/Vossmere/cache/";
    struct Case {
        const char* file;
        bool erased;
    };
    // A version below 9 clears the cache, and a negative or missing one counts as old too. On a
    // first start nothing is erased even though the stored version is 1.
    const Case cases[] = {
        {"[General]\nfirstrun=0\nSettingsVersion=12\nCacheVersion=8\n", true},
        {"[General]\nfirstrun=0\nSettingsVersion=12\nCacheVersion=-3\n", true},
        {"[General]\nfirstrun=0\nSettingsVersion=12\n", true},
        {"[General]\nfirstrun=0\nSettingsVersion=12\nCacheVersion=9\n", false},
        {"[General]\nSettingsVersion=1\nCacheVersion=1\n", false},  // first start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The files are written anew in every round, since an earlier round may have erased them.
        ASSERT_TRUE(wxFileName::Mkdir(cache + "sub", 0755, wxPATH_MKDIR_FULL));
        WriteFile(cache + "map.minimap", "x");
        WriteFile(cache + ".hidden", "x");
        WriteFile(cache + "sub/kept", "x");
        auto s = OpenFile(c.file);
        // Values other than zero are set before the run, so a reset to 0 can be told from an index
        // that was left alone.
        s->SetLastMapCachingThreadIndex(5);
        s->SetLastModCachingThreadIndex(6);
        LogCapture log;
        RunSettingsUpgrades(*s);
        EXPECT_EQ(wxFileExists(cache + "map.minimap"), !c.erased);
        EXPECT_EQ(wxFileExists(cache + ".hidden"), !c.erased);
        // The clearing does not go down into subfolders, but hidden files directly in the folder
        // are included.
        EXPECT_TRUE(wxFileExists(cache + "sub/kept"));
        EXPECT_EQ(RawValue(*s, "/General/LastMapCachingThreadIndex"), c.erased ? "0" : "5");
        EXPECT_EQ(RawValue(*s, "/General/LastModCachingThreadIndex"), c.erased ? "0" : "6");
        EXPECT_EQ(log.HasContaining("erasing old cache ver "), c.erased);
    }
    auto s = OpenFile("[General]\nfirstrun=0\nSettingsVersion=12\nCacheVersion=8\n");
    LogCapture log;
    RunSettingsUpgrades(*s);
    EXPECT_TRUE(log.Has("erasing old cache ver 8 (app cache ver 9)", wxLOG_Warning));
}

TEST_F(UpgradeTest, OldCacheCheckLeavesTheWorkingFolderAlone)
{
    // Without a lobby folder the cache path would be the working folder's "cache".
    WriteFile(m_root + "/file", "x");
    // The program's folder now lies below a regular file, so the lobby's folder cannot be created
    // and its path comes back empty.
    m_exe_dir = m_root + "/file/bin";
    ASSERT_TRUE(wxFileName::Mkdir(m_work + "/cache"));
    WriteFile(m_work + "/cache/someone-elses", "x");
    auto s = OpenFile("[General]\nfirstrun=0\nSettingsVersion=12\nCacheVersion=1\n");
    RunSettingsUpgrades(*s);
    EXPECT_TRUE(wxFileExists(m_work + "/cache/someone-elses"));
    // The index is reset all the same; having no cache folder skips the deletion, not the rest of
    // the check.
    EXPECT_EQ(RawValue(*s, "/General/LastMapCachingThreadIndex"), "0");
}

TEST_F(UpgradeTest, UserAccountControlClearsTheEngineDataFolderWhenItCan)
{
    // Version 10 leaves steps 8 and 9 to run, which keeps the conversions of older layouts out of
    // this test.
    const char* const version10 = "[General]\nfirstrun=0\nSettingsVersion=10\n";
    {
        // No library loaded yet: a warning, and the start-up goes on.
        ScopedRegistry registry;
        registry.Set(kUacKey, "EnableLUA", "1");
        auto s = OpenFile(version10);
        LogCapture log;
        EXPECT_EQ(StepsRun(*s), (std::vector<int>{8, 9}));
        // StepsRun captures the log for itself, so the upgrade runs once more for the capture
        // opened here.
        RunSettingsUpgrades(*s);
        EXPECT_TRUE(log.HasContaining("the engine's data folder setting was not cleared: Corvane not loaded."));
    }

    StandinCalls calls;
    calls.Attach(kFull);
    corvanelib().Load(kFull);
    struct Case {
        const char* value;  // null: no value
        int writes;
    };
    // "yes" cannot be read as a number, so it has the same effect as 0 or a missing value: the
    // library's setting is not written.
    for (const Case c : {Case{"1", 1}, Case{"0", 0}, Case{"yes", 0}, Case{nullptr, 0}}) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        ScopedRegistry registry;
        // The key is added by hand so that it exists in the last case too, where the value alone
        // is missing.
        registry->keys.insert(kUacKey);
        if (c.value)
            registry.Set(kUacKey, "EnableLUA", c.value);
        // The count runs on through the rounds, so the difference to this number is what one
        // upgrade wrote.
        const int before = calls.Count(kFull, "SetTarnelConfigString");
        auto s = OpenFile(version10);
        RunSettingsUpgrades(*s);
        EXPECT_EQ(calls.Count(kFull, "SetTarnelConfigString") - before, c.writes);
        if (c.writes) {
            // The text after the comma is empty: the setting is cleared by writing an empty value
            // under its key.
            EXPECT_EQ(calls.LastArgs(kFull, "SetTarnelConfigString"), "TarnelData, ");
        }
    }
}

} // namespace
