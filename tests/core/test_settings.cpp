/*
 * Runs Settings against real files in the temporary folders of SettingsTest: which file is chosen,
 * what a read records, how values look once stored and what a save leaves on disk. A typical test
 * seeds a file with WriteFile, opens a store over it, reads or writes by key path, then checks the
 * stored text with RawValue or the saved text with ReadFile. Reading a missing or unusable entry
 * usually stores the default, so the order of checks inside a test matters. Some tests also change
 * process-wide state such as HOME, the umask or the file size limit, and put it back.
 */
#include "test_settings_fixture.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/mstream.h>
#include <wx/stdpaths.h>

namespace {

// When the question must be asked as another user, a forked child answers through its exit status:
// 1 portable, 0 not portable, 3 the user could not be changed. Giving up root cannot be undone, so
// the child does it and the test process stays as it was.
bool IsPortableAs(const wxString& user_dir, const wxString& exe_dir, bool as_other_user)
{
    if (!as_other_user)
        return Settings(user_dir, exe_dir).IsPortableMode();
    // Root may write any file, so a read-only file is only read-only to someone else.
    pid_t pid = fork();
    if (pid == 0) {
        // The group changes first: once setuid has given up root, the process may no longer switch
        // to a foreign group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        wxLogNull quiet;
        Settings s(user_dir, exe_dir);
        // _exit skips the exit handlers and the stdio buffers inherited from the parent, so the
        // child prints no test output a second time. The destructor of s does not run either.
        _exit(s.IsPortableMode() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only after a normal exit. The checks are EXPECT because an
    // ASSERT returns without a value and would not compile in a function returning bool.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 3) << "cannot change user";
    return WEXITSTATUS(status) == 1;
}

} // namespace

TEST_F(SettingsTest, UserDataFolderFollowsHomeAndApplicationName)
{
    EXPECT_EQ(wxStandardPaths::Get().GetUserDataDir(), m_home + "/.vossmere");
    // Read anew on each call: a changed HOME is seen at once.
    const wxString other = m_root + "/other";
    setenv("HOME", other.fn_str(), 1);
    EXPECT_EQ(wxStandardPaths::Get().GetUserDataDir(), other + "/.vossmere");
    // Only the last path component follows the application name; HOME still points at the other
    // folder.
    wxAppConsole::GetInstance()->SetAppName("kelvane");
    EXPECT_EQ(wxStandardPaths::Get().GetUserDataDir(), other + "/.kelvane");
}

// Follows a first run from start to end: the constructor makes the folder and an empty file, the
// reads record the defaults they return, and the save writes them out.
TEST_F(SettingsTest, NewUserGetsFileAndFirstSaveHoldsEveryKeyRead)
{
    const wxString path = m_user_dir + "/vossmere.conf";
    {
        Settings s;  // the standard folders, under the temporary HOME
        EXPECT_FALSE(s.IsPortableMode());
        EXPECT_EQ(s.GetChosenPath(), path);
        ASSERT_TRUE(wxFileName::FileExists(path));
        // Creating the file writes no entries yet, so whatever is found in it later came from the
        // save.
        EXPECT_EQ(wxFileName::GetSize(path), 0u);
        struct stat st;
        ASSERT_EQ(stat(m_user_dir.fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        EXPECT_TRUE(s.IsFirstRun());
        // Nothing is stored yet, so the version reads 0, while the saved file holds 12: the save
        // sets the version itself and does not just write back what was read.
        EXPECT_EQ(s.GetSettingsVersion(), 0);
        // No server of this name was added; asking for its port is enough to create the entry that
        // the table below expects.
        EXPECT_EQ(s.GetServerPort("Somewhere"), 8200);
        EXPECT_TRUE(s.GetDisplayJoinLeave("main"));
        EXPECT_EQ(s.ReadString("/Chat/HighlightedWords", "a;b"), "a;b");
        EXPECT_EQ(s.ReadLong("/Torrent/DownloadRate", -1), -1);
        EXPECT_EQ(s.GetGroupHLColor("Friends"), wxColour("#64648C"));
        s.SaveSettings();
    }
    const wxString text = ReadFile(path);
    // One search text across four lines also fixes the order of the entries under [General].
    EXPECT_NE(text.Find("[General]\nfirstrun=0\nSettingsVersion=12\nCacheVersion=9\n"), wxNOT_FOUND) << text;

    Settings again(m_user_dir, m_exe_dir);
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        { "/General/firstrun", "0" },
        { "/General/CacheVersion", "9" },
        { "/General/SettingsVersion", "12" },
        { "/Server/Servers/Somewhere/Port", "8200" },
        { "/Channels/DisplayJoinLeave/main", "1" },
        { "/Chat/HighlightedWords", "a;b" },
        { "/Torrent/DownloadRate", "-1" },
        { "/Groups/Friends/Opts/HLColor", "#64648C" },
    };
    // RawValue records nothing, so a key that did not reach the file shows up as absent and is not
    // quietly filled with a default.
    for (const auto& row : expected)
        EXPECT_EQ(RawValue(again, row.key), row.value) << row.key;
    EXPECT_FALSE(again.IsFirstRun());
}

TEST_F(SettingsTest, PortableModeTable)
{
    const bool root = geteuid() == 0;
    // mkdtemp makes the root folder with mode 0700, which would keep the other user from reaching
    // anything below it.
    chmod(m_root.fn_str(), 0755);
    chmod(m_home.fn_str(), 0755);
    chmod(m_exe_dir.fn_str(), 0755);
    const wxString user_file = m_user_dir + "/vossmere.conf";
    const wxString exe_file = m_exe_dir + "/vossmere.conf";

    const struct {
        const char* what;
        bool user_exists;
        bool exe_exists;
        bool exe_writable;
        bool portable;
    } rows[] = {
        { "nothing anywhere", false, false, false, false },
        { "only beside the executable", false, true, true, true },
        { "both: the user data file wins", true, true, true, false },
        { "only a read-only file beside the executable", false, true, false, false },
        { "only in the user data folder", true, false, false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A row must not see files of the row before it, nor those a Settings object created
        // there. The file beside the executable is removed and not just overwritten, since the
        // last row expects none at all.
        wxFileName::Rmdir(m_user_dir, wxPATH_RMDIR_RECURSIVE);
        if (wxFileName::Exists(exe_file))
            wxRemoveFile(exe_file);
        if (row.user_exists) {
            ASSERT_TRUE(wxFileName::Mkdir(m_user_dir));
            WriteFile(user_file, "[General]\nfirstrun=0\n");
        }
        if (row.exe_exists) {
            WriteFile(exe_file, "[General]\nfirstrun=0\n");
            // chmod is not subject to the umask, so 0666 really lets the other user write as well.
            chmod(exe_file.fn_str(), row.exe_writable ? 0666 : 0444);
        }
        // Only root needs the child, and only for the read-only row. An ordinary user is already
        // bound by mode 0444 and stays in this process for the whole table.
        const bool other_user = root && !row.exe_writable && row.exe_exists;
        EXPECT_EQ(IsPortableAs(m_user_dir, m_exe_dir, other_user), row.portable);
        // The other user sees a writable file too, so the read-only row proves something.
        if (root && row.exe_writable) {
            EXPECT_EQ(IsPortableAs(m_user_dir, m_exe_dir, true), row.portable);
        }
        // Skipped when the child answered: root would find the 0444 file writable here and pick
        // portable mode.
        if (!other_user) {
            Settings s(m_user_dir, m_exe_dir);
            EXPECT_EQ(s.GetChosenPath(), row.portable ? exe_file : user_file);
            // Portable mode leaves the user data folder alone.
            EXPECT_EQ(wxFileName::DirExists(m_user_dir), !row.portable);
            // In the first row IsPortableAs has already left an empty file behind, and that alone
            // does not end the first run. A read-only file beside the executable does count as an
            // earlier run, even though the user data file is the one chosen.
            EXPECT_EQ(s.IsFirstRun(), !row.user_exists && !row.exe_exists);
        }
    }
}

TEST_F(SettingsTest, PortableFileIsTheOneSaved)
{
    const wxString exe_file = m_exe_dir + "/vossmere.conf";
    WriteFile(exe_file, "[Chat]\nHighlightedWords=x\n");
    {
        Settings s(m_user_dir, m_exe_dir);
        ASSERT_TRUE(s.IsPortableMode());
        s.WriteString("/Chat/HighlightedWords", "y");
        s.SaveSettings();
    }
    EXPECT_NE(ReadFile(exe_file).Find("HighlightedWords=y"), wxNOT_FOUND);
    // A stray file here would win over the portable one at the next start, as the table test
    // shows.
    EXPECT_FALSE(wxFileName::Exists(m_user_dir + "/vossmere.conf"));
}

TEST_F(SettingsTest, CopiesGlobalDefaults)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_user_dir));
    // The store has Path/Engine as a group, while the defaults below have Engine as an entry of
    // Path, so the same path clashes in kind and not just in value.
    WriteFile(m_user_dir + "/vossmere.conf",
              "[Chat]\nHighlightedWords=mine\n[Server]\nAutoconnect=1\n[Path/Engine]\nx=1\n");
    auto s = Open();

    // The first entry stands before any group header and therefore belongs to the root.
    const char* global =
        "rootentry=r\n"
        "[Chat]\nHighlightedWords=global\nPMSound=0\n"
        "[Server]\nAutoconnect=0\n"
        "[Server/Servers/Local]\nHost=localhost\nPort=8200\n"
        "[Path]\nEngine=/usr/games\n"
        "[Nest]\nlevel1=a\n[Nest/Nest]\nlevel2=b\n";
    // The stream reads the text in place and needs its length without the closing zero byte.
    wxMemoryInputStream in(global, strlen(global));
    VX_WinConf source(in);
    s->SetDefaultsFromConfig(source);

    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        { "/Chat/HighlightedWords", "mine" },       // present: kept
        { "/Chat/PMSound", "0" },                   // missing: added
        { "/Server/Autoconnect", "1" },
        { "/Server/Servers/Local/Host", "localhost" },
        { "/Server/Servers/Local/Port", "8200" },
        { "/Path/Engine/x", "1" },                  // a group in the store: not copied over
        { "/Nest/level1", "a" },
        { "/Nest/Nest/level2", "b" },               // a subgroup named like its parent
        { "/rootentry", "r" },
    };
    for (const auto& row : expected)
        EXPECT_EQ(RawValue(*s, row.key), row.value) << row.key;
    // The row for x shows only that the group survived; this one shows that no entry of the same
    // name was added beside it.
    EXPECT_FALSE(s->Config().HasEntry("/Path/Engine"));

