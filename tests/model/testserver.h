/*
 * Model code under test calls the Server interface, and the overrides turn part of those calls
 * into text appended to one list, so a test can check both the wording and the order of what was
 * asked for. Look-ups go the other way: GetMe and GetCurrentBattle take a nick and an id set here
 * and resolve them against the users and battles the base class holds, so a test adds those first.
 * The connection counts as up and online throughout, which lets code behind such checks run
 * without a socket. Overrides with empty bodies leave no line, so a missing line proves nothing
 * about them.
 */
#ifndef VX_TESTS_MODEL_TESTSERVER_H
#define VX_TESTS_MODEL_TESTSERVER_H

// A Server whose protocol side only records what the model asks it to send, one line
// per call: the slot's name, the battle id where it takes one, the nick and the value.

#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"

#include <wx/string.h>

#include <vector>

class TestServer : public Server
{
public:
    // Grows in call order and is not emptied by any method here; a test that cares only about
    // later calls clears it between steps.
    std::vector<wxString> sent;
    wxString me = "me";
    // Set by the test: JoinBattle and LeaveBattle only record and leave it alone.
    int current_battle = -1;

    // The status of the last "SendMyBattleStatus".
    UserBattleStatus my_status;

    void Record(const wxString& what) { sent.push_back(what); }
    // "<slot> <battle id> <nick> <value>".
    void RecordForce(const char* slot, int battleid, const User& user, int value)
    {
        // The value is written as passed: ForceAlly in battle 4 for bob with ally 2 gives
        // "ForceAlly 4 bob 2".
        Record(wxString::Format("%s %d ", slot, battleid) + user.GetNick() + wxString::Format(" %d", value));
    }
    // The recorded lines that begin with the text.
    std::vector<wxString> SentStarting(const wxString& prefix) const
    {
        // A plain prefix match, so "SayBattle 1" also finds the lines of battle 12; end the prefix
        // with a blank to pin the id. An empty prefix returns the whole list.
        std::vector<wxString> lines;
        for (const wxString& line : sent)
            if (line.StartsWith(prefix))
                lines.push_back(line);
        return lines;
    }

    void OnConnected(Socket*) override {}
    void OnDisconnected(Socket*) override {}
    void OnDataReceived(Socket*) override {}
    bool ExecuteSlashCommand(const wxString&) override { return false; }
    bool Register(const wxString&, const int, const wxString&, const wxString&, wxString&) override { return false; }
    void AcceptAgreement() override {}
    void Connect(const wxString&, const int) override {}
    void Disconnect() override { Record("Disconnect"); }
    // Stays true after Disconnect too, which only leaves its line.
    bool IsConnected() override { return true; }
    void Login() override { Record("Login"); }
    void Logout() override {}
    bool IsOnline() const override { return true; }
    void Update(int) override {}
    void JoinChannel(const wxString& channel, const wxString& key) override
    {
        // The key is kept in the base class's map and not in the recorded line; Keys reads it
        // back. Joining again without a key overwrites the earlier one with an empty text.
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
    void SayBattle(int battleid, const wxString& msg) override
    {
        // The message is joined on after formatting and never serves as the format, so a percent
        // sign in chat stays as it is.
        Record(wxString::Format("SayBattle %d ", battleid) + msg);
    }
    void DoActionBattle(int battleid, const wxString& msg) override
    {
        Record(wxString::Format("DoActionBattle %d ", battleid) + msg);
    }
    void Ring(const wxString& nick) override { Record("Ring " + nick); }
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
    void JoinBattle(const int& battleid, const wxString& password) override
    {
        // With an empty password the line still ends in the blank after the id, as in "JoinBattle
        // 7 ", and an exact comparison must include it.
        Record(wxString::Format("JoinBattle %d ", battleid) + password);
    }
    void LeaveBattle(const int& battleid) override { Record(wxString::Format("LeaveBattle %d", battleid)); }
    void StartHostedBattle() override { Record("StartHostedBattle"); }
    void ForceSide(int battleid, User& user, int side) override { RecordForce("ForceSide", battleid, user, side); }
    void ForceTeam(int battleid, User& user, int team) override { RecordForce("ForceTeam", battleid, user, team); }
    void ForceAlly(int battleid, User& user, int ally) override { RecordForce("ForceAlly", battleid, user, ally); }
    void ForceColour(int battleid, User& user, const wxColour& col) override
    {
        // Red, green and blue in decimal, so pure red for bob in battle 4 ends in "bob 255,0,0";
        // alpha is left out.
        Record(wxString::Format("ForceColour %d ", battleid) + user.GetNick() +
               wxString::Format(" %d,%d,%d", col.Red(), col.Green(), col.Blue()));
    }
    void ForceSpectator(int battleid, User& user, bool spectator) override
    {
        RecordForce("ForceSpectator", battleid, user, spectator ? 1 : 0);
    }
    void BattleKickPlayer(int battleid, User& user) override
    {
        Record(wxString::Format("BattleKickPlayer %d ", battleid) + user.GetNick());
    }
    void SetHandicap(int battleid, User& user, int handicap) override
    {
        RecordForce("SetHandicap", battleid, user, handicap);
    }
    void AddBot(int battleid, const wxString& nick, UserBattleStatus&) override
    {
        Record(wxString::Format("AddBot %d ", battleid) + nick);
    }
    void RemoveBot(int, User*) override {}
    void UpdateBot(int, User&, UserBattleStatus&) override {}
    // Both overloads record under one name, so SentStarting("SendHostInfo") returns the numeric
    // and the keyed updates together.
    void SendHostInfo(int update) override { Record(wxString::Format("SendHostInfo %d", update)); }
    void SendHostInfo(const wxString& key) override { Record("SendHostInfo " + key); }
    void SendRaw(const wxString&) override {}
    void SendUserPosition(const User& user) override { Record("SendUserPosition " + user.GetNick()); }
    void GetInGameTime(const wxString&) override {}
    IBattle* GetCurrentBattle() override
    {
        // The existence check comes first, so the initial -1 or the id of a battle already removed
        // gives null instead of a look-up that has nothing to find.
        return BattleExists(current_battle) ? &GetBattle(current_battle) : nullptr;
    }
    void RequestChannels() override {}
    void SendMyBattleStatus(UserBattleStatus& bs) override
    {
        // The recorded line carries no values; a test that cares about them compares this copy,
        // which the next call overwrites.
        my_status = bs;
        Record("SendMyBattleStatus");
    }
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
