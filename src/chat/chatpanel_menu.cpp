// The chat panel's two context menus, the chat view's and the nick list's, and their
// actions: settings of the channel, commands to the channel service, moderator commands,
// account commands of the server panel and the user groups.
#include "chat/chatpanel.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

#include <functional>
#include <stdexcept>

#include "chat/chatcommands.h"
#include "chat/usermenu.h"
#include "content/icorvane.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

namespace {

// The channel service's user for a command on the channel: it must be in the channel, or
// for the server-wide commands known on the server. Null after the notice that says so.
User* ChanServFor(Ui& ui, Channel& channel, bool server_wide)
{
    // The server is taken from the channel itself, so both lookups below concern the connection
    // the channel belongs to.
    Server& server = channel.GetServer();
    // `server_wide` picks which user list is asked. Registering passes true, because the service
    // need not sit in a channel for that; locking or muting passes false and needs it in the
    // channel itself.
    if (server_wide ? !server.UserExists(kChannelServiceAccount) : !channel.UserExists(kChannelServiceAccount)) {
        ui.ShowMessage(_("ChanServ error"),
                       server_wide ? _("ChanServ is not on this server.") : _("ChanServ is not in this channel."));
        return nullptr;
    }
    // Reads from the same list that was just checked, so the account is known to be in it.
    return server_wide ? &server.GetUser(kChannelServiceAccount) : &channel.GetUser(kChannelServiceAccount);
}

// One command to the channel service: the presence check, then `make` (its question, if
// it has one; false when cancelled) builds the line, which goes out only while the
// channel and the service are still there: the question lets the connection go on.
void ChanServCommand(Ui& ui, Channel* const& channel, bool server_wide, const std::function<bool(wxString&)>& make)
{
    // `channel` is a reference to the caller's pointer, here the panel's m_channel, and not a
    // copy. When the panel is unbound during the question, the later test sees the null; a plain
    // `Channel*` parameter would keep the old address.
    if (channel == nullptr || ChanServFor(ui, *channel, server_wide) == nullptr)
        return;
    wxString line;
    // The order matters: `make` runs first and may wait for an answer, and only then is the
    // pointer read again. A false result means cancelled or no user selected, and nothing is sent.
    if (!make(line) || channel == nullptr)
        return;
    // The service is looked up afresh instead of keeping the pointer from the first check, since
    // it may have left during the question. In that case the notice appears now and the finished
    // line is dropped.
    if (User* chanserv = ChanServFor(ui, *channel, server_wide))
        chanserv->Say(line);
}

// The server of a moderator command: the controller's, none while disconnected.
Server* ModeratorServer(Ui& ui)
{
    // Handlers that ask something call this after the answer, so that a connection lost in the
    // meantime gives null and not a stale server.
    return ui.HasServer() ? &ui.GetServer() : nullptr;
}

// "!" + word + " #" + channel, and the arguments after a blank when there are any.
wxString ChanServLine(const wxString& word, const Channel& channel, const wxString& args = wxString())
{
    // For a channel named main, "INFO" gives "!INFO #main", and "SPAMPROTECTION" with "on" gives
    // "!SPAMPROTECTION #main on". Without arguments no trailing blank is left.
    wxString line = "!" + word + " #" + channel.GetName();
    if (!args.empty())
        line += " " + args;
    return line;
}

} // namespace

