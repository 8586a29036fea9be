#ifndef VX_NET_COMMANDWORDS_H
#define VX_NET_COMMANDWORDS_H

// The protocol's command words in the order of their one-character codes: the n-th word
// (from 1) has the code U+0022 + n. The dispatcher chooses a command by its number.

#include <wx/string.h>

#include <cstddef>

#define VX_COMMAND_WORDS(X)                                                                        \
    X(PING) X(PONG) X(NAXSERVER) X(REQUESTUPDATEFILE) X(REGISTER) X(REGISTRATIONDENIED)            \
    X(REGISTRATIONACCEPTED) X(RENAMEACCOUNT) X(CHANGEPASSWORD) X(LOGIN) X(ACCEPTED) X(DENIED)      \
    X(LOGININFOEND) X(AGREEMENT) X(AGREEMENTEND) X(CONFIRMAGREEMENT) X(MOTD) X(OFFERFILE)          \
    X(UDPSOURCEPORT) X(CLIENTIPPORT) X(HOSTPORT) X(SERVERMSG) X(SERVERMSGBOX) X(ADDUSER)           \
    X(REMOVEUSER) X(JOIN) X(JOINFAILED) X(CHANNELS) X(CHANNEL) X(ENDOFCHANNELS) X(MUTELIST)        \
    X(MUTELISTBEGIN) X(MUTELISTEND) X(CHANNELTOPIC) X(CLIENTS) X(JOINED) X(LEAVE) X(LEFT)          \
    X(FORCELEAVECHANNEL) X(CHANNELMESSAGE) X(SAY) X(SAID) X(SAYEX) X(SAIDEX) X(SAYPRIVATE)         \
    X(SAIDPRIVATE) X(OPENBATTLE) X(BATTLEOPENED) X(BATTLECLOSED) X(JOINBATTLE) X(JOINEDBATTLE)     \
    X(LEFTBATTLE) X(LEAVEBATTLE) X(JOINBATTLEFAILED) X(OPENBATTLEFAILED) X(UPDATEBATTLEINFO)       \
    X(SAYBATTLE) X(SAIDBATTLE) X(SAYBATTLEEX) X(SAIDBATTLEEX) X(MYSTATUS) X(CLIENTSTATUS)          \
    X(MYBATTLESTATUS) X(CLIENTBATTLESTATUS) X(REQUESTBATTLESTATUS) X(HANDICAP) X(KICKFROMBATTLE)   \
    X(FORCEQUITBATTLE) X(FORCETEAMNO) X(FORCEALLYNO) X(FORCETEAMCOLOR) X(FORCESPECTATORMODE)       \
    X(DISABLEUNITS) X(ENABLEUNITS) X(ENABLEALLUNITS) X(RING) X(REDIRECT) X(BROADCAST) X(ADDBOT)    \
    X(REMOVEBOT) X(UPDATEBOT) X(ADDSTARTRECT) X(REMOVESTARTRECT) X(MAPGRADES) X(MAPGRADESFAILED)   \
    X(SCRIPTSTART) X(SCRIPT) X(SCRIPTEND) X(SETSCRIPTTAGS) X(TESTLOGIN) X(TESTLOGINACCEPT)         \
    X(TESTLOGINDENY) X(ACQUIREUSERID) X(USERID)

// UNKNOWN is no word of the protocol; the others are numbered as in the code table.
enum class CommandWord : int
{
    UNKNOWN = 0,
#define VX_COMMAND_WORD_ENUM(word) word,
    VX_COMMAND_WORDS(VX_COMMAND_WORD_ENUM)
#undef VX_COMMAND_WORD_ENUM
};

constexpr int kCommandWordCount = static_cast<int>(CommandWord::USERID);

// The word's text; empty for UNKNOWN.
const char* CommandWordText(CommandWord command);
// The word the text is, compared exactly; UNKNOWN when it is none.
CommandWord CommandWordOf(const wxString& word);
// The same for the text's characters [begin, end) converted to upper case as
// wxString::Upper converts them.
CommandWord CommandWordOfUpper(const wxString& text, size_t begin, size_t end);
// The word whose code the character is; UNKNOWN when it is no code.
CommandWord CommandWordOfCode(wxUniChar code);
// The word's code; for a word of the table only.
wxUniChar CommandWordCode(CommandWord command);

#endif
