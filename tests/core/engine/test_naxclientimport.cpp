// The first start's import of NaxClient's registry values and its channel file.

#include <wx/defs.h>
#include <wx/filename.h>

#include "core/naxclientimport.h"
#include "core/engine/test_registry_fixture.h"
#include "core/test_settings_fixture.h"
#include "support/fakeui/fakeui.h"

namespace {

// These tests run the import against a registry held in memory, a channel file written below the
// program's folder and a message box with a preset answer. Where saving matters, results are read
// from a second store made with Open() after the import, so a value that was set but not written
// to the file would be missed there. Reading through S() shows the live store instead. The
// registry and channel file have to be in place before the import is called, and the registry
// content ends with its ScopedRegistry.
const wxString kKey = "HKEY_CURRENT_USER\\Software\\NaxClient\\Preferences";

class ImportTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        FakeUi::Clear();
        m_store = Open();
    }

    void TearDown() override
    {
        // The answer is set through a static call and is not part of the fixture, so a wxYES or
        // wxNO from one test is replaced here before the next.
        FakeUi::SetMessageBoxAnswer(wxOK);
        m_store.reset();
        SettingsTest::TearDown();
    }

    // The channel file where the import looks: "var" beside the lobby's write folder
    // (the program's folder holds the engine data while no library is loaded).
    wxString PerformFile() const { return m_exe_dir + "/lobby///var/perform.dat"; }

    // Writes to lobby/var while PerformFile() spells it lobby///var: the system treats repeated
    // slashes as one, so both name the same file. The longer spelling matters where log text is
    // compared. m_exe_dir is read at the call, so a test may change it first.
    void WritePerformFile(const wxString& text)
    {
        ASSERT_TRUE(wxFileName::Mkdir(m_exe_dir + "/lobby/var", 0755, wxPATH_MKDIR_FULL));
        WriteFile(m_exe_dir + "/lobby/var/perform.dat", text);
    }

    void FillRegistry(ScopedRegistry& registry)
    {
        registry.Set(kKey, "ConnectOnStartup", "1");
        registry.Set(kKey, "DisableAllSounds", "0");
        registry.Set(kKey, "Password", "naxpass");
        registry.Set(kKey, "RememberPasswords", "1");
        registry.Set(kKey, "Username", "naxuser");
    }

    Settings& S() { return *m_store; }

    std::unique_ptr<Settings> m_store;
};

