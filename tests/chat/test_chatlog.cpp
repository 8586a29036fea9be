// The log file of a room: its sessions, the names it is filed under, and every failure
// with the box it shows and what it switches off.
#include "chatlogtest.h"

#include <gmock/gmock.h>

#include <wx/dir.h>

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <regex>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// In a raw string "\n" reaches the regex engine as an escape that matches a line feed, and the
// square brackets are escaped to be literal. These pieces are patterns, so they can be joined with
// Message() to describe a whole file.
const std::string kStart = R"(### Session Start at \[\d{4}-\d\d-\d\d \d\d:\d\d\]\n)";
// The closing line is followed by three line feeds with a blank before each.
const std::string kClosed = R"(### Session Closed at \[\d{4}-\d\d-\d\d \d\d:\d\d\] \n \n \n)";
// The byte counts of the lines, whatever the time.
const size_t kStartBytes = std::string("### Session Start at [2024-01-01 18:05]\n").size();
// Counts only up to the closing bracket, without the blanks and line feeds after it. The
// write-failure cases add those bytes themselves.
const size_t kClosedBytes = std::string("### Session Closed at [2024-01-01 18:05]").size();

// The text goes into the pattern unescaped, so a message with regex characters such as "." or "("
// would not be matched literally.
std::string Message(const std::string& text)
{
    return R"(\[\d\d:\d\d\] )" + text + R"(\n)";
}

// regex_match must cover the entire text, so an extra line or a leftover byte in the file fails
// the check.
bool Matches(const std::string& text, const std::string& pattern)
{
    return std::regex_match(text, std::regex(pattern));
}

// The doubled backslashes expect a backslash and an "n" where the box has a line break, which
// keeps each box on one transcript line. The room is part of the text, so this constant fits only
// "Official server" and "main".
const char* const kWriteBox =
    "box(1, Log Warning, 0x804): Couldn't write message to log.\\nLogging will be disabled for room "
    "Official server::main.\\n\\nRejoin room to reactivate logging.";
const char* const kWriteWarning = "warning: can't write message to log (Official server::main)";

} // namespace

TEST_F(ChatLogTest, FirstMessageCreatesTheFoldersAndTheFileWithTheStartLine)
{
    LogCapture log;
    auto chat = std::make_unique<ChatLog>("Official server", "main");
    EXPECT_TRUE(log.Has("ChatLog::ChatLog( Official server, main )", wxLOG_Message));
    // Constructing the log touches no disk; the first message does.
    EXPECT_FALSE(wxDirExists(m_chatlog));

    EXPECT_TRUE(chat->AddMessage("hello <world>"));
    EXPECT_TRUE(log.Has("OpenLogFile( Official server, main )", wxLOG_Message));
    // The log object is still open here, so text held back in a buffer would be missing from the
    // file.
    const std::string text = FileText(LogPath("main"));
    EXPECT_TRUE(Matches(text, kStart + Message("hello <world>"))) << text;
    // Private conversations: the folders and the file are the user's alone.
    EXPECT_EQ(Mode(m_chatlog), 0700);
    EXPECT_EQ(Mode(m_chatlog + "/Official server"), 0700);
    EXPECT_EQ(Mode(LogPath("main")), 0600);

    // Each line is written at once, UTF-8 without a byte-order mark.
    EXPECT_TRUE(chat->AddMessage(wxString::FromUTF8("\xc3\xa9t\xc3\xa9")));
    EXPECT_TRUE(Matches(FileText(LogPath("main")), kStart + Message("hello <world>") + Message("\xc3\xa9t\xc3\xa9")));
    EXPECT_THAT(FakeUi::Calls(), IsEmpty());
}

TEST_F(ChatLogTest, SessionsCloseAndFollowOneAnotherInTheSameFile)
{
    LogCapture log;
    auto first = std::make_unique<ChatLog>("Official server", "main");
    first->AddMessage("one");
    // The closing lines are written by the destructor, so the log must be gone before the file is
    // compared.
    first.reset();
    EXPECT_TRUE(log.Has("ChatLog::~ChatLog()", wxLOG_Message));
    const std::string one = kStart + Message("one") + kClosed;
    EXPECT_TRUE(Matches(FileText(LogPath("main")), one)) << FileText(LogPath("main"));

    auto second = std::make_unique<ChatLog>("Official server", "main");
    second->AddMessage("two");
    second->AddMessage("three");
    second.reset();
    // The second session is appended: the whole first session stays in front, and the pattern
    // grows from it.
    const std::string both = one + kStart + Message("two") + Message("three") + kClosed;
    EXPECT_TRUE(Matches(FileText(LogPath("main")), both)) << FileText(LogPath("main"));

    // A log that never wrote leaves the file as it is.
    ChatLog("Official server", "main");
    // The unnamed log is already destroyed at this point, so neither its constructor nor its
    // destructor added a start or closing line.
    EXPECT_TRUE(Matches(FileText(LogPath("main")), both));
}

