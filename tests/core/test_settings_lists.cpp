/*
 * Covers the parts of Settings that store things by name or number: servers, auto-join channels,
 * user groups, presets and layouts. The tests build the store through its setters, then compare
 * what the getters answer with the raw keys beneath. Names from outside are escaped into keys on
 * the way in and turned back when listed, so slashes, dots, percent signs and a leading "!" get
 * tests of their own. The NeedsDefault queries depend on what is already stored, and since some
 * getters record what they return, the order of calls matters.
 */
#include "test_settings_fixture.h"

namespace {

// The names come in the order of the stored list, so the result also shows how a removal
// renumbered it.
std::vector<wxString> ChannelNames(Settings& s)
{
    std::vector<wxString> names;
    for (const ChannelJoinInfo& info : s.GetChannelsJoin())
        names.push_back(info.name);
    return names;
}

} // namespace

TEST_F(SettingsTest, ServersAndDefaultServers)
{
    auto s = Open();
    EXPECT_TRUE(s->NeedsDefaultServers());
    // The name is returned although no such server has been stored yet.
    EXPECT_EQ(s->GetDefaultServer(), "Official server");
    EXPECT_FALSE(s->NeedsDefaultServers());  // the read recorded /Server/Default

    s->SetServerAccountNick("Official server", "me");
    s->SetServerAccountSavePass("Official server", true);
    // A wrong host and port are planted together with account data. Adding the defaults must
    // correct the first two and leave the nick and the password flag alone.
    s->SetServer("Official server", "elsewhere", 1);
    s->AddDefaultServers();
    // The toolkit lists groups in name order.
    EXPECT_EQ(s->GetServers(), (wxArrayString{ 4, std::vector<wxString>{
        "Backup server 1", "Backup server 2", "Official server", "Test server" }.data() }));
    EXPECT_EQ(s->GetServerHost("Official server"), kDefaultServerHost);
    EXPECT_EQ(s->GetServerPort("Official server"), 8200);
    EXPECT_EQ(s->GetServerPort("Test server"), 8300);
    EXPECT_EQ(s->GetServerAccountNick("Official server"), "me");  // kept
    EXPECT_TRUE(s->GetServerAccountSavePass("Official server"));
    EXPECT_EQ(RawValue(*s, "/Server/Servers/Official server/savepass"), "1");
    EXPECT_EQ(s->GetDefaultServer(), "Official server");

    // A server without a Port entry reads 8200 and records it.
    s->WriteString("/Server/Servers/Local/Host", "127.0.0.1");
    EXPECT_EQ(s->GetServerPort("Local"), 8200);
    EXPECT_EQ(RawValue(*s, "/Server/Servers/Local/Port"), "8200");
    EXPECT_TRUE(s->ServerExists("Local"));

    s->DeleteServer("Local");
    EXPECT_FALSE(s->ServerExists("Local"));
    s->DeleteServer("Local");  // not there: nothing happens
    EXPECT_EQ(s->GetServers().size(), 4u);
    // An unknown server is no error: its host reads as the default one.
    EXPECT_EQ(s->GetServerHost("Nowhere"), kDefaultServerHost);
}

