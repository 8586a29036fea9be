// The recording half of the fake user interface whose calls carry lobby model objects.
// Kept apart so that suites below the model link without it.
#include "support/fakeui/fakeui.h"

#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/defs.h>

#include <stdexcept>

// Only inline members of the model are used here, so this library needs no model library.
namespace {

// The nick of a user the call names. A plain field of the record is read first: the nick
// is copied inside the toolkit's library, where the sanitizer does not look, so a record
// already gone shows here.
void Touch(const User& user)
{
    const volatile int team = user.GetBattleStatus().team;
    (void)team;
}

wxString NickOf(const User& user)
{
    Touch(user);
    return user.GetNick();
}

// Whether calls are recorded. Not recording (benchmarks, fuzzing), the user's record is
// still read, so the sanitizer sees one already gone.
bool RecordingAbout(const User& user)
{
    if (FakeUi::IsRecording())
        return true;
    Touch(user);
    return false;
}

void RecordUser(const char* what, User& user)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({what, NickOf(user), {}, 0, 0});
}

void RecordBattle(const char* what, IBattle& battle, const wxString& message = wxString(),
                  const wxString& caption = wxString())
{
    if (!FakeUi::IsRecording())
        return;
    FakeUi::Record({what, message, caption, 0, battle.GetBattleId()});
}

// A battle call about a user: his nick is copied only when the call is recorded.
void RecordBattleUser(const char* what, IBattle& battle, const User& user)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({what, NickOf(user), {}, 0, battle.GetBattleId()});
}

} // namespace

void ShowMutelistWindow(const wxString& message, const wxString& caption, long style, int, int)
{
    FakeUi::Record({"ShowMutelistWindow", message, caption, style, 0});
}

// The main window here is a frame object that is never created on a display: no pages, no
// menus, only its recording members. Its type's data lives with this destructor, so that
// the sanitizer's type check of the lower layers' calls on it does not pull in the real one.
wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
wxEND_EVENT_TABLE()

MainWindow::MainWindow(Ui& ui) : wxFrame(), m_ui(ui)
{
}

MainWindow::~MainWindow() = default;

void MainWindow::OnChannelList(const wxString& channel, const int& numusers, const wxString& topic)
{
    FakeUi::Record({"MainWindow::OnChannelList", channel, topic, 0, numusers});
}

// Never destroyed: the toolkit is gone before static objects are.
MainWindow& Ui::mw()
{
    static MainWindow* window = new MainWindow(*this);
    return *window;
}

void Ui::OnConnected(Server&, const wxString& server_name, const wxString& server_ver, bool supported)
{
    FakeUi::Record({"Ui::OnConnected", server_name, server_ver, 0, supported ? 1 : 0});
}

void Ui::OnDisconnected(Server&)
{
    FakeUi::Record({"Ui::OnDisconnected", {}, {}, 0, 0});
}

void Ui::OnLoggedIn()
{
    FakeUi::Record({"Ui::OnLoggedIn", {}, {}, 0, 0});
}

void Ui::OnUserOnline(User& user)
{
    RecordUser("Ui::OnUserOnline", user);
}

void Ui::OnUserOffline(User& user)
{
    RecordUser("Ui::OnUserOffline", user);
}

void Ui::OnUserStatusChanged(User& user)
{
    RecordUser("Ui::OnUserStatusChanged", user);
}

void Ui::OnMotd(Server&, const wxString& message)
{
    FakeUi::Record({"Ui::OnMotd", message, {}, 0, 0});
}

void Ui::OnUnknownCommand(Server&, const wxString& command, const wxString& params)
{
    FakeUi::Record({"Ui::OnUnknownCommand", command, params, 0, 0});
}

void Ui::OnAcceptAgreement(const wxString& agreement)
{
    FakeUi::Record({"Ui::OnAcceptAgreement", agreement, {}, 0, 0});
}

void Ui::OnRing(const wxString& from)
{
    FakeUi::Record({"Ui::OnRing", from, {}, 0, 0});
}

void Ui::OnServerMessage(Server&, const wxString& message)
{
    FakeUi::Record({"Ui::OnServerMessage", message, {}, 0, 0});
}

// Yes when the message boxes answer wxYES.
bool Ui::Ask(const wxString& heading, const wxString& question)
{
    FakeUi::Record({"Ui::Ask", question, heading, 0, 0});
    return FakeUi::MessageBoxAnswer() == wxYES;
}

// The fake controller holds no server.
Server& Ui::GetServer()
{
    throw std::logic_error("m_serv NULL!");
}

void Ui::ShowMessage(const wxString& heading, const wxString& message)
{
    FakeUi::Record({"Ui::ShowMessage", message, heading, 0, 0});
}

