#ifndef VX_CHAT_CHATLOG_H
#define VX_CHAT_CHATLOG_H

// The log file of one room (a channel, a private conversation, the server tab or a
// battle room): chat-log folder / server / room ".txt", appended to session after
// session. Each session starts with a start line and ends, when the log is destroyed,
// with a closing line. Nothing is touched until the first message while logging is on.
//
// Failures are shown in a box and switch logging off: a folder that cannot be created
// for the whole program until it restarts, a write for this room until a new log is
// made for it; a file that cannot be opened is tried again at the next message.

#include <wx/string.h>

#include <memory>

class wxFile;

class ChatLog
{
public:
    // Names chosen by other users or the server; each becomes one path component.
    ChatLog(const wxString& server, const wxString& room);
    ~ChatLog();
    ChatLog(const ChatLog&) = delete;
    ChatLog& operator=(const ChatLog&) = delete;

    // Logs one line with a "[%H:%M]" stamp. True when logging is off or the line was
    // written; false when there is no file or the room's logging is off after a failure.
    bool AddMessage(const wxString& text);

private:
    bool OpenLogFile(const wxString& server, const wxString& room);
    bool CreateFolder(const wxString& server);
    bool WriteLine(const wxString& text);
    wxString LogTime() const;
    wxString GetChatLogLocation() const;
    bool LogEnabled() const;

    std::unique_ptr<wxFile> m_logfile;
    wxString m_server;
    wxString m_room;
    bool m_active = false;

    // False once a chat-log folder could not be created: no log opens until restart.
    static bool m_folder_usable;
};

#endif
