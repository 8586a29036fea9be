#ifndef VX_TESTS_MODEL_ONLINEBATTLE_H
#define VX_TESTS_MODEL_ONLINEBATTLE_H

// An online battle on the recording server, with me in it as host or as guest; the
// suites of the host's tools share it. Users belong to the server, as online.

#include "model/battle.h"
#include "modeltest.h"
#include "support/fakeui/fakeui.h"
#include "testserver.h"

#include <wx/string.h>

#include <vector>

class Room
{
public:
    explicit Room(bool host = true) : me(serv._AddUser("me")), battle(serv._AddBattle(1))
    {
        battle.SetFounder(host ? "me" : "host");
        if (!host)
            battle.OnUserAdded(serv._AddUser("host"));
        battle.OnUserAdded(me);
        Clear();
    }

    // A user who joins with that rank; his team and alliance are his own.
    User& Join(const wxString& nick, int rank = 0)
    {
        User& user = serv._AddUser(nick);
        user.GetStatus().rank = rank;
        battle.OnUserAdded(user);
        return user;
    }

    // A player on that team and alliance, whatever the join gave him.
    User& Player(const wxString& nick, int team, int ally, int rank = 0)
    {
        User& user = Join(nick, rank);
        user.GetBattleStatus().team = team;
        user.GetBattleStatus().ally = ally;
        return user;
    }

    // The server reports the user as a spectator (or player) from now.
    void Spectate(User& user, bool spectator = true)
    {
        UserBattleStatus bs = user.GetBattleStatus();
        bs.spectator = spectator;
        battle.OnUserBattleStatusUpdated(user, bs);
    }

    void Clear()
    {
        serv.sent.clear();
        FakeUi::Clear();
    }

    // What only I see in the battle room: "<sender>|<text>".
    static std::vector<wxString> Notices()
    {
        std::vector<wxString> lines;
        for (const FakeUiCall& call : FakeUi::CallsTo("Ui::OnBattleAction"))
            lines.push_back(call.caption + "|" + call.message);
        return lines;
    }

    // The action lines that went to the battle, without the battle id.
    std::vector<wxString> Actions() const
    {
        std::vector<wxString> lines;
        for (const wxString& line : serv.SentStarting("DoActionBattle 1 "))
            lines.push_back(line.Mid(17));
        return lines;
    }

    TestServer serv;
    User& me;
    Battle& battle;
};

#endif
