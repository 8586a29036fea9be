#ifndef VX_TESTS_CHAT_CHATLOGTEST_H
#define VX_TESTS_CHAT_CHATLOGTEST_H

// The chat logs of a test program: the process-wide settings under a temporary HOME, the
// stand-in content library saying that the engine's writable data lies below it, and a
// transcript of what a test's steps showed and logged, also from a child process whose
// process-wide changes (a folder switched off, a file-size limit) end with it.

#include "chat/chatlog.h"
#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "support/temporaryhome.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Boxes shown and warnings logged since the last step, after the step's own line.
class Transcript
{
public:
    Transcript() { FakeUi::Clear(); }

    void Step(const std::string& what)
    {
        m_lines.push_back(what);
        for (const FakeUiCall& call : FakeUi::Calls())
            m_lines.push_back(wxString::Format("box(%d, %s, %#lx): %s", call.number, call.caption, call.style,
                                               Escaped(call.message))
                                  .utf8_string());
        FakeUi::Clear();
        for (const LogLine& line : m_log.Lines())
            if (line.level == wxLOG_Warning)
                m_lines.push_back("warning: " + Escaped(line.text).utf8_string());
        m_log.Clear();
    }

    void Add(ChatLog& log, const wxString& text)
    {
        const bool written = log.AddMessage(text);
        Step("add " + text.utf8_string() + ": " + (written ? "true" : "false"));
    }

    const std::vector<std::string>& Lines() const { return m_lines; }

    static wxString Escaped(wxString text)
    {
        text.Replace("\n", "\\n");
        return text;
    }

private:
    LogCapture m_log;
    std::vector<std::string> m_lines;
};

// Runs the steps in a child process and returns its transcript.
inline std::vector<std::string> InChild(const std::function<void(Transcript&)>& steps)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {"pipe failed"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        int code = 0;
        try {
            Transcript transcript;
            steps(transcript);
            for (const std::string& line : transcript.Lines())
                out += line + "\n";
        } catch (const std::exception& e) {
            out += std::string("exception: ") + e.what() + "\n";
            code = 1;
        }
        const ssize_t written = write(fds[1], out.data(), out.size());
        _exit(written == static_cast<ssize_t>(out.size()) ? code : 2);
    }
    close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = in.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(in.substr(start, end - start));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        lines.push_back("child failed with status " + std::to_string(status));
    return lines;
}

class ChatLogTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("CORVANE_WRITABLE_DIR", (std::string(getenv("HOME")) + "/writable").c_str(), 1);
        corvanelib().Load(wxString::FromUTF8(CORVANE_STANDIN_FULL));
    }

    static void TearDownTestSuite() { corvanelib().Unload(); }

    void SetUp() override
    {
        FakeUi::Clear();
        settings().SetChatLogEnable(true);
        m_chatlog = settings().GetChatLogPath();
        wxLogNull quiet;
        wxFileName::Rmdir(m_chatlog, wxPATH_RMDIR_RECURSIVE);
        wxRemoveFile(m_chatlog);
    }

    // Where the log of the room of the default server is.
    wxString LogPath(const wxString& room, const wxString& server = "Official server") const
    {
        return m_chatlog + "/" + server + "/" + room + ".txt";
    }

    static std::string FileText(const wxString& path)
    {
        wxFFile file(path, "rb");
        std::string text;
        if (!file.IsOpened())
            return "<no file>";
        char buffer[4096];
        for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        return text;
    }

    static int Mode(const wxString& path)
    {
        struct stat info;
        return stat(path.fn_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    }

    static void Touch(const wxString& path)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
        wxFFile(path, "wb");
    }

    wxString m_chatlog;
};

#endif