    source.SetPath("/");
    // The count is recursive and comes out zero although the text held several groups, so copying
    // uses the source up and it cannot serve a second time.
    EXPECT_EQ(source.GetNumberOfGroups(true), 0u);
}

TEST_F(SettingsTest, NumbersBooleansAndColoursStoredForms)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_user_dir));
    // 4294975749 is 2^32 + 8453. Cut to 32 bits it would read as 8453, which is also the default
    // used for it, so only the stored text can tell a replaced value from a wrapped one.
    WriteFile(m_user_dir + "/vossmere.conf",
              "[GUI]\nUseTabIcons=abc\nShowTooltips=5\nMapFlag=0\n"
              "[Torrent]\nDownloadRate=x\nPort= 8453 \nMaxConnections=12abc\n"
              "[Range]\nTop=2147483647\nBottom=-2147483648\nAbove=2147483648\nBelow=-2147483649\n"
              "Wrapped=4294975749\n");
    auto s = Open();

    // Hand-edited texts that are not numbers read as the default, which replaces them.
    const struct {
        const char* key;
        long def;
        long value;
        // The text in the store after the read: the default where the old text was no number,
        // otherwise the text as parsed from the file. For Port the parser drops the leading space
        // and keeps the trailing one.
        const char* stored;
    } numbers[] = {
        { "/GUI/UseTabIcons", 1, 1, "1" },
        { "/GUI/ShowTooltips", 1, 5, "5" },
        { "/GUI/MapFlag", 1, 0, "0" },
        { "/Torrent/DownloadRate", -1, -1, "-1" },
        { "/Torrent/Port", 8453, 8453, "8453 " },  // spaces around a number are allowed
        { "/Torrent/MaxConnections", 250, 250, "250" },
        { "/Torrent/Missing", 7, 7, "7" },
        // Numbers are 32-bit: beyond that range a text is no number.
        { "/Range/Top", 0, 2147483647, "2147483647" },
        { "/Range/Bottom", 0, -2147483648L, "-2147483648" },
        { "/Range/Above", 5, 5, "5" },
        { "/Range/Below", 5, 5, "5" },
        { "/Range/Wrapped", 8453, 8453, "8453" },
    };
    for (const auto& row : numbers) {
        EXPECT_EQ(s->ReadLong(row.key, row.def), row.value) << row.key;
        // Must come after ReadLong, because the read is what replaces a bad text such as "abc"
        // with "1".
        EXPECT_EQ(RawValue(*s, row.key), row.stored) << row.key;
    }
    // The stored 5 counts as true. In both checks the default is the opposite of the expected
    // answer, so falling back to it would be noticed.
    EXPECT_TRUE(s->ReadBool("/GUI/ShowTooltips", false));
    EXPECT_FALSE(s->ReadBool("/GUI/MapFlag", true));

    const struct {
        long value;
        const char* stored;
    } longs[] = { { 0, "0" }, { -42, "-42" }, { 1234567, "1234567" }, { 2147483647, "2147483647" } };
    // The same key is used in each round, so this also checks that a write replaces the earlier
    // value.
    for (const auto& row : longs) {
        s->WriteLong("/Forms/Long", row.value);
        EXPECT_EQ(RawValue(*s, "/Forms/Long"), row.stored);
    }
    s->WriteBool("/Forms/Bool", true);
    EXPECT_EQ(RawValue(*s, "/Forms/Bool"), "1");
    s->WriteBool("/Forms/Bool", false);
    EXPECT_EQ(RawValue(*s, "/Forms/Bool"), "0");
    // Goes straight to the underlying store to check that a plain int takes the same form as the
    // values written through Settings.
    s->Config().Write("/Forms/Int", 17);
    EXPECT_EQ(RawValue(*s, "/Forms/Int"), "17");

    // Each component becomes two upper-case hex digits: 10 is 0A, 200 is C8, 255 is FF.
    s->WriteColourHtml("/Forms/Html", wxColour(10, 200, 255));
    EXPECT_EQ(RawValue(*s, "/Forms/Html"), "#0AC8FF");
    s->WriteColourCss("/Forms/Css", wxColour(255, 0, 0));
    EXPECT_EQ(RawValue(*s, "/Forms/Css"), "rgb(255, 0, 0)");
    // ReadColour understands the CSS form too; a failed parse would give black here.
    EXPECT_EQ(s->ReadColour("/Forms/Css", "#000000"), wxColour("#FF0000"));
    // A translucent colour keeps both forms: red, green and blue only.
    s->WriteColourCss("/Forms/Css", wxColour(1, 2, 3, 128));
    EXPECT_EQ(RawValue(*s, "/Forms/Css"), "rgb(1, 2, 3)");
    s->WriteColourHtml("/Forms/Html", wxColour(1, 2, 3, 128));
    EXPECT_EQ(RawValue(*s, "/Forms/Html"), "#010203");
    EXPECT_EQ(s->ReadColour("/Forms/NoColour", "#FFFF00"), wxColour(255, 255, 0));
    EXPECT_EQ(RawValue(*s, "/Forms/NoColour"), "#FFFF00");

    // Names compare without regard to letter case.
    s->WriteLong("/server/autoconnect", 1);
    EXPECT_EQ(s->ReadLong("/Server/Autoconnect", 0), 1);

    // Reading without recording leaves nothing behind.
    EXPECT_EQ(s->ReadStringNoDefault("/Kelvane/SimpleDetail", "medium"), "medium");
    EXPECT_FALSE(s->KeyExists("/Kelvane/SimpleDetail"));
}

