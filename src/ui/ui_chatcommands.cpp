// The chat commands every chat panel shares, tried before the panel's own, and the help
// text they print.
#include "ui/ui.h"

#include "chat/chatpanel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/mainwindow.h"

#include <wx/intl.h>

// True means the line was dealt with, even when the command had nothing to do; false, also given
// while there is no connection, leaves it to the caller. Only the command word is lowered, so
// "/JOIN" works while channel names, passwords and message texts keep their case.
bool Ui::ExecuteSayCommand(const wxString& line)
{
    if (!IsConnected())
        return false;
    const wxString cmd = line.BeforeFirst(' ').Lower();
    const wxString rest = line.AfterFirst(' ');

    if (cmd == "/join" || cmd == "/j") {
        const wxString password = rest.AfterFirst(' ');
        // With "#main" alone the password is empty and the whole rest is the channel; "#main
        // secret" gives the channel "main" and the password "secret". Only one leading # is
        // dropped.
        wxString channel = password.empty() ? rest : rest.BeforeFirst(' ');
        if (channel.StartsWith("#"))
            channel.Remove(0, 1);
        m_serv->JoinChannel(channel, password);
        return true;
    }
    if (cmd == "/away" || cmd == "/back") {
        // Before the login there is no own user to mark.
        if (!m_serv->IsOnline())
            return true;
        User& me = m_serv->GetMe();
        // SendMyUserStatus takes no argument, so the new flag has to be in the status before the
        // call.
        me.GetStatus().away = cmd == "/away";
        me.SendMyUserStatus();
        return true;
    }
    if (cmd == "/ingame") {
        m_serv->GetInGameTime(rest);
        return true;
    }
    if (cmd == "/help") {
        // Lowered here because ShowHelp compares the topic exactly.
        ShowHelp(rest.Lower());
        return true;
    }
    // "/msg bob see you" passes "see you" on to bob; without a text an empty one is passed on.
    if (cmd == "/msg") {
        // The text is everything after the line's second blank.
        m_serv->SayPrivate(rest.BeforeFirst(' '), rest.AfterFirst(' '));
        return true;
    }
    if (cmd == "/channels") {
        // The command counts as handled even when there is no main window to show the chooser.
        if (m_main_win != nullptr)
            m_main_win->ShowChannelChooser();
        return true;
    }
    return false;
}

// Prints into the active chat panel; without one a message box tells the user where to type the
// command. An empty topic gives the full list, and an unknown one is repeated in the answer.
void Ui::ShowHelp(const wxString& topic)
{
    ChatPanel* panel = GetActiveChatPanel();
    if (panel == nullptr) {
        ShowMessage(_("Help error"), _("Type /help in a chat box."));
        return;
    }
    if (topic.empty()) {
        // The empty lines separate the groups and are not translated.
        const wxString lines[] = {
            _("Vossmere commands help."),
            wxEmptyString,
            _("Global commands:"),
            _("  \"/away\" - Sets your status to away."),
            _("  \"/back\" - Resets your away status."),
            _("  \"/changepassword oldpassword newpassword\" - Changes the current active account's password."),
            _("  \"/channels\" - Lists currently active channels."),
            _("  \"/help [topic]\" - Put topic if you want to know more specific information about a command."),
            _("  \"/join channel [password] [,channel2 [password2]]\" - Join a channel."),
            _("  \"/j\" - Alias to /join."),
            _("  \"/ingame\" - Show how much time you have in game."),
            _("  \"/msg username [text]\" - sends a private message containing text to username."),
            _("  \"/part - Leaves current channel."),
            _("  \"/p - alias to /part."),
            _("  \"/rename newalias\" - Changes your nickname to newalias."),
            _("  \"/sayver\" - Say what version of vossmere you have in chat."),
            _("  \"/testmd5 text\" - Returns md5-b64 hash of given text."),
            _("  \"/ver\" - Display what version of Vossmere you have."),
            _("  \"/clear\" - clear all text from current chat panel"),
            wxEmptyString,
            _("Chat commands:"),
            _("  \"/me action\" - Say IRC style action message."),
            wxEmptyString,
            _("If you are missing any commands, go to #vossmere and try to type it there :)"),
        };
        // The empty entries are sent as messages too, which keeps the groups apart.
        for (const wxString& text : lines)
            panel->ClientMessage(text);
        return;
    }
    if (topic == "topics") {
        panel->ClientMessage(_("No topics written yet."));
        return;
    }
    panel->ClientMessage(_("The topic \"") + topic + _("\" was not found. Type \"/help topics\" only for available topics."));
}
