// Keys of the groups "/Chat" (with its colours and font) and "/ChatLog".
#include "core/settings.h"

wxString Settings::GetHighlightedWords() { return ReadString("/Chat/HighlightedWords", wxString()); }
void Settings::SetHighlightedWords(const wxString& words) { WriteString("/Chat/HighlightedWords", words); }

bool Settings::GetReqAttOnHighlight() { return ReadBool("/Chat/ReqAttOnHighlight", false); }
void Settings::SetReqAttOnHighlight(bool enabled) { WriteBool("/Chat/ReqAttOnHighlight", enabled); }

bool Settings::GetSmartScrollEnabled() { return ReadBool("/Chat/SmartScrollEnabled", true); }
void Settings::SetSmartScrollEnabled(bool enabled) { WriteBool("/Chat/SmartScrollEnabled", enabled); }

bool Settings::GetChatPMSound() { return ReadBool("/Chat/PMSound", true); }
void Settings::SetChatPMSound(bool enabled) { WriteBool("/Chat/PMSound", enabled); }

int Settings::GetChatHistoryLenght()
{
    // The key "/Chat/HistoryLinesLenght/" names an empty entry, under which the tree
    // can hold no value: the read always gives the default, and recording it would
    // set a value on a group, which the toolkit refuses. So: the default, unwritten.
    return 1000;
}

wxFont Settings::GetChatFont()
{
    const wxFont standard(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                          wxFONTENCODING_DEFAULT);
    const wxString desc = ReadString("/Chat/Font", wxString());
    // A description written on another platform ("0;-11;0;...;Tahoma") is no Pango
    // description: GTK would read it as a family name and give its own default size.
    if (desc.empty() || desc.Contains(";"))
        return standard;
    wxFont font;
    if (!font.SetNativeFontInfo(desc) || !font.IsOk())
        return standard;
    return font;
}

void Settings::SetChatFont(const wxFont& font) { WriteString("/Chat/Font", font.GetNativeFontInfoDesc()); }

bool Settings::GetChatLogEnable()
{
    if (!KeyExists("/ChatLog/chatlog_enable"))
        SetChatLogEnable(false);
    return ReadBool("/ChatLog/chatlog_enable", false);
}

void Settings::SetChatLogEnable(bool enabled) { WriteBool("/ChatLog/chatlog_enable", enabled); }

// Chat colours are read with their HTML-form default and written in the CSS form.
#define VX_CHAT_COLOUR(name, def)                                                                                 \
    wxColour Settings::GetChatColour##name() { return ReadColour("/Chat/Colour/" #name, def); }                   \
    void Settings::SetChatColour##name(const wxColour& colour) { WriteColourCss("/Chat/Colour/" #name, colour); }

VX_CHAT_COLOUR(Normal, "#000000")
VX_CHAT_COLOUR(Background, "#FFFFFF")
VX_CHAT_COLOUR(Highlight, "#FF0000")
VX_CHAT_COLOUR(Mine, "#8A8A8A")
VX_CHAT_COLOUR(Notification, "#FF2828")
VX_CHAT_COLOUR(Action, "#E600FF")
VX_CHAT_COLOUR(Server, "#005080")
VX_CHAT_COLOUR(Client, "#14C819")
VX_CHAT_COLOUR(JoinPart, "#42CC42")
VX_CHAT_COLOUR(Error, "#800000")
VX_CHAT_COLOUR(Time, "#64648C")

#undef VX_CHAT_COLOUR
