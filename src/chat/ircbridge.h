#ifndef VX_CHAT_IRCBRIDGE_H
#define VX_CHAT_IRCBRIDGE_H

// Lines relayed between the lobby and IRC by bridge bot accounts: the bot says
// "<sender>text" in the channel, and the chat shows the real sender instead of the bot.

#include <wx/string.h>

#include <optional>
#include <vector>

struct IrcBridgeAccount
{
    wxString name;
    bool mark_irc;  // "@IRC" is appended to the senders it relays
};

// The built-in bridge accounts.
const std::vector<IrcBridgeAccount>& IrcBridgeAccounts();

struct RelayedLine
{
    wxString sender;        // the relayed sender, with "@IRC" where the account marks it
    wxString text;          // what follows the first ">", its leading blank kept
    bool own_echo = false;  // the sender, up to its last "@", is the own nick: our own line come back
};

// The relayed line when who is a bridge account and the message is in the relayed form
// (starts with "<", holds a ">"); nothing otherwise. Nicks compare in upper case.
std::optional<RelayedLine> UnwrapBridgedLine(const wxString& who, const wxString& message, const wxString& me,
                                             const std::vector<IrcBridgeAccount>& accounts = IrcBridgeAccounts());

#endif
