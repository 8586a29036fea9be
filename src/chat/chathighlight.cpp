/*
 * Works out how a received chat line looks and how strongly it calls for the user. DecideSaid
 * compares the nicks, searches the highlight words and then unwraps bridged lines, each step free
 * to overrule the one before; the sound and tab icon rules are separate functions without state.
 */
#include "chat/chathighlight.h"

#include "chat/ircbridge.h"

wxArrayString HighlightWords(const wxString& setting)
{
    wxArrayString words;
    if (setting.empty())
        return words;
    words = wxSplit(setting, ';', '\0');
    // Drops one trailing piece only: "a;;b;" gives "a", "" and "b".
    if (words.Last().empty())
        words.RemoveAt(words.size() - 1);
    return words;
}

bool ContainsHighlightWord(const wxString& message, const wxString& setting)
{
    for (const wxString& word : HighlightWords(setting))
        if (message.Contains(word))
            return true;
    return false;
}

SaidLine DecideSaid(const SaidInput& in)
{
    SaidLine out;
    if (in.who.Upper() == in.me.Upper()) {
        out.colour = SaidColour::Own;
    } else {
        out.raises_icon = true;
        out.attention = in.private_panel;
        if (ContainsHighlightWord(in.message, in.highlight_words)) {
            // Replaces the private panel's value, so with the setting off a highlighted private
            // line asks for no attention.
            out.attention = in.attention_on_highlight;
            out.colour = SaidColour::Highlight;
        }
    }
    if (const auto relayed = UnwrapBridgedLine(in.who, in.message, in.me)) {
        if (relayed->own_echo) {
            // Takes back what the nick comparison granted, since the bridge's nick differs from
            // the own one; raises_icon stays set.
            out.attention = false;
            out.colour = SaidColour::Normal;
        }
        out.line = " <" + relayed->sender + "> " + relayed->text;
    } else {
        out.line = " <" + in.who + "> " + in.message;
    }
    return out;
}

bool PlaysNotifySound(bool sound_on, bool panel_active, bool app_active)
{
    return sound_on && (!panel_active || !app_active);
}

int RaisedIconIndex(PanelKind panel, HighlightKind highlight, int current)
{
    struct Rise {
        int up_to;  // the highest index the highlight raises; -1: it raises none
        int to;
    };
    // Rows by highlight kind, columns by panel kind (channel, server, private).
    static const Rise kRises[3][3] = {
        {{5, 6}, {-1, 0}, {6, 7}},  // message
        {{3, 4}, {-1, 0}, {4, 5}},  // join/leave
        {{7, 8}, {9, 10}, {8, 9}},  // important
    };
    if (panel < PanelKindChannel || panel > PanelKindPrivate || highlight < HighlightMessage
        || highlight > HighlightImportant)
        return current;
    const Rise& rise = kRises[highlight][panel];
    // An important line in a channel lifts 5 to 8, while 8 is above 7 and stays.
    return current <= rise.up_to ? rise.to : current;
}
