// Conversions of the layouts and value forms that older versions of the lobby wrote.
#include "core/settings.h"

#include <cstdlib>
#include <string>

#include "core/conversion.h"

namespace {

// Name of the default server in the oldest server lists.
const wxString kOldDefaultServerName = "Nax Server";

// The chat colour keys in conversion order, their old defaults and their setters.
struct OldChatColour {
    const char* key;
    const char* old_default;
    void (Settings::*set)(const wxColour&);
};

const OldChatColour kOldChatColours[] = {
    {"/Chat/Colour/Normal", "0 0 0", &Settings::SetChatColourNormal},
    {"/Chat/Colour/Background", "255 255 255", &Settings::SetChatColourBackground},
    {"/Chat/Colour/Highlight", "255 0 0", &Settings::SetChatColourHighlight},
    {"/Chat/Colour/Mine", "138 138 138", &Settings::SetChatColourMine},
    {"/Chat/Colour/Notification", "255 40 40", &Settings::SetChatColourNotification},
    {"/Chat/Colour/Server", "0 80 128", &Settings::SetChatColourServer},
    {"/Chat/Colour/Client", "20 200 25", &Settings::SetChatColourClient},
    {"/Chat/Colour/JoinPart", "66 204 66", &Settings::SetChatColourJoinPart},
    {"/Chat/Colour/Error", "128 0 0", &Settings::SetChatColourError},
    {"/Chat/Colour/Time", "100 100 140", &Settings::SetChatColourTime},
    {"/Chat/Colour/Action", "230 0 255", &Settings::SetChatColourAction},
};

// A decimal integer as far as the text has one (sign and digits), else 0; kept to its
// low eight bits.
unsigned char OldColourComponent(const wxString& part)
{
    const std::string text = part.utf8_string();
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<unsigned char>(static_cast<unsigned long>(value) & 0xFFu);
}

// The text before the first blank; the text is cut to what follows it.
wxString TakeWord(wxString& text)
{
    const wxString word = text.BeforeFirst(' ');
    text = text.AfterFirst(' ');
    return word;
}

} // namespace

void Settings::ConvertOldTarnelDirSettings()
{
    SetCorvanePath("default", ReadString("/Tarnel/corvane_loc", wxString()));
    SetTarnelBinPath("default", ReadString("/Tarnel/exec_loc", wxString()));
    SetCurrentTarnelIndex("default");
    DeleteEntryAt("/Tarnel/corvane_loc");
    DeleteEntryAt("/Tarnel/use_tarnel_def_loc");
    DeleteEntryAt("/Tarnel/use_corvane_def_loc");
    DeleteEntryAt("/Tarnel/dir");
    DeleteEntryAt("/Tarnel/exec_loc");
}

void Settings::ConvertOldServerSettings()
{
    struct OldServer {
        wxString nick;
        wxString pass;
        wxString host;
        bool savepass = false;
        int port = kDefaultServerPort;
    };
    std::vector<wxString> names;
    std::map<wxString, OldServer> servers;

    const int count = ReadInt("/Servers/Count", 0);
    for (int i = 0; i < count; ++i) {
        const wxString listed = ReadString(wxString::Format("/Servers/Server%d", i), wxString());
        if (listed.empty())
            continue;  // a missing entry: nothing to carry over, and no server without a name
        // The old file keeps the values under the name as listed; the old default
        // server carries them over to the built-in default server.
        const wxString name = listed == kOldDefaultServerName ? kDefaultServerName : listed;
        const wxString group = "/Server/" + listed + "/";
        OldServer& server = servers[name];
        server.nick = ReadString(group + "nick", wxString());
        server.pass = ReadString(group + "pass", wxString());
        server.savepass = ReadLong(group + "savepass", 0) != 0;
        server.port = ReadInt(group + "port", kDefaultServerPort);
        server.host = ReadString(group + "host", kDefaultServerHost);
        names.push_back(name);
    }

    DeleteGroupAt("/Server");
    DeleteGroupAt("/Servers");
    AddDefaultServers();

    for (const wxString& name : names) {
        const OldServer& server = servers[name];
        SetServer(name, server.host, server.port);
        SetServerAccountNick(name, server.nick);
        SetServerAccountPass(name, server.pass);
        SetServerAccountSavePass(name, server.savepass);
    }
}

void Settings::ConvertOldColourSettings()
{
    for (const OldChatColour& colour : kOldChatColours)
        (this->*colour.set)(ParseOldColourString(ReadString(colour.key, colour.old_default)));
    SetMyLastColour(ParseOldColourString(ReadString("/Hosting/MyLastColour", "255 255 0")));

    for (const wxString& palette : GetGroupList("/CustomColors")) {
        for (int i = 0; i < 16; ++i) {
            const wxString key = "/CustomColors/" + palette + "/" + IntToString(i);
            WriteColourHtml(key, ParseOldColourString(ReadString(key, "255 255 255")));
        }
    }

    for (const wxString& group : GetGroupList("/Groups")) {
        const wxString key = "/Groups/" + group + "/Opts/HLColor";
        WriteColourHtml(key, ParseOldColourString(ReadString(key, "100 100 140")));
    }
}

wxColour Settings::ParseOldColourString(wxString colour)
{
    const unsigned char red = OldColourComponent(TakeWord(colour));
    const unsigned char green = OldColourComponent(TakeWord(colour));
    const unsigned char blue = OldColourComponent(colour.BeforeFirst(' '));
    return wxColour(red, green, blue);
}

void Settings::ConvertOldChannelSettings()
{
    const int count = ReadInt("/Channels/Count", 0);
    DeleteEntryAt("/Channels/Count");
    for (int i = 0; i < count; ++i) {
        const wxString key = "/Channels/Channel" + IntToString(i);
        const wxString value = ReadString(key, wxString());
        DeleteEntryAt(key);
        wxString channel = value;
        wxString password;
        if (value.Contains(" ")) {
            channel = value.BeforeFirst(' ');
            password = value.AfterLast(' ');
        }
        // A listed entry that is missing or names no channel would become a join
        // without a channel.
        if (channel.empty())
            continue;
        AddChannelJoin(channel, password);
    }
}