// Builds the menu on first use according to the panel's kind. Each kind gets the append, copy and
// clear items; channel and server panels add their own, while private and battle panels stop at
// those three. The checkable items are kept in members because their handlers read the tick from
// them.
void ChatPanel::CreatePopup()
{
    // Guards the Bind below as well as the menu: a second pass would replace the item pointers and
    // bind the copy handler once more.
    if (m_popup_menu != nullptr)
        return;
    wxLogVerbose("CreatePopup (  )");
    m_popup_menu = new wxMenu();

    m_append_item = m_popup_menu->AppendCheckItem(CHAT_MENU_DISABLE_APPEND,
                                                  _("Disable text appending (workaround for autoscroll)"));
    // Takes over the panel's current state, since appending may already be disabled when the menu
    // is first opened.
    m_append_item->Check(m_disable_append);
    m_popup_menu->Append(wxID_COPY, _("Copy"));
    // wxID_COPY is a stock id outside the panel's own range, so it is bound here, next to its
    // item. The copy acts on the chat view, whichever control has the focus.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_chatlog_text->Copy(); }, wxID_COPY);
    m_popup_menu->Append(CHAT_MENU_CH_CLEAR, _("Clear"));

    if (m_kind == PanelKindChannel) {
        wxLogMessage("channel");
        m_autojoin_item = m_popup_menu->AppendCheckItem(CHAT_MENU_CH_AUTOJOIN, _("Auto join this channel"));
        // An index of 0 or more means that the channel is in the auto-join list; a negative one
        // means that it is not. The first entry has index 0, so the test must be >= 0 and not > 0.
        if (m_channel != nullptr)
            m_autojoin_item->Check(settings().GetChannelJoinIndex(m_channel->GetName()) >= 0);
        m_popup_menu->Append(CHAT_MENU_CH_LEAVE, _("Leave"));
        // The setting is stored per channel name, so this item is made only while a channel is
        // bound. Its pointer stays null otherwise, which the handler checks.
        if (m_channel != nullptr) {
            m_joinleave_item =
                m_popup_menu->AppendCheckItem(CHAT_MENU_CH_DISPLAYJOIN, _("Display Join/Leave Messages"));
            m_joinleave_item->Check(settings().GetDisplayJoinLeave(m_channel->GetName()));
        }
        m_popup_menu->Append(CHAT_MENU_SHOW_MUTELIST, _("Show mute list"));
        m_popup_menu->AppendSeparator();

        // The items of this submenu end up in ChanServCommand, which checks for the service at the
        // click. They can therefore be offered here without asking whether it is present.
        wxMenu* chanserv = new wxMenu();
        chanserv->Append(CHAT_MENU_CH_INFO, _("Channel info"));
        chanserv->AppendSeparator();
        chanserv->Append(CHAT_MENU_CH_TOPIC, _("Set topic..."));
        chanserv->Append(CHAT_MENU_CH_MSG, _("Channel message..."));
        chanserv->AppendSeparator();
        chanserv->Append(CHAT_MENU_CH_LOCK, _("Lock..."));
        chanserv->Append(CHAT_MENU_CH_UNLOCK, _("Unlock"));
        chanserv->AppendSeparator();
        chanserv->Append(CHAT_MENU_CH_REG, _("Register..."));
        chanserv->Append(CHAT_MENU_CH_UNREG, _("Unregister"));
        chanserv->AppendSeparator();
        wxMenu* spam = new wxMenu();
        spam->Append(CHAT_MENU_CH_SPAM_ON, _("On"));
        spam->Append(CHAT_MENU_CH_SPAM_OFF, _("Off"));
        spam->AppendSeparator();
        spam->Append(CHAT_MENU_CH_SPAM_ISON, _("Is on?"));
        chanserv->AppendSubMenu(spam, _("Spam protection"));
        m_popup_menu->AppendSubMenu(chanserv, _("ChanServ"));
    } else if (m_kind == PanelKindServer) {
        wxLogMessage("server");
        m_popup_menu->Append(CHAT_MENU_SV_DISCON, _("Disconnect"));
        m_popup_menu->Append(CHAT_MENU_SV_RECON, _("Reconnect"));
        m_popup_menu->AppendSeparator();

        wxMenu* admin = new wxMenu();
        wxMenu* accounts = new wxMenu();
        accounts->Append(CHAT_MENU_SV_REMOVE, _("Remove..."));
        accounts->Append(CHAT_MENU_SV_CHPWD, _("Change password..."));
        accounts->Append(CHAT_MENU_SV_ACCESS, _("Set access..."));
        admin->AppendSubMenu(accounts, _("Accounts"));
        admin->AppendSeparator();
        admin->Append(CHAT_MENU_SV_BROADCAST, _("Broadcast..."));
        m_popup_menu->AppendSubMenu(admin, _("Admin"));
    }
}