TEST_F(SettingsTest, AutoJoinRemovalKeepsListDense)
{
    auto s = Open();
    EXPECT_TRUE(s->NeedsDefaultChannels());
    s->AddChannelJoin("A", "");
    s->AddChannelJoin("B", "");
    s->AddChannelJoin("C", "");
    EXPECT_FALSE(s->NeedsDefaultChannels());
    EXPECT_EQ(s->GetNumChannelsJoin(), 3u);

    s->RemoveChannelJoin("A");
    EXPECT_EQ(s->GetNumChannelsJoin(), 2u);
    // The last channel fills the gap: C moves from Channel2 to Channel0 and B stays at Channel1.
    // The order changes, but the numbers still run from 0 without a hole.
    EXPECT_EQ(ChannelNames(*s), (std::vector<wxString>{ "C", "B" }));
    EXPECT_EQ(RawValue(*s, "/Channels/AutoJoin/Channel0/Name"), "C");
    EXPECT_EQ(RawValue(*s, "/Channels/AutoJoin/Channel1/Name"), "B");
    EXPECT_FALSE(s->KeyExists("/Channels/AutoJoin/Channel2"));
    // The renamed group is written under its new name.
    s->SaveSettings();
    EXPECT_EQ(ChannelNames(*Open()), (std::vector<wxString>{ "C", "B" }));

    s->RemoveAllChannelsJoin();
    s->AddChannelJoin("A", "");
    s->AddChannelJoin("B", "");
    s->AddChannelJoin("C", "");
    // Here the removed channel is itself the last one, so nothing has to move and the order stays.
    s->RemoveChannelJoin("C");
    EXPECT_EQ(ChannelNames(*s), (std::vector<wxString>{ "A", "B" }));

    // Letter case counts; a missing name changes nothing.
    EXPECT_EQ(s->GetChannelJoinIndex("a"), -1);
    s->RemoveChannelJoin("a");
    EXPECT_EQ(s->GetNumChannelsJoin(), 2u);

    // A channel listed twice: the higher index is found and removed.
    s->AddChannelJoin("A", "");
    // The list is now A, B, A, with the second A at index 2.
    EXPECT_EQ(s->GetChannelJoinIndex("A"), 2);
    s->RemoveChannelJoin("A");
    EXPECT_EQ(ChannelNames(*s), (std::vector<wxString>{ "A", "B" }));

    s->RemoveAllChannelsJoin();
    EXPECT_EQ(s->GetNumChannelsJoin(), 0u);
    EXPECT_TRUE(s->GetChannelsJoin().empty());
}

TEST_F(SettingsTest, DisplayJoinLeave)
{
    auto s = Open();
    // This read alone writes the entry, and the two checks after it rely on that.
    EXPECT_TRUE(s->GetDisplayJoinLeave("main"));
    EXPECT_EQ(RawValue(*s, "/Channels/DisplayJoinLeave/main"), "1");
    // Only a display choice stored: the defaults are no longer needed.
    EXPECT_FALSE(s->NeedsDefaultChannels());
    s->SetDisplayJoinLeave(false, "main");
    EXPECT_EQ(RawValue(*s, "/Channels/DisplayJoinLeave/main"), "0");
    EXPECT_FALSE(s->GetDisplayJoinLeave("main"));
}

TEST_F(SettingsTest, GroupActions)
{
    const wxString list = "/Groups/G/Opts/ActionsList/";
    // The position in this array is the bit number: "none" is 1, "highlight" 2, "notify_login" 4,
    // and so on up to 128 for "notify_status".
    const char* keys[] = { "none", "highlight", "notify_login", "ignore_chat",
                           "ignore_pm", "autokick", "notify_hosted", "notify_status" };
    auto s = Open();

    s->SetGroupActions("G", 1 + 4);
    // Only the keys of set bits are written, so this list has to be taken before GetGroupActions
    // is called.
    EXPECT_EQ(s->GetEntryList(list), (wxArrayString{ 2, std::vector<wxString>{ "none", "notify_login" }.data() }));
    EXPECT_EQ(s->GetGroupActions("G"), 5);
    // After the read the other six keys exist too, stored as "0".
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(RawValue(*s, list + keys[i]), (i == 0 || i == 2) ? "1" : "0") << keys[i];

    // Only the low eight bits are kept.
    s->SetGroupActions("G", 0x100 | 128 | 8);
    // 128 + 8 is 136; the 0x100 bit is dropped.
    EXPECT_EQ(s->GetGroupActions("G"), 136);

    // All keys "0": none.
    s->SetGroupActions("G", 0);
    // Writing 0 removes the whole list, and a missing list reads as 1, the bit for "none".
    EXPECT_FALSE(s->KeyExists("/Groups/G/Opts/ActionsList"));
    EXPECT_EQ(s->GetGroupActions("G"), 1);
    for (const char* key : keys)
        s->WriteBool(list + key, false);
    // Eight keys stored as "0" add up to 0, which is also reported as 1.
    EXPECT_EQ(s->GetGroupActions("G"), 1);

    // The older single number is converted once.
    s->WriteLong("/Groups/Old/Opts/Actions", 6);
    {
        LogCapture log;
        // 6 is 2 + 4, so the new list must hold "highlight" and "notify_login".
        EXPECT_EQ(s->GetGroupActions("Old"), 6);
        EXPECT_NE(AllLines(log).Find("loading deprecated group actions and updating config"), wxNOT_FOUND);
    }
    // With the old number gone, the second read below can only take its answer from the new list.
    EXPECT_FALSE(s->Config().HasEntry("/Groups/Old/Opts/Actions"));
    EXPECT_EQ(s->GetEntryList("/Groups/Old/Opts/ActionsList"),
              (wxArrayString{ 2, std::vector<wxString>{ "highlight", "notify_login" }.data() }));
    EXPECT_EQ(s->GetGroupActions("Old"), 6);

    EXPECT_EQ(s->GetGroupActions("NoSuchGroup"), 1);
}

