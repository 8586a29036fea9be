#ifndef VX_TESTS_MODEL_TESTSERVER_H
#define VX_TESTS_MODEL_TESTSERVER_H

// A Server whose protocol side only records what the model asks it to send.

#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"

#include <wx/string.h>

#include <vector>

class TestServer : public Server
{
public:
    std::vector<wxString> sent;
    wxString me = "me";
    int current_battle = -1;

    void Record(const wxString& what) { sent.push_back(what); }

    void OnConnected(Socket*) override {}
    void OnDisconnected(Socket*) override {}
    void OnDataReceived(Socket*) override {}
    bool ExecuteSlashCommand(const wxString&) override { return false; }
    bool Register(const wxString&, const int, const wxString&, const wxString&, wxString&) override { return false; }
    void AcceptAgreement() override {}
    void Connect(const wxString&, const int) override {}
    void Disconnect() override { Record("Disconnect"); }
    bool IsConnected() override { return true; }
    void Login() override { Record("Login"); }
    void Logout() override {}
    bool IsOnline() const override { return true; }
    void Update(int) override {}
    void JoinChannel(const wxString& channel, const wxString& key) override
    {
        m_channel_keys[channel] = key;
        Record("JoinChannel " + channel);
    }
    void PartChannel(const wxString& channel) override { Record("PartChannel " + channel); }
    void DoActionChannel(const wxString& channel, const wxString& msg) override
    {
        Record("DoActionChannel " + channel + " " + msg);
    }
    void SayChannel(const wxString& channel, const wxString& msg) override
    {
        Record("SayChannel " + channel + " " + msg);
    }
    void SayPrivate(const wxString& nick, const wxString& msg) override { Record("SayPrivate " + nick + " " + msg); }
    void DoActionPrivate(const wxString& nick, const wxString& msg) override
    {
        Record("DoActionPrivate " + nick + " " + msg);
    }
    void SayBattle(int, const wxString&) override {}
    void DoActionBattle(int battleid, const wxString& msg) override
    {
        Record(wxString::Format("DoActionBattle %d ", battleid) + msg);
    }
    void Ring(const wxString&) override {}
    void SetChannelTopic(const wxString&, const wxString&) override {}
    void SetChannelKey(const wxString&, const wxString&) override {}
    void MuteUser(const wxString&, const wxString&, int, bool) override {}
    void UnmuteUser(const wxString&, const wxString&) override {}
    void KickUser(const wxString&, const wxString&) override {}
    void GetUserIP(const wxString&) override {}
    void GetUserLastLogin(const wxString&) override {}
    void GetUserLastIP(const wxString&) override {}
    void FindUsersByIP(const wxString&) override {}
    void SetBotMode(const wxString&, bool) override {}
    void HostBattle(BattleOptions&, const wxString&) override {}
    void JoinBattle(const int&, const wxString&) override {}
    void LeaveBattle(const int&) override {}
    void StartHostedBattle() override {}
    void ForceSide(int, User&, int) override {}
    void ForceTeam(int, User&, int) override {}
    void ForceAlly(int, User&, int) override {}
    void ForceColour(int, User&, const wxColour&) override {}
    void ForceSpectator(int, User&, bool) override {}
    void BattleKickPlayer(int battleid, User& user) override
    {
        Record(wxString::Format("BattleKickPlayer %d ", battleid) + user.GetNick());
    }
    void SetHandicap(int, User&, int) override {}
    void AddBot(int, const wxString&, UserBattleStatus&) override {}
    void RemoveBot(int, User*) override {}
    void UpdateBot(int, User&, UserBattleStatus&) override {}
    void SendHostInfo(int update) override { Record(wxString::Format("SendHostInfo %d", update)); }
    void SendHostInfo(const wxString& key) override { Record("SendHostInfo " + key); }
    void SendRaw(const wxString&) override {}
    void SendUserPosition(const User& user) override { Record("SendUserPosition " + user.GetNick()); }
    void GetInGameTime(const wxString&) override {}
    IBattle* GetCurrentBattle() override
    {
        return BattleExists(current_battle) ? &GetBattle(current_battle) : nullptr;
    }
    void RequestChannels() override {}
    void SendMyBattleStatus(UserBattleStatus&) override { Record("SendMyBattleStatus"); }
    void SendMyUserStatus() override { Record("SendMyUserStatus"); }
    bool IsPasswordHash(const wxString&) const override { return false; }
    wxString GetPasswordHash(const wxString& pass) const override { return pass; }
    User& GetMe() override { return GetUser(me); }
    int TestOpenPort(unsigned int) override { return 0; }
    void SendScriptToRelayHost(const wxString&) override {}
    void SendCmd(const wxString&, const wxString&) override {}
    void RelayCmd(const wxString&, const wxString&) override {}

    wxString Keys(const wxString& channel) { return m_channel_keys[channel]; }
};

#endif
