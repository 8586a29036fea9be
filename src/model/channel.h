#ifndef VX_MODEL_CHANNEL_H
#define VX_MODEL_CHANNEL_H

// A joined chat channel: its members (the user list), topic and key, what is said in it,
// and a ban of the user's own (by nick or by regular expression), enforced by asking the
// server's channel service to kick. Changes are reported to the user-interface
// controller. The server creates and deletes it.

#include "model/userlist.h"

#include <wx/regex.h>
#include <wx/string.h>

#include <set>

class ChatPanel;
class Server;
class Ui;
class User;

// The account of the lobby server's channel service: kick requests go to it, and it is
// never banned.
extern const wxString kChannelServiceAccount;

struct UiChannelData
{
    ChatPanel* panel = nullptr;
};

class Channel : public UserList
{
public:
    Channel(Server& serv, Ui& ui);
    // Unbinds a bound chat panel first.
    ~Channel() override;

    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    wxString GetTopic() const { return m_topic; }
    wxString GetTopicSetBy() const { return m_topic_nick; }
    void SetTopic(const wxString& topic, const wxString& who);
    wxString GetPassword() const { return m_password; }
    void SetPassword(const wxString& password) { m_password = password; }

    User& GetMe();
    Server& GetServer() { return m_serv; }

    void Leave();
    void Say(const wxString& message);
    void DoAction(const wxString& action);

    void Said(User& who, const wxString& message);
    void DidAction(User& who, const wxString& action);
    // A user joined while I am in the channel.
    void Joined(User& who);
    // A user listed as present when I joined.
    void OnChannelListed(User& who);
    // key: what the server's look-up of his nick gave.
    void OnChannelListed(User& who, const Key& key);
    void Left(User& who, const wxString& reason);
    // Lists the user and enforces the ban on him.
    void UserEntered(User& who);
    void UserEntered(User& who, const Key& key);

    bool IsBanned(const wxString& nick);
    // Asks the channel service to kick a banned nick. Most channels ban nobody, and every
    // listed user passes here.
    void CheckBanned(const wxString& nick)
    {
        if (!m_banned_users.empty() || m_do_ban_regex)
            KickIfBanned(nick);
    }

    // A line typed in the channel that begins with "/"; false when it is not one of the
    // channel's own commands.
    bool ExecuteSayCommand(const wxString& in);

    UiChannelData uidata;

private:
    void KickIfBanned(const wxString& nick);
    void RequestKick(const wxString& nick);
    bool BanExpressionMatches(const wxString& nick) const;
    void SetExpression(const wxString& command, const wxString& expression, bool& on, wxRegEx& regex);

    Server& m_serv;
    Ui& m_ui;
    std::set<wxString> m_banned_users;
    bool m_do_ban_regex = false;
    wxRegEx m_ban_regex;
    bool m_do_unban_regex = false;
    wxRegEx m_unban_regex;
    wxString m_ban_regex_msg;
    wxString m_topic;
    wxString m_topic_nick;
    wxString m_name;
    wxString m_password;
};

#endif