TEST_F(ChatLogTest, ColonsInTheServerNameBecomeUnderscoresButStayInTheRoomName)
{
    LogCapture log;
    {
        ChatLog chat("lobby.example:8200", "#a:b");
        // The replacement has already happened when the constructor logs its names. Only the
        // server name, which becomes the folder, is changed.
        EXPECT_TRUE(log.Has("ChatLog::ChatLog( lobby.example_8200, #a:b )"));
        chat.AddMessage("hi");
    }
    EXPECT_TRUE(Matches(FileText(LogPath("#a:b", "lobby.example_8200")), kStart + Message("hi") + kClosed));
}

TEST_F(ChatLogTest, NothingIsTouchedWhileLoggingIsOff)
{
    {
        // Created and destroyed before any message.
        ChatLog unused("Official server", "main");
    }
    settings().SetChatLogEnable(false);
    {
        ChatLog chat("Official server", "main");
        // A message skipped because logging is off still returns true; false is kept for failures.
        EXPECT_TRUE(chat.AddMessage("one"));
    }
    EXPECT_FALSE(wxDirExists(m_chatlog));
    EXPECT_FALSE(wxFileExists(m_chatlog));
}

TEST_F(ChatLogTest, LoggingSwitchedOnMidConversationStartsTheSessionThere)
{
    settings().SetChatLogEnable(false);
    auto chat = std::make_unique<ChatLog>("Official server", "main");
    EXPECT_TRUE(chat->AddMessage("one"));
    settings().SetChatLogEnable(true);
    EXPECT_TRUE(chat->AddMessage("two"));
    // "one" is dropped, not stored for later, and the start line waits for the first message that
    // is really written.
    EXPECT_TRUE(Matches(FileText(LogPath("main")), kStart + Message("two")));

    // Off again: the file stays open, the session goes on when logging comes back.
    settings().SetChatLogEnable(false);
    EXPECT_TRUE(chat->AddMessage("three"));
    settings().SetChatLogEnable(true);
    EXPECT_TRUE(chat->AddMessage("four"));
    chat.reset();
    // One start line and one closing line surround both messages: switching the setting off and on
    // neither ends the session nor begins another, and "three" is lost.
    EXPECT_TRUE(Matches(FileText(LogPath("main")), kStart + Message("two") + Message("four") + kClosed))
        << FileText(LogPath("main"));
}

TEST_F(ChatLogTest, AFileThatCannotBeOpenedIsReportedAtEveryMessage)
{
    // A folder stands where the file should be.
    ASSERT_TRUE(wxFileName::Mkdir(LogPath("main"), 0700, wxPATH_MKDIR_FULL));
    const std::string path = LogPath("main").utf8_string();
    const std::string box = "box(1, Log Warning, 0x804): Can't open log file. \\nBe sure that there isn't a "
                            "write protection.\\n"
        + path;
    const std::string warning = "warning: Can't open log file " + path;

    Transcript transcript;
    {
        ChatLog chat("Official server", "main");
        transcript.Add(chat, "one");
        transcript.Add(chat, "two");
        // Nothing lasting: other rooms log.
        ChatLog other("Official server", "other");
        transcript.Add(other, "three");
    }
    transcript.Step("destroyed");
    // The transcript puts the outcome of a step first, then the box and warning it caused. Both
    // messages bring the same pair, because a failed open is tried again at the next message.
    // Destroying the log adds nothing, as no session was ever started.
    EXPECT_THAT(transcript.Lines(),
                ElementsAre("add one: false", box, warning, "add two: false", box, warning, "add three: true",
                            "destroyed"));
    EXPECT_TRUE(wxDirExists(LogPath("main")));
    EXPECT_TRUE(Matches(FileText(LogPath("other")), kStart + Message("three") + kClosed));
}

