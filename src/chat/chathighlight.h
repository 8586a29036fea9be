#ifndef VX_CHAT_CHATHIGHLIGHT_H
#define VX_CHAT_CHATHIGHLIGHT_H

// What a chat line asks of the user: its colour, whether it wants attention, and how it
// raises the tab icon of its panel.

#include "chat/chatkinds.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The words of the highlight setting, split at ";": a piece in front of or between two
// semicolons is a word even when empty, a trailing semicolon adds none, an empty setting
// has none.
wxArrayString HighlightWords(const wxString& setting);

// Whether the message contains one of the words as a substring, case and all. An empty
// word is in every message.
bool ContainsHighlightWord(const wxString& message, const wxString& setting);

enum class SaidColour { Normal, Own, Highlight };

struct SaidInput
{
    wxString who;
    wxString message;
    wxString me;  // the own nick
    bool private_panel = false;
    wxString highlight_words;  // the setting
    bool attention_on_highlight = false;
};

struct SaidLine
{
    wxString line;  // " <" + sender + "> " + text
    SaidColour colour = SaidColour::Normal;
    bool raises_icon = false;  // the message highlight of the tab
    bool attention = false;    // the main window asks for the user's attention
};

// A line someone said: another user's line raises the tab icon, is coloured when it holds
// a highlight word, and asks for attention in a private panel (or, when highlighted, as
// the attention setting says); the own line does neither. Bridge accounts' lines show
// their real sender, and the own line echoed through a bridge wants nothing.
SaidLine DecideSaid(const SaidInput& in);

// After attention was asked: whether the notification sound plays too.
bool PlaysNotifySound(bool sound_on, bool panel_active, bool app_active);

// The tab icon index after a highlight of the kind: it only rises, within the images of
// the panel's kind; the server's rises only for important lines, a battle panel has none.
int RaisedIconIndex(PanelKind panel, HighlightKind highlight, int current);

#endif