TEST_F(SettingsTest, GroupsMembersAndColours)
{
    auto s = Open();
    EXPECT_TRUE(s->NeedsDefaultGroups());
    s->AddGroup("Friends");
    EXPECT_FALSE(s->NeedsDefaultGroups());
    // A new group starts with the action "none" and the colour red.
    EXPECT_EQ(RawValue(*s, "/Groups/Friends/Opts/ActionsList/none"), "1");
    EXPECT_EQ(RawValue(*s, "/Groups/Friends/Opts/HLColor"), "#FF0000");

    s->SetGroupHLColor(wxColour(1, 2, 3), "Friends");
    s->SetGroupActions("Friends", 2);
    // Adding the group again must not put back the red colour or the action "none" that a new
    // group gets.
    s->AddGroup("Friends");  // exists: unchanged
    EXPECT_EQ(s->GetGroupHLColor("Friends"), wxColour(1, 2, 3));
    EXPECT_EQ(RawValue(*s, "/Groups/Friends/Opts/HLColor"), "#010203");
    EXPECT_EQ(s->GetGroupActions("Friends"), 2);

    s->WriteString("/Groups/Plain/Members/0", "z");
    // This group came into being through a member entry and not through AddGroup, so no colour was
    // stored and the general default applies instead of red.
    EXPECT_EQ(s->GetGroupHLColor("Plain"), wxColour("#64648C"));

    wxArrayString members;
    members.Add("X");
    members.Add("Y");
    s->SetGroupMembers(members, "Friends");
    EXPECT_EQ(RawValue(*s, "/Groups/Friends/Members/0"), "X");
    EXPECT_EQ(RawValue(*s, "/Groups/Friends/Members/1"), "Y");
    EXPECT_EQ(s->GetGroupMembers("Friends"), members);
    // An empty list has to clear the old members 0 and 1, or they would come back on the next
    // read.
    s->SetGroupMembers(wxArrayString(), "Friends");
    EXPECT_TRUE(s->GetEntryList("/Groups/Friends/Members").empty());
    EXPECT_TRUE(s->GetGroupMembers("Friends").empty());

    EXPECT_EQ(s->GetGroups(), (wxArrayString{ 2, std::vector<wxString>{ "Friends", "Plain" }.data() }));
    s->DeleteGroup("Friends");
    // Deleting a group that does not exist changes nothing.
    s->DeleteGroup("Missing");
    EXPECT_EQ(s->GetGroups(), (wxArrayString{ 1, std::vector<wxString>{ "Plain" }.data() }));
}