TEST_F(SettingsTest, IndexedListsAndGroupQueries)
{
    auto s = Open();
    wxArrayString names;
    names.Add("alpha");
    names.Add("beta");
    names.Add("gamma");
    s->WriteIndexedList("/Torrent/ResumeList", names);
    // The list holds the keys and not the values: decimal positions from 0. The temporary vector
    // lives until the end of the statement, so its data pointer is still valid while the array
    // copies from it.
    EXPECT_EQ(s->GetEntryList("/Torrent/ResumeList"), (wxArrayString{ 3, std::vector<wxString>{ "0", "1", "2" }.data() }));
    EXPECT_EQ(RawValue(*s, "/Torrent/ResumeList/0"), "alpha");
    EXPECT_EQ(RawValue(*s, "/Torrent/ResumeList/2"), "gamma");
    EXPECT_EQ(s->ReadIndexedList("/Torrent/ResumeList"), names);

    // Numbers 0 .. count-1 are read: a missing one is skipped and nothing is
    // written for it, and one beyond the count is not read.
    s->DeleteEntryAt("/Torrent/ResumeList/1");
    s->WriteString("/Torrent/ResumeList/5", "late");
    // The entries are now 0, 2 and 5. The count is 3, so 0, 1 and 2 are tried: 1 is skipped and 5
    // is not reached.
    EXPECT_EQ(s->ReadIndexedList("/Torrent/ResumeList"),
              (wxArrayString{ 2, std::vector<wxString>{ "alpha", "gamma" }.data() }));
    EXPECT_FALSE(s->KeyExists("/Torrent/ResumeList/1"));

    // Writing an empty list removes the whole group, including the stray entry 5 that lay beyond
    // the count.
    s->WriteIndexedList("/Torrent/ResumeList", wxArrayString());
    EXPECT_FALSE(s->KeyExists("/Torrent/ResumeList"));
    EXPECT_TRUE(s->ReadIndexedList("/Torrent/ResumeList").empty());

    // Queries restore the current path; a missing group is never saved.
    EXPECT_EQ(s->Config().GetPath(), "");
    EXPECT_TRUE(s->GetGroupList("/Nothing/Here").empty());
    EXPECT_EQ(s->GetGroupCount("/Nothing/Else"), 0u);
    EXPECT_EQ(s->Config().GetPath(), "");
    s->WriteString("/A/B/1", "x");
    s->WriteString("/A/C/1", "y");
    s->WriteString("/A/e", "z");
    // The groups B and C count, the entry e does not.
    EXPECT_EQ(s->GetGroupCount("/A"), 2u);
    EXPECT_EQ(s->GetGroupList("/A")[1], "C");
    s->SaveSettings();
    const wxString text = ReadFile(s->GetChosenPath());
    // Had the queries created their groups, the names would turn up here as headers in the saved
    // file.
    EXPECT_EQ(text.Find("Nothing"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("[A/C]"), wxNOT_FOUND) << text;
}

TEST_F(SettingsTest, SaveKeepsNonAsciiAndLongFilesIntact)
{
    auto s = Open();
    wxString value;
    // Each round adds two characters but five bytes, giving 3000 characters and 7500 bytes. A save
    // that took one count for the other would cut the value short.
    for (int i = 0; i < 1500; ++i)
        value += wxString::FromUTF8("\xc3\xa9\xe2\x82\xac");  // two- and three-byte forms
    s->WriteString("/Chat/HighlightedWords", value);
    s->WriteString(wxString::FromUTF8("/Server/Servers/K\xc3\xb6ln/Host"), "localhost");
    s->SaveSettings();
    Settings again(m_user_dir, m_exe_dir);
    EXPECT_EQ(again.ReadString("/Chat/HighlightedWords", ""), value);
    EXPECT_EQ(again.GetServers().size(), 1u);
}

TEST_F(SettingsTest, FailedSaveKeepsOldFile)
{
    const wxString path = m_user_dir + "/vossmere.conf";
    auto s = Open();
    s->WriteString("/Chat/HighlightedWords", "first");
    s->SaveSettings();
    const wxString saved = ReadFile(path);
    ASSERT_NE(saved.Find("first"), wxNOT_FOUND);
    // Far longer than the limit set below, so the save can begin writing and then fails.
    s->WriteString("/Chat/HighlightedWords", wxString('x', 100000));

    {
        // The write itself fails part-way: a file size limit holds for root too.
        LogCapture log;
        struct rlimit old_limit;
        getrlimit(RLIMIT_FSIZE, &old_limit);
        // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error that the save can report.
        auto old_handler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_limit;
        // Only the soft limit is lowered. An ordinary user could not raise the hard limit again
        // afterwards.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        s->SaveSettings();
        // The limit is lifted before the checks, so that nothing they write to a file is cut off.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_handler);
        EXPECT_TRUE(HasError(log));
        EXPECT_NE(AllLines(log).Find(path), wxNOT_FOUND) << AllLines(log);
    }
    // The old text is intact, so the new one was not written over the file in place.
    EXPECT_EQ(ReadFile(path), saved);
    wxArrayString files;
    wxDir::GetAllFiles(m_user_dir, &files);
    EXPECT_EQ(files.size(), 1u) << "a temporary file was left behind";

    {
        // The folder cannot take a new file: it has been replaced by a plain file.
        const wxString moved = m_root + "/moved";
        // The store still holds its old path, which now leads through a plain file. Creating a
        // file below that fails for root as well.
        ASSERT_EQ(rename(m_user_dir.fn_str(), moved.fn_str()), 0);
        WriteFile(m_user_dir, "not a folder");
        LogCapture log;
        s->SaveSettings();
        EXPECT_TRUE(HasError(log));
        // The plain file has to go first: a folder cannot be renamed onto an existing file.
        ASSERT_TRUE(wxRemoveFile(m_user_dir));
        ASSERT_EQ(rename(moved.fn_str(), m_user_dir.fn_str()), 0);
    }
    EXPECT_EQ(ReadFile(path), saved);

    // And a save that can write replaces the file, keeping its permissions.
    chmod(path.fn_str(), 0600);
    // Nothing is written to the store again here: the long value set before the two failed saves
    // must still be waiting in it.
    s->SaveSettings();
    EXPECT_NE(ReadFile(path).Find("xxxxxxxxxx"), wxNOT_FOUND);
    struct stat st;
    ASSERT_EQ(stat(path.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The file holds password hashes and channel keys: only its owner reads it, from its
// creation on, and a save over an older, readable file makes it his alone.
TEST_F(SettingsTest, TheFileIsTheOwnersAloneFromTheStartAndAfterEverySave)
{
    const wxString path = m_user_dir + "/vossmere.conf";
    // A failed stat gives 07777, which cannot match 0600, so a missing file fails the check.
    const auto mode = [&path] {
        struct stat st;
        return stat(path.fn_str(), &st) == 0 ? (st.st_mode & 07777) : 07777u;
    };
    // Under this mask a file created the ordinary way would be 0644, so 0600 has to be asked for
    // explicitly. Fixing the mask also makes the result independent of the caller's.
    const mode_t old_mask = umask(022);
    {
        auto s = Open();
        EXPECT_EQ(mode(), 0600u) << "as created";
        s->SaveSettings();
        EXPECT_EQ(mode(), 0600u) << "after the first save";
        for (const mode_t older : {0644u, 0666u, 0604u}) {
            ASSERT_EQ(chmod(path.fn_str(), older), 0);
            // The text differs in each round ("644", "666", "604"), so there is always a changed
            // value to save.
            s->WriteString("/Chat/HighlightedWords", wxString::Format("%o", unsigned(older)));
            s->SaveSettings();
            EXPECT_EQ(mode(), 0600u) << "saved over " << std::oct << older;
        }
    }
    umask(old_mask);
}

TEST_F(SettingsTest, SaveThroughSymbolicLinkKeepsTheLink)
{
    const wxString real = m_root + "/dotfiles.conf";
    WriteFile(real, "[Chat]\nHighlightedWords=a\n");
    ASSERT_TRUE(wxFileName::Mkdir(m_user_dir));
    const wxString link_path = m_user_dir + "/vossmere.conf";
    ASSERT_EQ(symlink(real.fn_str(), link_path.fn_str()), 0);
    auto s = Open();
    EXPECT_EQ(s->ReadString("/Chat/HighlightedWords", ""), "a");
    s->WriteString("/Chat/HighlightedWords", "b");
    s->SaveSettings();
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file. Renaming a
    // new file over the link path would replace the link, so the save has to work on its target.
    ASSERT_EQ(lstat(link_path.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(ReadFile(real).Find("HighlightedWords=b"), wxNOT_FOUND);
}

TEST_F(SettingsTest, UnreadableFileGivesEmptyTreeAndDefaults)
{
    // A folder where the file should be cannot be read, even by root.
    ASSERT_TRUE(wxFileName::Mkdir(m_user_dir + "/vossmere.conf", 0755, wxPATH_MKDIR_FULL));
    // Capturing starts before the store is opened, so messages from the constructor are collected
    // along with those of the save.
    LogCapture log;
    auto s = Open();
    EXPECT_FALSE(s->IsPortableMode());
    EXPECT_TRUE(s->IsFirstRun());
    EXPECT_EQ(s->GetServerPort("x"), 8200);
    s->SaveSettings();
    EXPECT_TRUE(HasError(log));
    // The failed save must leave the folder where it was.
    EXPECT_TRUE(wxFileName::DirExists(m_user_dir + "/vossmere.conf"));
}