// Opens the chat view's menu at the mouse. The event's position is relative to the text view, but
// PopupMenu is called on the panel, so the point goes through screen coordinates into the panel's.
void ChatPanel::OnMouseDown(wxMouseEvent& event)
{
    wxLogVerbose("OnMouseDown (  )");
    CreatePopup();
    if (m_popup_menu == nullptr) {
        event.Skip();
        return;
    }
    // Not skipped: the toolkit would open its own menu of the text view as well.
    PopupMenu(m_popup_menu, ScreenToClient(m_chatlog_text->ClientToScreen(event.GetPosition())));
}

// Shows the same menu as a click in the chat view, built here if this is its first use. The button
// is the window that opens it, so the mouse position is converted to the button's coordinates; the
// chosen command then travels up the parent windows to the panel.
void ChatPanel::OnOptionsButton(wxCommandEvent&)
{
    CreatePopup();
    if (m_options_button != nullptr && m_popup_menu != nullptr)
        m_options_button->PopupMenu(m_popup_menu, m_options_button->ScreenToClient(wxGetMousePosition()));
}

// Builds the menu for the rows of the nick list. Moderators get the server-wide commands, everyone
// else the slap item, and both get the channel service's submenu. The items carry no user: each
// handler asks for the selected row when it runs.
VX_GENERIC::UserMenu<ChatPanel>* ChatPanel::CreateNickListMenu()
{
    // Stays false unless the server can report the own user, so a failure yields the smaller menu.
    // The status is read once, at the moment the menu is built.
    bool moderator = false;
    try {
        moderator = m_ui.GetServer().GetMe().GetStatus().moderator;
    } catch (const std::exception&) {
        // Not logged in: the menu of everyone.
    }

    auto* menu = new VX_GENERIC::UserMenu<ChatPanel>(this, wxEmptyString, 0);
    menu->Append(CHAT_MENU_US_CHAT, _("Open Chat"));
    menu->Append(CHAT_MENU_US_JOIN, _("Join same battle"));
    menu->AppendSeparator();
    if (moderator) {
        menu->Append(CHAT_MENU_US_MODERATOR_INGAME, _("Ingame time"));
        menu->Append(CHAT_MENU_US_MODERATOR_CURIP, _("Retrieve IP and Smurfs"));
        menu->AppendSeparator();
        wxMenu* mute = new wxMenu();
        mute->Append(CHAT_MENU_US_MODERATOR_MUTE, _("Mute..."));
        mute->Append(CHAT_MENU_US_MODERATOR_MUTE_5, _("Mute for 5 minutes"));
        mute->Append(CHAT_MENU_US_MODERATOR_MUTE_10, _("Mute for 10 minutes"));
        mute->Append(CHAT_MENU_US_MODERATOR_MUTE_30, _("Mute for 30 minutes"));
        mute->Append(CHAT_MENU_US_MODERATOR_MUTE_120, _("Mute for 2 hours"));
        mute->Append(CHAT_MENU_US_MODERATOR_MUTE_1440, _("Mute for 1 day"));
        mute->AppendSeparator();
        mute->Append(CHAT_MENU_US_MODERATOR_UNMUTE, _("Unmute"));
        menu->AppendSubMenu(mute, _("Mute"));
        menu->Append(CHAT_MENU_US_MODERATOR_KICK, _("Kick..."));
        menu->AppendSeparator();
        menu->Append(CHAT_MENU_US_MODERATOR_BAN, _("Ban..."));
        menu->Append(CHAT_MENU_US_MODERATOR_UNBAN, _("Unban"));
        menu->AppendSeparator();
        menu->Append(CHAT_MENU_US_MODERATOR_RING, _("Ring"));
    } else {
        menu->Append(CHAT_MENU_US_SLAP, _("Slap!"));
    }
    menu->AppendSeparator();
    // These act through the service in the bound channel, unlike the moderator items above, which
    // call the server directly. That is why mute and kick can appear twice, with different ids and
    // handlers.
    wxMenu* chanserv = new wxMenu();
    chanserv->Append(CHAT_MENU_US_MUTE, _("Mute..."));
    chanserv->Append(CHAT_MENU_US_UNMUTE, _("Unmute"));
    chanserv->AppendSeparator();
    chanserv->Append(CHAT_MENU_US_KICK, _("Kick..."));
    chanserv->AppendSeparator();
    chanserv->Append(CHAT_MENU_US_OP, _("Op"));
    chanserv->Append(CHAT_MENU_US_DEOP, _("DeOp"));
    menu->AppendSubMenu(chanserv, _("ChanServ"));
    return menu;
}