// A redirect names its server after an address the server sends; channel and group
// names come from outside too. None of them may reach keys outside their own group.
TEST_F(SettingsTest, OutsideNamesStayInsideTheirGroup)
{
    auto s = Open();
    s->SetServer("../../General", "evil.example", 1);
    s->SetServer("a/b", "slash.example", 2);
    s->SetServer("..", "dots.example", 3);
    // Used as it stands, the first name would give /Server/Servers/../../General/Host, which leads
    // to this key.
    EXPECT_EQ(RawValue(*s, "/General/Host"), "<absent>");
    EXPECT_EQ(RawValue(*s, "/Server/Servers/a/b/Host"), "<absent>");
    // The getters must escape a name in the same way as the setters, or they would look under
    // another key.
    EXPECT_EQ(s->GetServerHost("../../General"), "evil.example");
    EXPECT_EQ(s->GetServerPort("a/b"), 2);
    EXPECT_EQ(s->GetServerHost(".."), "dots.example");
    const wxArrayString servers = s->GetServers();
    // The list gives back the names as they were set and not their escaped keys.
    EXPECT_NE(servers.Index("a/b"), wxNOT_FOUND);
    EXPECT_NE(servers.Index(".."), wxNOT_FOUND);
    EXPECT_NE(servers.Index("../../General"), wxNOT_FOUND);
    s->DeleteServer("a/b");
    EXPECT_FALSE(s->ServerExists("a/b"));

    s->AddGroup("../Server");
    EXPECT_NE(s->GetGroups().Index("../Server"), wxNOT_FOUND);
    // Unescaped, /Groups/../Server would have put the new group's options here.
    EXPECT_EQ(RawValue(*s, "/Server/Opts/ActionsList/none"), "<absent>");

    s->SetDisplayJoinLeave(false, "../../General/firstrun");
    EXPECT_FALSE(s->GetDisplayJoinLeave("../../General/firstrun"));
    EXPECT_EQ(RawValue(*s, "/General/firstrun"), "<absent>");

    // The toolkit refuses entry names that start with "!" (with an error message).
    LogCapture log;
    s->SetDisplayJoinLeave(false, "!bang");
    EXPECT_FALSE(s->GetDisplayJoinLeave("!bang"));
    s->SaveSettings();
    // Opened again from disk, because the name must also survive being written to the file and
    // parsed.
    EXPECT_FALSE(Open()->GetDisplayJoinLeave("!bang"));
    // No error is expected although the toolkit refuses such entry names, since the entry is
    // stored under an escaped one.
    EXPECT_FALSE(HasError(log)) << AllLines(log);
    // As the name of a group, a leading "!" is allowed and needs no escape.
    s->AddGroup("!group");
    EXPECT_NE(s->GetGroups().Index("!group"), wxNOT_FOUND);
}

