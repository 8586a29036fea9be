/*
 * Checks how the settings store keeps passwords. A value set through the store is read back
 * unchanged through the same object and through a second one opened after a save, while the saved
 * text and the log never show it. The raw stored value carries the form SecretBox recognises,
 * which depends on a key file in the user folder, so the tests also damage the values, remove the
 * key or spoil it and expect an empty password instead of an error or leaked text.
 */
#include "test_settings_fixture.h"

#include <sys/stat.h>

#include "core/secretbox.h"

namespace {

// The two bytes c3 a9 are one non-ASCII character in UTF-8, so the round trip also fails if the
// text is converted through a narrower encoding.
const wxString kSecret = wxString::FromUTF8("hunter2-\xc3\xa9-secret");

} // namespace

TEST_F(SettingsTest, PasswordsAreProtectedAtRestAndReadBack)
{
    const wxString channel_secret = "channel-key-77";
    {
        // Capturing starts before the store is opened, so a password logged while opening, writing
        // or saving would be caught below.
        LogCapture log;
        auto s = Open();
        s->SetServerAccountPass("Local", kSecret);
        s->AddChannelJoin("secret", channel_secret);
        s->AddChannelJoin("open", "");
        s->WritePassword("/Hosting/LastPassword", "host-pass-42");
        EXPECT_EQ(s->GetServerAccountPass("Local"), kSecret);
        s->SaveSettings();

        const wxString text = ReadFile(s->GetChosenPath());
        for (const wxString& plain : { kSecret, channel_secret, wxString("host-pass-42") }) {
            EXPECT_EQ(text.Find(plain), wxNOT_FOUND) << text;
            EXPECT_EQ(AllLines(log).Find(plain), wxNOT_FOUND);
        }
        EXPECT_TRUE(SecretBox::IsProtected(RawValue(*s, "/Server/Servers/Local/Pass")));
        // Joins are numbered from 0 in the order they were added: "secret" is Channel0 and "open"
        // is Channel1.
        EXPECT_EQ(RawValue(*s, "/Channels/AutoJoin/Channel1/Password"), "");  // empty stays empty
    }

    // The key has to be a 32-byte file that its owner alone can read and write (0600). The stat
    // call is asserted because st holds no usable values if it fails.
    const wxString key_file = m_user_dir + "/vossmere.key";
    struct stat st;
    ASSERT_EQ(stat(key_file.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    // The first store is out of scope by now, so these values can come only from the saved file
    // and the key beside it.
    auto again = Open();
    EXPECT_EQ(again->GetServerAccountPass("Local"), kSecret);
    const std::vector<ChannelJoinInfo> channels = again->GetChannelsJoin();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].password, channel_secret);
    EXPECT_EQ(channels[1].password, "");
    EXPECT_EQ(again->ReadPassword("/Hosting/LastPassword"), "host-pass-42");
}

TEST_F(SettingsTest, OlderPlainPasswordReadsAsIsAndIsProtectedOnWrite)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_user_dir));
    WriteFile(m_user_dir + "/vossmere.conf", "[Server/Servers/Local]\nPass=oldhash==\n");
    auto s = Open();
    EXPECT_EQ(s->GetServerAccountPass("Local"), "oldhash==");
    EXPECT_EQ(RawValue(*s, "/Server/Servers/Local/Pass"), "oldhash==");  // until written
    // Reading does not convert an old value; writing the same text back does, and the password
    // read afterwards is unchanged.
    s->SetServerAccountPass("Local", s->GetServerAccountPass("Local"));
    EXPECT_TRUE(SecretBox::IsProtected(RawValue(*s, "/Server/Servers/Local/Pass")));
    EXPECT_EQ(s->GetServerAccountPass("Local"), "oldhash==");
}

TEST_F(SettingsTest, UndecryptableValuesReadEmpty)
{
    auto s = Open();
    s->SetServerAccountPass("Local", kSecret);
    const wxString stored = RawValue(*s, "/Server/Servers/Local/Pass");
    ASSERT_TRUE(SecretBox::IsProtected(stored));

    wxString flipped = stored;
    // Six characters from the end lies before any base64 padding, which is at most two characters.
    // Swapping to 'B' when the character is 'A', and to 'A' otherwise, guarantees a real change.
    const size_t pos = flipped.length() - 6;
    flipped[pos] = flipped[pos] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        wxString text;
    } rows[] = {
        { "tampered", flipped },
        { "truncated", stored.Left(12) },
        { "not base64", "enc1:***" },
        { "prefix only", "enc1:" },
    };
    // Each row replaces the raw text behind the store's back. "truncated" keeps 12 characters, the
    // 5 of the "enc1:" prefix and 7 more, so it still looks protected but is incomplete.
    for (const auto& row : rows) {
        s->WriteString("/Server/Servers/Local/Pass", row.text);
        LogCapture log;
        EXPECT_EQ(s->GetServerAccountPass("Local"), "") << row.what;
        EXPECT_EQ(AllLines(log).Find(kSecret), wxNOT_FOUND);
    }

    // Another user's (or a lost) key: the value cannot be read and never comes back plain.
    s->WriteString("/Server/Servers/Local/Pass", stored);
    // The intact value must be on disk before the key is removed, so that the next store finds a
    // well-formed value without its key.
    s->SaveSettings();
    ASSERT_TRUE(wxRemoveFile(m_user_dir + "/vossmere.key"));
    auto fresh = Open();
    EXPECT_EQ(fresh->GetServerAccountPass("Local"), "");
    EXPECT_FALSE(wxFileName::Exists(m_user_dir + "/vossmere.key"));  // reading creates no key
    // Losing the key does not block later use: a newly set password can be stored and read again.
    fresh->SetServerAccountPass("Local", "new");
    EXPECT_EQ(fresh->GetServerAccountPass("Local"), "new");
}

TEST_F(SettingsTest, PortableModeKeepsTheKeyInTheUserDataFolder)
{
    // A configuration file beside the program, even an empty one, is what puts the store in
    // portable mode.
    WriteFile(m_exe_dir + "/vossmere.conf", "");
    auto s = Open();
    ASSERT_TRUE(s->IsPortableMode());
    s->SetServerAccountPass("Local", kSecret);
    s->SaveSettings();
    EXPECT_FALSE(wxFileName::Exists(m_exe_dir + "/vossmere.key"));
    EXPECT_TRUE(wxFileName::FileExists(m_user_dir + "/vossmere.key"));
    EXPECT_EQ(ReadFile(m_exe_dir + "/vossmere.conf").Find(kSecret), wxNOT_FOUND);
    auto again = Open();
    EXPECT_TRUE(again->IsPortableMode());  // the key's folder does not end portable mode
    EXPECT_EQ(again->GetServerAccountPass("Local"), kSecret);
}

TEST_F(SettingsTest, DamagedKeyFileStoresNothingPlain)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_user_dir));
    // Five bytes instead of 32, so the file exists but cannot serve as a key.
    WriteFile(m_user_dir + "/vossmere.key", "short");
    auto s = Open();
    LogCapture log;
    s->SetServerAccountPass("Local", kSecret);
    EXPECT_TRUE(HasError(log));
    EXPECT_EQ(AllLines(log).Find(kSecret), wxNOT_FOUND);
    // With no usable key the password is dropped with a logged error; the raw value stays empty
    // rather than falling back to plain text.
    EXPECT_EQ(RawValue(*s, "/Server/Servers/Local/Pass"), "");
}