// --- The chat view's menu: the channel's own items.

void ChatPanel::OnChannelAutoJoin(wxCommandEvent&)
{
    // The item exists only once CreatePopup has run for a channel panel.
    if (m_autojoin_item == nullptr)
        return;
    // wxWidgets flips a check item before it sends the event, so this is the new state and not the
    // one before the click.
    const bool ticked = m_autojoin_item->IsChecked();
    if (m_channel != nullptr) {
        // The channel's password is stored along with its name when it is added. Removing needs
        // the name alone.
        const wxString name = m_channel->GetName();
        // Ticked while the list already holds it (added elsewhere since): not twice.
        if (ticked && settings().GetChannelJoinIndex(name) < 0)
            settings().AddChannelJoin(name, m_channel->GetPassword());
        else if (!ticked)
            settings().RemoveChannelJoin(name);
    }
    m_autojoin_item->Check(ticked);
}

// Stores the new tick under the channel's name, so that each channel keeps its own choice. With no
// channel bound there is no name to store it under, and the settings stay as they are.
void ChatPanel::OnChannelMenuDisplayJoinLeave(wxCommandEvent&)
{
    if (m_joinleave_item == nullptr)
        return;
    const bool ticked = m_joinleave_item->IsChecked();
    if (m_channel != nullptr)
        settings().SetDisplayJoinLeave(ticked, m_channel->GetName());
    m_joinleave_item->Check(ticked);
}

// --- The channel service.

void ChatPanel::OnChannelMenuInfo(wxCommandEvent&)
{
    // Needs no answer from the user, so the line is built and sent in one go. The lambda may use
    // m_channel freely at its start, because ChanServCommand has just checked it.
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        line = ChanServLine("INFO", *m_channel);
        return true;
    });
}

void ChatPanel::OnChannelMenuTopic(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        // Copied before the question, like the name in the handlers below: the panel may be
        // unbound while the dialog is open, and m_channel must not be read after it.
        const wxString name = m_channel->GetName();
        // The current topic is the text the dialog starts with, and the same variable receives the
        // answer.
        wxString topic = m_channel->GetTopic();
        if (!m_ui.AskText(_("Set topic..."), _("What should be the new topic?"), topic,
                          wxOK | wxCANCEL | wxCENTRE | wxTE_MULTILINE))
            return false;
        // One protocol line: the lines of the answer joined with blanks.
        wxString joined;
        // The blank goes before each part except the first, so the parts "Welcome" and "be nice"
        // become "Welcome be nice" with no blank at either end.
        for (const wxString& part : SplitSayLines(topic))
            joined += (joined.empty() ? "" : " ") + part;
        line = "!TOPIC #" + name + " " + joined;
        return true;
    });
}

// Asks for one line of text and has the service post it: for the channel main and the answer "back
// soon" the line is "!CHANMSG #main back soon".
void ChatPanel::OnChannelMenuMessage(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        const wxString name = m_channel->GetName();
        wxString message;
        if (!m_ui.AskText(_("Channel message..."), _("Message:"), message))
            return false;
        line = "!CHANMSG #" + name + " " + message;
        return true;
    });
}