TEST_F(SettingsTest, OutsideNamesInPresetsLayoutsAndOptionKeysStayInsideTheirGroup)
{
    auto s = Open();
    s->SetServer("Official server", "lobby.example", 8200);

    // An option key from downloaded content reaches no other setting.
    s->SetHostingPreset("P", 0, {{"../../../../Server/Servers/Official server/Host", "evil.example"},
                                 {"startmetal", "1000"}, {"!first", "1"}, {"..", "2"}});
    // Option keys live under /Hosting/Preset/P/0, so four steps up would reach the root, and the
    // rest of the key names exactly this host entry.
    EXPECT_EQ(s->GetServerHost("Official server"), "lobby.example");
    EXPECT_EQ(s->GetHostingPreset("P", 0),
              (std::map<wxString, wxString>{{"../../../../Server/Servers/Official server/Host", "evil.example"},
                                            {"startmetal", "1000"}, {"!first", "1"}, {"..", "2"}}));
    // Plain names are stored as before.
    EXPECT_EQ(RawValue(*s, "/Hosting/Preset/P/0/startmetal"), "1000");

    // Names holding "/" come back as they were, and "%" keeps two names apart.
    s->SetHostingPreset("a/b", 1, {{"tidal", "20"}});
    // "a/b" is stored as "a%2Fb". If "%" were not escaped as well, this name would land on the
    // same key and overwrite the first preset.
    s->SetHostingPreset("a%2Fb", 1, {{"tidal", "30"}});
    EXPECT_EQ(s->GetHostingPreset("a/b", 1).at("tidal"), "20");
    EXPECT_EQ(s->GetHostingPreset("a%2Fb", 1).at("tidal"), "30");
    wxArrayString presets = s->GetPresetList();
    // Sorted so that the comparison does not depend on the order of the stored keys.
    presets.Sort();
    EXPECT_EQ(presets, wxSplit("P,a%2Fb,a/b", ','));
    s->SetModDefaultPresetName("Veldt Wars/3.1", "a/b");
    EXPECT_EQ(s->GetModDefaultPresetName("Veldt Wars/3.1"), "a/b");
    s->DeletePreset("a/b");
    // Deleting a preset also drops it as the default of a mod, while the preset with the similar
    // name stays.
    EXPECT_EQ(s->GetModDefaultPresetName("Veldt Wars/3.1"), "");
    EXPECT_EQ(s->GetHostingPreset("a%2Fb", 1).at("tidal"), "30");

    LogCapture log;
    s->SaveLayout("mine/wide", "perspective-1");
    s->SaveLayout("!top", "perspective-2");
    s->SaveLayout("plain", "perspective-3");
    EXPECT_EQ(RawValue(*s, "/Layout/plain"), "perspective-3");
    s->SaveSettings();
    // A second store shows that the layout names also survive the file format.
    auto reopened = Open();
    EXPECT_EQ(reopened->GetLayout("mine/wide"), "perspective-1");
    EXPECT_EQ(reopened->GetLayout("!top"), "perspective-2");
    wxArrayString layouts = reopened->GetLayoutList();
    layouts.Sort();
    EXPECT_EQ(layouts, wxSplit("!top,mine/wide,plain", ','));
    EXPECT_FALSE(HasError(log)) << AllLines(log);
}

// Needs no fixture, since the escaping functions touch neither files nor a store.
TEST(KeyNames, EscapingRoundTripsAndLeavesPlainNames)
{
    struct Case {
        const char* name;
        const char* key;
    };
    // Dots are escaped only when they are the whole name: "a.b" stays, and "../x" needs just its
    // slash changed to stop being a step upward. "%2F" becomes "%252F", so unescaping gives back
    // the text and not a slash.
    const Case cases[] = {
        {"plain name", "plain name"}, {"a.b", "a.b"},         {".", "%2E"},         {"..", "%2E%2E"},
        {"a/b", "a%2Fb"},             {"50%", "50%25"},       {"%2F", "%252F"},     {"../x", "..%2Fx"},
        {"!bang", "!bang"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeKeyName(c.name), c.key) << c.name;
        EXPECT_EQ(UnescapeKeyName(c.key), c.name) << c.key;
    }
    // An entry name gets one escape more than a group name: a leading "!" becomes "%21". The same
    // UnescapeKeyName reverses both kinds.
    EXPECT_EQ(EscapeEntryName("!bang"), "%21bang");
    EXPECT_EQ(UnescapeKeyName("%21bang"), "!bang");
    // A plain "%" of an older file reads as it is.
    EXPECT_EQ(UnescapeKeyName("100% sure"), "100% sure");
}

TEST_F(SettingsTest, ListingAMissingGroupCreatesNothing)
{
    auto s = Open();
    EXPECT_TRUE(s->GetGroups().IsEmpty());
    EXPECT_TRUE(s->GetGroupList("/Groups/Nobody/Members").IsEmpty());
    // If listing had left an empty /Groups behind, this could turn false and the default groups
    // would no longer be offered.
    EXPECT_TRUE(s->NeedsDefaultGroups());
    EXPECT_FALSE(s->KeyExists("/Groups"));
}
