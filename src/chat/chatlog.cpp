#include "chat/chatlog.h"

#include "core/checks.h"
#include "core/settings.h"
#include "ui/customdialogs.h"

#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <stdexcept>
#include <string>

bool ChatLog::m_folder_usable = true;

namespace {

wxString Sep()
{
    return wxFileName::GetPathSeparator();
}

// Room and server names come from other users and the server: as path components they
// must neither hold a separator or control characters nor name "." or "..". Ordinary
// names stay as they are, so the logs of earlier versions are continued.
wxString SafeComponent(const wxString& name)
{
    if (name == "." || name == "..")
        return "_";
    wxString safe;
    safe.reserve(name.length());
    for (const wxUniChar c : name) {
        const wxUniChar::value_type v = c.GetValue();
        const bool control = v < 0x20 || (v >= 0x7F && v < 0xA0);
        safe += (control || c == '/') ? wxUniChar('_') : c;
    }
    return safe;
}

// The UTF-8 bytes of the text; false for a character that UTF-8 cannot carry (the
// toolkit would write a surrogate as bytes no reader accepts).
bool ToUtf8(const wxString& text, std::string& bytes)
{
    for (const wxUniChar c : text) {
        const wxUniChar::value_type v = c.GetValue();
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
    }
    bytes = text.utf8_string();
    return true;
}

// The logs hold private conversations: their folders are the user's alone.
bool MakePrivateFolder(const wxString& folder)
{
    return wxFileName::DirExists(folder) || mkdir(folder.fn_str(), 0700) == 0;
}

void ShowLogWarning(const wxString& message, const wxString& caption)
{
    ShowCustomMessageBox(BOX_KIND_LOBBY, message, caption, wxOK | wxICON_INFORMATION);
}

wxString DateAndMinute()
{
    return wxDateTime::Now().Format("%Y-%m-%d %H:%M");
}

} // namespace

ChatLog::ChatLog(const wxString& server, const wxString& room)
{
    wxString folder = server;
    folder.Replace(":", "_");
    m_server = SafeComponent(folder);
    m_room = SafeComponent(room);
    wxLogMessage("ChatLog::ChatLog( %s, %s )", m_server, m_room);
}

ChatLog::~ChatLog()
{
    wxLogMessage("ChatLog::~ChatLog()");
    if (m_logfile && m_active && m_logfile->IsOpened()) {
        if (WriteLine(_("### Session Closed at [") + DateAndMinute() + _("]")))
            WriteLine(" \n \n \n");
        m_logfile->Close();
    }
}

bool ChatLog::AddMessage(const wxString& text)
{
    if (!LogEnabled())
        return true;
    if (!m_logfile)
        m_active = OpenLogFile(m_server, m_room);
    if (!m_active)
        return false;
    return WriteLine(LogTime() + " " + text + "\n");
}

bool ChatLog::OpenLogFile(const wxString& server, const wxString& room)
{
    wxLogMessage("OpenLogFile( %s, %s )", server, room);
    m_logfile.reset();
    // The folders are not touched while logging cannot or may not happen.
    if (!m_folder_usable || !LogEnabled() || !CreateFolder(server))
        return false;

    const wxString path = GetChatLogLocation() + Sep() + server + Sep() + room + ".txt";
    // Appends to an existing file, never truncating it; a new one is the user's alone.
    // Not inherited by the engine and other programs started from here.
    const int fd = open(path.fn_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        wxLogWarning("Can't open log file %s", path);
        ShowLogWarning(_("Can't open log file. \nBe sure that there isn't a write protection.\n") + path,
                       _("Log Warning"));
        return false;
    }
    m_logfile = std::make_unique<wxFile>(fd);
    return WriteLine("### Session Start at [" + DateAndMinute() + "]\n");
}

bool ChatLog::CreateFolder(const wxString& server)
{
    const auto failed = [](const wxString& folder, const wxString& caption) {
        wxLogWarning("can't create logging folder: %s", folder);
        ShowLogWarning(_("Couldn't create folder. \nBe sure that there isn't a write protection.\n") + folder
                           + _("Log function is disabled until restart Vossmere."),
                       caption);
        m_folder_usable = false;
        return false;
    };
    // The settings create the chat-log folder; an empty location says that they could not.
    const wxString location = GetChatLogLocation();
    if (location.empty())
        return failed(settings().GetChatLogPath(), _("Log Warning"));
    if (!MakePrivateFolder(location))
        return failed(location, _("Log Warning"));
    const wxString server_folder = location + Sep() + server;
    if (!MakePrivateFolder(server_folder))
        return failed(server_folder, "Log Warning");
    return true;
}

bool ChatLog::WriteLine(const wxString& text)
{
    try {
        ASSERT_LOGIC(m_logfile, "m_logfile = 0");
    } catch (const std::logic_error&) {
        return false;
    }
    std::string bytes;
    bool written = ToUtf8(text, bytes);
    if (written) {
        wxLogNull quiet;
        // One unbuffered write of the whole line.
        written = m_logfile->Write(bytes.data(), bytes.size()) == bytes.size();
    }
    if (!written) {
        m_active = false;
        const wxString room = m_server + "::" + m_room;
        wxLogWarning("can't write message to log (%s)", room);
        ShowLogWarning(_("Couldn't write message to log.\nLogging will be disabled for room ") + room
                           + _(".\n\nRejoin room to reactivate logging."),
                       _("Log Warning"));
        return false;
    }
    return true;
}

wxString ChatLog::LogTime() const
{
    return "[" + wxDateTime::Now().Format("%H:%M") + "]";
}

wxString ChatLog::GetChatLogLocation() const
{
    return settings().GetChatLogDir();
}

bool ChatLog::LogEnabled() const
{
    return settings().GetChatLogEnable();
}