void ChatPanel::OnChannelMenuLock(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        // The name is taken before the dialog opens; afterwards only local copies go into the
        // line.
        const wxString name = m_channel->GetName();
        // A key: typed unseen, as any password.
        wxString key;
        if (!m_ui.AskPassword(_("Lock channel..."), _("What should the new password be?"), key))
            return false;
        line = "!LOCK #" + name + " " + key;
        return true;
    });
}

void ChatPanel::OnChannelMenuUnlock(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        // Built before the question although it may not be sent: m_channel is known to be bound
        // only until the dialog opens. The answer becomes the result, so "no" discards the line.
        line = ChanServLine("UNLOCK", *m_channel);
        return m_ui.Ask(_("Unlock Channel"), _("Are you sure you want to unlock this channel?"));
    });
}

void ChatPanel::OnChannelMenuRegister(wxCommandEvent&)
{
    // Passes true for the server-wide check, so the service has to be on the server but not in
    // this channel. Unregistering does the same.
    ChanServCommand(m_ui, m_channel, true, [this](wxString& line) {
        const wxString name = m_channel->GetName();
        // Offers the own nick as founder. If it can't be read, the field starts empty and the
        // question is still asked.
        wxString founder;
        try {
            founder = m_channel->GetMe().GetNick();
        } catch (const std::exception&) {
            // Not in the server's user list (yet): no name to offer.
        }
        if (!m_ui.AskText(_("Register Channel"), _("Who should be appointed founder of this channel?"), founder))
            return false;
        line = "!REGISTER #" + name + " " + founder;
        return true;
    });
}

void ChatPanel::OnChannelMenuUnregister(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, true, [this](wxString& line) {
        // As with unlocking, the line is complete before the confirmation opens, and a refusal
        // keeps ChanServCommand from sending it.
        line = ChanServLine("UNREGISTER", *m_channel);
        return m_ui.Ask(_("Unregister Channel"), _("Are you sure you want to unregister this channel?"));
    });
}

// On, off and the query share one command word; only the argument differs. The query sends none,
// which gives "!SPAMPROTECTION #main" for a channel named main.
void ChatPanel::OnChannelMenuSpamOn(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        line = ChanServLine("SPAMPROTECTION", *m_channel, "on");
        return true;
    });
}

void ChatPanel::OnChannelMenuSpamOff(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        line = ChanServLine("SPAMPROTECTION", *m_channel, "off");
        return true;
    });
}

void ChatPanel::OnChannelMenuSpamIsOn(wxCommandEvent&)
{
    ChanServCommand(m_ui, m_channel, false, [this](wxString& line) {
        line = ChanServLine("SPAMPROTECTION", *m_channel);
        return true;
    });
}

// --- The server panel's items. The account commands go out as raw lines typed in the
// server panel would, with their echo; a password in them is masked there and in the logs.

void ChatPanel::OnServerMenuDisconnect(wxCommandEvent&)
{
    m_ui.Disconnect();
}

void ChatPanel::OnServerMenuReconnect(wxCommandEvent&)
{
    m_ui.Reconnect();
}

// Two questions come before anything is sent: which account, then a confirmation that repeats the
// name so that a typing slip can be noticed. Cancelling either one ends it.
void ChatPanel::OnServerMenuRemove(wxCommandEvent&)
{
    wxString account;
    if (!m_ui.AskText(_("Remove User Acount"), _("What user account do you want to remove today?"), account))
        return;
    if (!m_ui.Ask(_("Remove Account"), _("Are you sure you want to remove the account ") + account + "?"))
        return;
    Say("removeaccount " + account);
}

// Account first, then the password in a dialog of its own. Nothing is sent until both are
// answered, and the line has the order command, account, password, separated by blanks.
void ChatPanel::OnServerMenuChangePassword(wxCommandEvent&)
{
    wxString account;
    if (!m_ui.AskText(_("Change User Acount Password"), _("What user account do you want to change the password for?"),
                      account))
        return;
    wxString password;
    if (!m_ui.AskPassword(_("Change User Acount Password"), _("What would be the new password?"), password))
        return;
    Say("changeaccountpass " + account + " " + password);
}