TEST_F(ChatLogTest, TextThatUtf8CannotCarryFailsTheWriteAndSilencesTheRoom)
{
    // A surrogate on its own has no valid UTF-8 form, so the conversion fails without any trouble
    // on the disk.
    wxString lone_surrogate = "a";
    lone_surrogate += wxUniChar(0xD800);

    Transcript transcript;
    {
        ChatLog chat("Official server", "main");
        transcript.Add(chat, "one");
        EXPECT_FALSE(chat.AddMessage(lone_surrogate));
        // Collects the box and the warning of the direct AddMessage call above, which records no
        // line of its own.
        transcript.Step("unwritable");
        transcript.Add(chat, "two");
    }
    transcript.Step("destroyed");
    // Unlike a failed open, a failed write is remembered: "two" returns false without a second
    // box.
    EXPECT_THAT(transcript.Lines(), ElementsAre("add one: true", "unwritable", kWriteBox, kWriteWarning,
                                                "add two: false", "destroyed"));
    // Silent to the end: no closing lines. Joining the room again starts a new session.
    const std::string silent = kStart + Message("one");
    EXPECT_TRUE(Matches(FileText(LogPath("main")), silent));
    {
        // The silence belongs to the ChatLog object, so a new one for the same room writes again.
        ChatLog again("Official server", "main");
        EXPECT_TRUE(again.AddMessage("three"));
    }
    EXPECT_TRUE(Matches(FileText(LogPath("main")), silent + kStart + Message("three") + kClosed));
}

TEST_F(ChatLogTest, NamesFromOutsideGiveFilesOnlyInsideTheChatLogFolder)
{
    struct Case {
        wxString server;
        wxString room;
        const char* file;  // below the chat-log folder
    };
    // Slashes and control characters become one underscore each, so "../.." turns into the
    // harmless-looking but single name ".._..". A name that is just "." or ".." becomes "_", while
    // "..hidden" stays, since dots matter only when they are the whole name. The length 8 in the
    // NUL row is needed because the string would otherwise end after "nul".
    const Case cases[] = {
        {"..", "..", "_/_.txt"},
        {".", ".", "_/_.txt"},
        {"../..", "../../etc/passwd", ".._../.._.._etc_passwd.txt"},
        {"/abs", "/tmp/x", "_abs/_tmp_x.txt"},
        {"Official server", "line\nbreak\x01\x7f", "Official server/line_break__.txt"},
        {"Official server", wxString("nul\0byte", 8), "Official server/nul_byte.txt"},
        {"Official server", wxString::FromUTF8("c1\xc2\x85"), "Official server/c1_.txt"},
        // Ordinary names stay, so the logs of earlier versions go on.
        {"Official server", "#main:2 ...", "Official server/#main:2 ....txt"},
        {"Official server", "..hidden", "Official server/..hidden.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        {
            ChatLog chat(c.server, c.room);
            EXPECT_TRUE(chat.AddMessage("x"));
        }
        EXPECT_TRUE(wxFileExists(m_chatlog + "/" + c.file));
    }
    // Every log file of the test's folders is one of those.
    wxArrayString files;
    wxDir::GetAllFiles(getenv("HOME"), &files, "*.txt");
    // Nine cases give eight files, because the first two both end in "_/_.txt". The search covers
    // only the home folder, so a file placed elsewhere would show up as a wrong count.
    EXPECT_EQ(files.size(), 8u);
    // The trailing slash keeps a sibling folder whose name merely begins like the chat-log folder
    // from passing. Double slashes are reduced so that the prefix compares equal to the paths
    // found.
    wxString inside = m_chatlog + "/";
    inside.Replace("//", "/");
    for (const wxString& file : files)
        EXPECT_TRUE(file.StartsWith(inside)) << file;
}

TEST_F(ChatLogTest, AnUncreatableChatLogFolderSilencesEveryRoomUntilRestart)
{
    // A file stands where the chat-log folder should be.
    Touch(m_chatlog);
    const std::string box = "box(1, Log Warning, 0x804): Couldn't create folder. \\nBe sure that there isn't a "
                            "write protection.\\n"
        + m_chatlog.utf8_string() + "Log function is disabled until restart Vossmere.";
    const std::string warning = "warning: can't create logging folder: " + m_chatlog.utf8_string();

    // The switch-off lasts as long as the process, so these steps run in a child and the other
    // tests keep a log that works.
    const auto lines = InChild([this](Transcript& transcript) {
        ChatLog chat("Official server", "main");
        transcript.Add(chat, "one");
        transcript.Add(chat, "two");
        ChatLog other("Other server", "other");
        transcript.Add(other, "three");
        // Mended or not, the folder stays off while the program runs.
        wxRemoveFile(m_chatlog);
        ChatLog later("Official server", "later");
        transcript.Add(later, "four");
    });
    // Three rooms and four failed messages give a single box: after the first failure the others
    // return false silently, even once the obstacle is removed.
    EXPECT_THAT(lines, ElementsAre("add one: false", box, warning, "add two: false", "add three: false",
                                   "add four: false"));
    EXPECT_FALSE(wxDirExists(m_chatlog));
}