void Ui::DoConnect(const wxString& servername, const wxString& username, const wxString& password)
{
    // The password is not recorded: a test has no need to see it.
    FakeUi::Record({"Ui::DoConnect", servername, username, 0, password.empty() ? 0 : 1});
}

void Ui::OnJoinedChannelSuccessful(Channel& chan)
{
    FakeUi::Record({"Ui::OnJoinedChannelSuccessful", chan.GetName(), {}, 0, 0});
}

void Ui::OnChannelMessage(const wxString& channel, const wxString& msg)
{
    if (!FakeUi::IsRecording())
        return;
    FakeUi::Record({"Ui::OnChannelMessage", msg, channel, 0, 0});
}

void Ui::OnChannelTopic(Channel& channel, const wxString& user, const wxString& topic)
{
    if (!FakeUi::IsRecording())
        return;
    FakeUi::Record({"Ui::OnChannelTopic", topic, channel.GetName() + " " + user, 0, 0});
}

void Ui::OnChannelSaid(Channel& channel, User& user, const wxString& message)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({"Ui::OnChannelSaid", message, channel.GetName() + " " + NickOf(user), 0, 0});
}

void Ui::OnChannelDidAction(Channel& channel, User& user, const wxString& action)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({"Ui::OnChannelDidAction", action, channel.GetName() + " " + NickOf(user), 0, 0});
}

void Ui::OnUserJoinedChannel(Channel& chan, User& user)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({"Ui::OnUserJoinedChannel", NickOf(user), chan.GetName(), 0, 0});
}

void Ui::OnChannelJoin(Channel& chan, User& user)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({"Ui::OnChannelJoin", NickOf(user), chan.GetName(), 0, 0});
}

void Ui::OnUserLeftChannel(Channel& chan, User& user, const wxString& reason)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({"Ui::OnUserLeftChannel", NickOf(user), chan.GetName() + " " + reason, 0, 0});
}

void Ui::OnUserSaid(User& user, const wxString& message, bool fromme)
{
    if (!RecordingAbout(user))
        return;
    FakeUi::Record({"Ui::OnUserSaid", message, NickOf(user), 0, fromme ? 1 : 0});
}

void Ui::OnBattleOpened(IBattle& battle)
{
    RecordBattle("Ui::OnBattleOpened", battle);
}

void Ui::OnBattleClosed(IBattle& battle)
{
    RecordBattle("Ui::OnBattleClosed", battle);
}

void Ui::OnBattleInfoUpdated(IBattle& battle)
{
    RecordBattle("Ui::OnBattleInfoUpdated", battle);
}

void Ui::OnBattleInfoUpdated(IBattle& battle, const wxString& key)
{
    RecordBattle("Ui::OnBattleInfoUpdated", battle, key);
}

void Ui::OnUserJoinedBattle(IBattle& battle, User& user)
{
    RecordBattleUser("Ui::OnUserJoinedBattle", battle, user);
}

void Ui::OnUserLeftBattle(IBattle& battle, User& user)
{
    RecordBattleUser("Ui::OnUserLeftBattle", battle, user);
}

void Ui::OnUserBattleStatus(IBattle& battle, User& user)
{
    RecordBattleUser("Ui::OnUserBattleStatus", battle, user);
}

void Ui::OnJoinedBattle(Battle& battle)
{
    RecordBattle("Ui::OnJoinedBattle", battle);
}

void Ui::OnHostedBattle(Battle& battle)
{
    RecordBattle("Ui::OnHostedBattle", battle);
}

void Ui::OnBattleStarted(Battle& battle)
{
    RecordBattle("Ui::OnBattleStarted", battle);
}

void Ui::OnRequestBattleStatus(Battle& battle)
{
    RecordBattle("Ui::OnRequestBattleStatus", battle);
    FakeUi::AnswerRequestBattleStatus(battle);
}

void Ui::OnSaidBattle(IBattle& battle, const wxString& nick, const wxString& msg)
{
    RecordBattle("Ui::OnSaidBattle", battle, msg, nick);
}

void Ui::OnBattleAction(IBattle& battle, const wxString& nick, const wxString& msg)
{
    RecordBattle("Ui::OnBattleAction", battle, msg, nick);
}

void Ui::ReloadPresetList()
{
    FakeUi::Record({"Ui::ReloadPresetList", {}, {}, 0, 0});
}

bool Ui::OnPresetRequiringMap(const wxString& mapname)
{
    const bool download = FakeUi::PresetMapAnswer();
    FakeUi::Record({"Ui::OnPresetRequiringMap", mapname, {}, 0, download ? 1 : 0});
    return download;
}