void ChatPanel::OnServerMenuSetAccess(wxCommandEvent&)
{
    m_ui.ShowMessage(_("Error"), _("Not Implemented"));
}

// The text goes through Say like the account commands, so it is cut into lines there in the same
// way as typed input.
void ChatPanel::OnServerMenuBroadcast(wxCommandEvent&)
{
    wxString message;
    if (!m_ui.AskText(_("Broadcast Message"), _("Message to be broadcasted:"), message))
        return;
    Say("broadcast " + message);
}

// --- The nick list's menu: the selected user.

void ChatPanel::OnUserMenuOpenChat(wxCommandEvent&)
{
    if (User* user = GetSelectedUser())
        m_ui.mw().OpenPrivateChat(*user, false);
}

// Joins the battle the selected user is in. The steps run from cheap to intrusive: a user with a
// battle, the game present locally, then the password if there is one.
void ChatPanel::OnUserMenuJoinSame(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    if (user == nullptr || user->GetBattle() == nullptr)
        return;
    Battle& battle = *user->GetBattle();
    const wxString game = battle.GetHostModName();
    // Checked before the password question, so that nobody types a password for a battle whose
    // game is missing here. The box is not modal and the handler ends at once.
    if (!corvane().ModExists(game)) {
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("You don't have the mod ") + game + _(" . Please download it first"),
                                    _("Mod unavailable"), wxOK | wxICON_INFORMATION);
        return;
    }
    wxString password;
    if (battle.IsPassworded()) {
        // The server and the battle's id are noted because the `battle` reference may dangle after
        // the dialog. Afterwards the order of tests counts: first that there is a server, then
        // that it is the same object, compared by address only, and only then is it asked whether
        // the battle exists.
        Server& server = battle.GetServer();
        const int id = battle.GetBattleId();
        if (!m_ui.AskPassword(_("Battle password"), _("This battle is password protected, enter the password."),
                              password))
            return;
        // The battle may have closed while the question was open.
        if (!m_ui.HasServer() || &m_ui.GetServer() != &server || !server.BattleExists(id))
            return;
        // Fetched again by id; the reference from before the question is not used any more.
        server.GetBattle(id).Join(password);
        return;
    }
    // Reached only without a password, so `password` is empty here. No dialog has been open since
    // `battle` was read.
    battle.Join(password);
}

// Sent as an action in the channel, visible to those in it: for the nick Bob it reads "Slaps Bob
// around with a large Grumblet!". It needs a channel panel with its channel bound.
void ChatPanel::OnUserMenuSlap(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    if (user == nullptr || m_kind != PanelKindChannel || m_channel == nullptr)
        return;
    m_channel->DoAction(_("Slaps ") + user->GetNick() + _(" around with a large Grumblet!"));
}

// The user's commands to the channel service need a selected user; his nick is read
// before the question, which may outlast his row.

void ChatPanel::OnUserMenuMute(wxCommandEvent&)
{
    // The selection is read first, but a missing user is handled only inside the lambda. The check
    // for the service therefore comes first, and its notice can appear even with no row selected.
    User* user = GetSelectedUser();
    ChanServCommand(m_ui, m_channel, false, [this, user](wxString& line) {
        if (user == nullptr)
            return false;
        // Channel and nick are joined before the dialog opens. For main and Bob, with the offered
        // 5 minutes kept, the line becomes "!MUTE #main Bob 5".
        const wxString target = m_channel->GetName() + " " + user->GetNick();
        wxString minutes = "5";
        if (!m_ui.AskText(_("Mute User"), _("For how many minutes should the user be muted?"), minutes))
            return false;
        line = "!MUTE #" + target + " " + minutes;
        return true;
    });
}