TEST_F(ChatLogTest, AnUncreatableServerFolderSilencesEveryRoomUntilRestart)
{
    // Only this one server folder is blocked; the chat-log folder itself is usable.
    Touch(m_chatlog + "/Official server");
    const wxString folder = m_chatlog + "/Official server";
    const std::string box = "box(1, Log Warning, 0x804): Couldn't create folder. \\nBe sure that there isn't a "
                            "write protection.\\n"
        + folder.utf8_string() + "Log function is disabled until restart Vossmere.";

    const auto lines = InChild([](Transcript& transcript) {
        ChatLog chat("Official server", "main");
        transcript.Add(chat, "one");
        ChatLog other("Other server", "other");
        transcript.Add(other, "two");
    });
    EXPECT_THAT(lines, ElementsAre("add one: false", box,
                                   "warning: can't create logging folder: " + folder.utf8_string(),
                                   "add two: false"));
    // "Other server" could have been created, so its absence shows that one blocked server folder
    // stops all rooms before they reach the disk.
    EXPECT_FALSE(wxDirExists(m_chatlog + "/Other server"));
}

TEST_F(ChatLogTest, WritesThatFailSilenceTheRoomWithoutClosingLines)
{
    struct Case {
        const char* failing;
        size_t limit;  // bytes the file may hold
        std::vector<std::string> lines;
        std::string file;
    };
    const size_t kOneBytes = std::string("[18:05] one\n").size();
    // Each limit cuts one write short, and the bytes that still fit stay in the file. With 40
    // bytes for the start line, 12 for "[18:05] one" and 40 for the closing line, the limits are
    // 10, 45, 62 and 94. At 45, five bytes of the message remain, such as "[18:0"; at 94, the
    // first blank and line feed after the closing line.
    const Case cases[] = {
        {"the start line", 10,
         {"add one: false", kWriteBox, kWriteWarning, "add two: false", "destroyed"},
         "### Sessio"},
        {"a message line", kStartBytes + 5,
         {"add one: false", kWriteBox, kWriteWarning, "add two: false", "destroyed"},
         kStart + R"(\[\d\d:\d)"},
        {"the closing line", kStartBytes + kOneBytes + 10,
         {"add one: true", "destroyed", kWriteBox, kWriteWarning},
         kStart + Message("one") + "### Sessio"},
        {"the blank lines", kStartBytes + kOneBytes + kClosedBytes + 2,
         {"add one: true", "destroyed", kWriteBox, kWriteWarning},
         kStart + Message("one") + R"(### Session Closed at \[\d{4}-\d\d-\d\d \d\d:\d\d\] \n)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // Each case counts its limit from an empty file, so the one left by the previous case must
        // go first.
        if (wxFileExists(LogPath("main")))
            wxRemoveFile(LogPath("main"));
        const auto lines = InChild([&](Transcript& transcript) {
            // The write past the limit fails with EFBIG instead of ending the process.
            signal(SIGXFSZ, SIG_IGN);
            // Lowering the hard limit as well cannot be undone by an ordinary process, which is
            // another reason to do this in the child.
            const rlimit limit{c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            auto chat = std::make_unique<ChatLog>("Official server", "main");
            transcript.Add(*chat, "one");
            // True for the limits 10 and 45, where "one" already failed; "two" then shows that the
            // room stays silent. With the larger limits "one" succeeds and the failure must come
            // from the destructor.
            if (c.limit < kStartBytes + kOneBytes)
                transcript.Add(*chat, "two");
            // The destructor has no return value, so a failed closing line can be seen only
            // through the box and warning listed after "destroyed".
            chat.reset();
            transcript.Step("destroyed");
        });
        EXPECT_EQ(lines, c.lines);
        const std::string text = FileText(LogPath("main"));
        EXPECT_TRUE(Matches(text, c.file)) << text;

        // Joining the room again starts a new session in the same file.
        {
            ChatLog again("Official server", "main");
            EXPECT_TRUE(again.AddMessage("three"));
        }
        // The new start line follows the cut-off text directly, with no line break put between
        // them, and the broken session is not closed afterwards.
        EXPECT_TRUE(Matches(FileText(LogPath("main")), c.file + kStart + Message("three") + kClosed));
    }
}
