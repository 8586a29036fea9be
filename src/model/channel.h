#ifndef VX_MODEL_CHANNEL_H
#define VX_MODEL_CHANNEL_H

// A joined chat channel: its members (the user list), topic and key. Changes are
// reported to the user-interface controller. The server creates and deletes it.

#include "model/userlist.h"

#include <wx/string.h>

class ChatPanel;
class Server;
class Ui;
class User;

struct UiChannelData
{
    ChatPanel* panel = nullptr;
};

class Channel : public UserList
{
public:
    Channel(Server& serv, Ui& ui);
    ~Channel() override;

    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    wxString GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    wxString GetTopic() const { return m_topic; }
    wxString GetTopicSetBy() const { return m_topic_nick; }
    void SetTopic(const wxString& topic, const wxString& who);
    wxString GetPassword() const { return m_password; }
    void SetPassword(const wxString& password) { m_password = password; }

    Server& GetServer() { return m_serv; }

    void Said(User& who, const wxString& message);
    void DidAction(User& who, const wxString& action);
    // A user joined while I am in the channel.
    void Joined(User& who);
    // A user listed as present when I joined.
    void OnChannelListed(User& who);
    void Left(User& who, const wxString& reason);

    UiChannelData uidata;

private:
    Server& m_serv;
    Ui& m_ui;
    wxString m_topic;
    wxString m_topic_nick;
    wxString m_name;
    wxString m_password;
};

#endif