void ChatPanel::OnUserMenuUnmute(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    ChanServCommand(m_ui, m_channel, false, [this, user](wxString& line) {
        // No question is asked here, so the nick can go straight into the line. Without a selected
        // user the result is false and nothing is sent; op and deop work the same way.
        if (user != nullptr)
            line = ChanServLine("UNMUTE", *m_channel, user->GetNick());
        return user != nullptr;
    });
}

void ChatPanel::OnUserMenuKick(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    ChanServCommand(m_ui, m_channel, false, [this, user](wxString& line) {
        if (user == nullptr)
            return false;
        // Nick and channel name are both copied, because the user's row and the channel's binding
        // can change while the reason is typed.
        const wxString nick = user->GetNick();
        const wxString name = m_channel->GetName();
        wxString reason;
        if (!m_ui.AskText(_("Kick User"), _("Reason:"), reason))
            return false;
        // The reason is optional: "!KICK #main Bob flooding" with one, "!KICK #main Bob" without,
        // and no blank left at the end.
        line = "!KICK #" + name + " " + nick + (reason.empty() ? wxString() : " " + reason);
        return true;
    });
}

void ChatPanel::OnUserMenuOp(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    ChanServCommand(m_ui, m_channel, false, [this, user](wxString& line) {
        if (user != nullptr)
            line = ChanServLine("OP", *m_channel, user->GetNick());
        return user != nullptr;
    });
}

void ChatPanel::OnUserMenuDeop(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    ChanServCommand(m_ui, m_channel, false, [this, user](wxString& line) {
        if (user != nullptr)
            line = ChanServLine("DEOP", *m_channel, user->GetNick());
        return user != nullptr;
    });
}

// --- Moderator commands, on the controller's server.

void ChatPanel::OnUserMenuModeratorIngame(wxCommandEvent&)
{
    // Takes the nick from the selected row and asks the server directly, without the channel
    // service. Nothing happens while disconnected or with no selection.
    User* user = GetSelectedUser();
    if (Server* server = ModeratorServer(m_ui); server != nullptr && user != nullptr)
        server->GetInGameTime(user->GetNick());
}

void ChatPanel::OnUserMenuModeratorCurrentIP(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    if (Server* server = ModeratorServer(m_ui); server != nullptr && user != nullptr)
        server->GetUserIP(user->GetNick());
}

// Removes the user through the server and not through one channel, so no bound channel is needed.
// The user menu's other kick item goes to the channel service instead.
void ChatPanel::OnUserMenuModeratorKick(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    if (user == nullptr)
        return;
    // Only the nick is carried across the dialog; the user may have gone offline, and the pointer
    // with him.
    const wxString nick = user->GetNick();
    wxString reason;
    if (!m_ui.AskText(_("Kick user"), _("Reason:"), reason))
        return;
    // Looked up after the answer, so a connection that ended during the question leads to no call.
    if (Server* server = ModeratorServer(m_ui))
        server->KickUser(nick, reason);
}

void ChatPanel::OnUserMenuModeratorBan(wxCommandEvent&)
{
    m_ui.ShowMessage(_("Error"), _("Not Implemented"));
}

void ChatPanel::OnUserMenuModeratorUnban(wxCommandEvent&)
{
    m_ui.ShowMessage(_("Error"), _("Not Implemented"));
}

// The mute with a typed duration. Unlike the moderator kick it applies to a channel, so one must
// be bound both before the question and after it.
void ChatPanel::OnUserMenuModeratorMute(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    if (user == nullptr || m_channel == nullptr)
        return;
    const wxString nick = user->GetNick();
    wxString duration;
    // The second test of m_channel is needed because the panel can be unbound while the dialog is
    // open, and the channel's name is read only below.
    if (!m_ui.AskText(_("Mute user"), _("Duration:"), duration) || m_channel == nullptr)
        return;
    // The answer is free text, so ParseMuteMinutes turns it into the number of minutes that the
    // call takes.
    if (Server* server = ModeratorServer(m_ui))
        server->MuteUser(m_channel->GetName(), nick, ParseMuteMinutes(duration), true);
}

