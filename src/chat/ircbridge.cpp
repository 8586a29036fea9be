/*
 * Recognises lines that a bridge account relays and splits them into the real sender and the text.
 * UnwrapBridgedLine looks the speaker up in the account list and checks the form before it cuts
 * the message.
 */
#include "chat/ircbridge.h"

const std::vector<IrcBridgeAccount>& IrcBridgeAccounts()
{
    static const std::vector<IrcBridgeAccount> accounts = {
        {"IrcBridge", true},
        {"RelayBridge", false},
    };
    return accounts;
}

std::optional<RelayedLine> UnwrapBridgedLine(const wxString& who, const wxString& message, const wxString& me,
                                             const std::vector<IrcBridgeAccount>& accounts)
{
    const IrcBridgeAccount* account = nullptr;
    for (const IrcBridgeAccount& candidate : accounts)
        if (candidate.name == who)
            account = &candidate;
    if (account == nullptr || !message.StartsWith("<") || !message.Contains(">"))
        return std::nullopt;

    RelayedLine line;
    // From IrcBridge, "<bob>hi" gives the sender "bob@IRC", the nick "bob" and the text "hi".
    line.sender = message.BeforeFirst('>').AfterFirst('<');
    if (account->mark_irc)
        line.sender += "@IRC";
    // The nick is what stands before the last "@"; a sender without one has none.
    const int at = line.sender.Find('@', true);
    const wxString nick = at == wxNOT_FOUND ? wxString() : line.sender.Left(at);
    line.own_echo = nick.Upper() == me.Upper();
    line.text = message.AfterFirst('>');
    return line;
}