TEST(PerformChannel, ChannelIsTheTextAfterTheHashUpToABlank)
{
    // The name starts after the first hash and later ones belong to it, so "/j #a#b c" gives
    // "a#b". A blank right after the hash gives an empty name, the same result as a line with no
    // hash.
    struct Case {
        const char* line;
        const char* channel;
    };
    const Case cases[] = {
        {"join #main now", "main"}, {"#newbies", "newbies"}, {"/j #a#b c", "a#b"},
        {"no channel", ""},         {"", ""},                {"# spaced", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePerformChannel(c.line), c.channel) << c.line;
}

TEST_F(ImportTest, RegistryValuesAndChannelsAreImportedAndSaved)
{
    ScopedRegistry registry;
    FillRegistry(registry);
    S().AddChannelJoin("main", wxString());
    // A byte-order mark, a line without a channel and a channel already listed.
    WritePerformFile(wxString::FromUTF8("\xEF\xBB\xBFjoin #main now\n\nhello\n#newbies\r\n/j #k\xC3\xBChl\n"));

    LogCapture log;
    EXPECT_TRUE(ImportNaxClientSettings(S()));
    EXPECT_TRUE(log.Has("parsing file: " + PerformFile(), wxLOG_Warning));

    const wxString file = ReadFile(m_user_dir + "/vossmere.conf");
    // The password must not stand in the file as plain text, yet the reopened store has to give it
    // back below.
    EXPECT_FALSE(file.Contains("naxpass"));
    auto saved = Open();
    EXPECT_TRUE(saved->GetAutoConnect());
    EXPECT_FALSE(saved->GetChatPMSound());
    EXPECT_EQ(saved->GetServerAccountNick(kDefaultServerName), "naxuser");
    EXPECT_EQ(saved->GetServerAccountPass(kDefaultServerName), "naxpass");
    EXPECT_TRUE(saved->GetServerAccountSavePass(kDefaultServerName));
    std::vector<wxString> names;
    for (const ChannelJoinInfo& channel : saved->GetChannelsJoin()) {
        names.push_back(channel.name);
        EXPECT_EQ(channel.password, "");
    }
    // The import appends in file order without dropping duplicates: "main" from AddChannelJoin
    // comes first and "main" from the file follows. The empty line and "hello" add nothing, and
    // the carriage return after "#newbies" is not part of the name.
    EXPECT_EQ(names, (std::vector<wxString>{"main", "main", "newbies", wxString::FromUTF8("k\xC3\xBChl")}));
}

TEST_F(ImportTest, MissingChannelFileIsLoggedAndTheValuesAreStillSaved)
{
    ScopedRegistry registry;
    FillRegistry(registry);
    LogCapture log;
    // False reports the missing channel file; the registry values were applied and saved all the
    // same, as the reopened store shows.
    EXPECT_FALSE(ImportNaxClientSettings(S()));
    EXPECT_TRUE(log.Has("Not found: " + PerformFile(), wxLOG_Error));
    auto saved = Open();
    EXPECT_EQ(saved->GetServerAccountNick(kDefaultServerName), "naxuser");
    EXPECT_EQ(saved->GetNumChannelsJoin(), 0u);
}

TEST_F(ImportTest, ValuesThatCannotBeReadKeepTheCurrentSettings)
{
    struct Case {
        const char* sounds;  // null: no value
        bool before;
        bool after;
    };
    // Where a change is expected the setting starts at the opposite value, so an import that did
    // nothing would fail. A missing value is tried from both states, and "loud" is no number, so
    // the setting stays as it was.
    for (const Case c : {Case{"1", false, true}, Case{"0", true, false}, Case{nullptr, false, false},
                         Case{nullptr, true, true}, Case{"loud", true, true}}) {
        SCOPED_TRACE(c.sounds ? c.sounds : "(none)");
        ScopedRegistry registry;
        registry->keys.insert(kKey);
        if (c.sounds)
            registry.Set(kKey, "DisableAllSounds", c.sounds);
        // The password is text: a number-only value reads as text too.
        registry.Set(kKey, "Password", "1234");
        // One store serves every round, so the starting values are set anew. The registry holds no
        // Username or ConnectOnStartup here, which is why the nick and the automatic connection
        // must survive.
        S().SetChatPMSound(c.before);
        S().SetServerAccountNick(kDefaultServerName, "keeper");
        S().SetAutoConnect(true);
        // The result is not checked: without a channel file the import returns false even when the
        // registry values were read.
        ImportNaxClientSettings(S());
        EXPECT_EQ(S().GetChatPMSound(), c.after);
        EXPECT_EQ(S().GetServerAccountNick(kDefaultServerName), "keeper");
        EXPECT_TRUE(S().GetAutoConnect());
        EXPECT_EQ(S().GetServerAccountPass(kDefaultServerName), "1234");
    }
}

TEST_F(ImportTest, ChannelFileBesideAnEngineFolderNamedLikeTheLobby)
{
    // This path holds "Vossmere" itself, the name the lobby's write folder also ends in. Replacing
    // that name anywhere in the path would lead to a different folder and miss the channel file.
    m_exe_dir = m_root + "/Vossmere/engine";
    ASSERT_TRUE(wxFileName::Mkdir(m_exe_dir, 0755, wxPATH_MKDIR_FULL));
    // SetUp opened its store with the former program folder, so a new one is needed after the
    // change.
    m_store = Open();
    WritePerformFile("#main\n");
    EXPECT_TRUE(ImportNaxClientChannels(S()));
    ASSERT_EQ(S().GetNumChannelsJoin(), 1u);
    EXPECT_EQ(S().GetChannelsJoin()[0].name, "main");
}

TEST_F(ImportTest, FirstStartOffer)
{
    {
        // No key: no question.
        ScopedRegistry registry;
        EXPECT_FALSE(NaxClientSettingsExist());
        EXPECT_FALSE(OfferNaxClientImport(S()));
        EXPECT_TRUE(FakeUi::Calls().empty());
    }

    ScopedRegistry registry;
    FillRegistry(registry);
    WritePerformFile("#main\n");
    ASSERT_TRUE(NaxClientSettingsExist());

    // No: nothing changes, nothing is saved.
    FakeUi::SetMessageBoxAnswer(wxNO);
    const wxString before = ReadFile(m_user_dir + "/vossmere.conf");
    EXPECT_FALSE(OfferNaxClientImport(S()));
    const auto asked = FakeUi::CallsTo("ShowCustomMessageBox");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].number, 1);
    EXPECT_EQ(asked[0].message, "Should I try to import (some) NaxClient settings?\n");
    EXPECT_EQ(asked[0].caption, "Import settings?");
    // The mask keeps the button bits alone: Yes and No must be offered and OK must not, while an
    // icon flag would make no difference.
    EXPECT_EQ(asked[0].style & (wxYES_NO | wxOK), wxYES_NO);
    EXPECT_EQ(ReadFile(m_user_dir + "/vossmere.conf"), before);
    EXPECT_EQ(S().GetServerAccountNick(kDefaultServerName), "");
    EXPECT_EQ(S().GetNumChannelsJoin(), 0u);

    // Yes: imported and saved.
    FakeUi::SetMessageBoxAnswer(wxYES);
    EXPECT_TRUE(OfferNaxClientImport(S()));
    auto saved = Open();
    EXPECT_EQ(saved->GetServerAccountNick(kDefaultServerName), "naxuser");
    EXPECT_EQ(saved->GetNumChannelsJoin(), 1u);
}

} // namespace