namespace {

// Shared by the fixed mute items. No dialog comes in between, so the pointers can be used
// directly; a missing server, user or channel makes the click do nothing.
void MuteFor(Ui& ui, Channel* channel, User* user, int minutes)
{
    Server* server = ModeratorServer(ui);
    if (server != nullptr && user != nullptr && channel != nullptr)
        server->MuteUser(channel->GetName(), user->GetNick(), minutes, true);
}

} // namespace

void ChatPanel::OnUserMenuModeratorMute5(wxCommandEvent&)
{
    MuteFor(m_ui, m_channel, GetSelectedUser(), 5);
}

void ChatPanel::OnUserMenuModeratorMute10(wxCommandEvent&)
{
    MuteFor(m_ui, m_channel, GetSelectedUser(), 10);
}

void ChatPanel::OnUserMenuModeratorMute30(wxCommandEvent&)
{
    MuteFor(m_ui, m_channel, GetSelectedUser(), 30);
}

void ChatPanel::OnUserMenuModeratorMute120(wxCommandEvent&)
{
    MuteFor(m_ui, m_channel, GetSelectedUser(), 120);
}

// The value is in minutes: the menu's one day is 24 * 60 = 1440, as its two hours are 120.
void ChatPanel::OnUserMenuModeratorMute1440(wxCommandEvent&)
{
    MuteFor(m_ui, m_channel, GetSelectedUser(), 1440);
}

// Takes back a mute in the bound channel only, which is why the channel's name goes along with the
// nick.
void ChatPanel::OnUserMenuModeratorUnmute(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    Server* server = ModeratorServer(m_ui);
    if (server != nullptr && user != nullptr && m_channel != nullptr)
        server->UnmuteUser(m_channel->GetName(), user->GetNick());
}

void ChatPanel::OnUserMenuModeratorRing(wxCommandEvent&)
{
    User* user = GetSelectedUser();
    if (Server* server = ModeratorServer(m_ui); server != nullptr && user != nullptr)
        server->Ring(user->GetNick());
}

// --- The user menu's group items.

void ChatPanel::OnUserMenuCreateGroup(wxCommandEvent&)
{
    // Unlike most handlers here, this one reads the selection after the question, so it is the row
    // selected at that moment that counts. Without one, the box appears and no group is created.
    wxString name;
    if (!m_ui.AskText(_("Enter name"),
                      _("Please enter the name for the new group.\nAfter clicking ok you will be taken to adjust its "
                        "settings."),
                      name))
        return;
    User* user = GetSelectedUser();
    if (user == nullptr) {
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("couldn't add user"), _("Error"), wxOK | wxICON_INFORMATION);
        return;
    }
    // A group needs a name: it is a folder of the settings.
    if (name.empty())
        return;
    // The group is created first so that it exists when the user is put into it. The settings are
    // then opened, as the question announced.
    useractions().AddGroup(name);
    useractions().AddUserToGroup(name, user->GetNick());
    m_ui.mw().ShowConfigure(4);
}

void ChatPanel::OnUserMenuDeleteFromGroup(wxCommandEvent&)
{
    // Only the nick is passed; no group has to be chosen for the removal.
    if (User* user = GetSelectedUser())
        useractions().RemoveUser(user->GetNick());
}

// One handler serves all the group items: the event's id tells which group was clicked, and the
// user menu translates it back to a name.
void ChatPanel::OnUserMenuAddToGroup(wxCommandEvent& event)
{
    User* user = GetSelectedUser();
    if (user == nullptr || m_user_menu == nullptr)
        return;
    // The id less the first group id is the group's position: the first group item gives 0, the
    // third gives 2. An empty name means no group for that position, and then nobody is added.
    const wxString group = m_user_menu->GetGroupByEvtID(unsigned(event.GetId() - VX_GENERIC::kUserMenuFirstGroupId));
    if (!group.empty())
        useractions().AddUserToGroup(group, user->GetNick());
}
