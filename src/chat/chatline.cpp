/*
 * Pairs a chat line's text with its stamp and styles, and computes how far an overlong view is cut
 * back.
 */
#include "chat/chatline.h"

#include <algorithm>

#include "core/settings.h"

wxString ChatLineStamp(const wxDateTime& when)
{
    return "[" + when.Format("%H:%M:%S") + "]";
}

ChatLine MakeChatLine(const wxString& text, const wxColour& colour, const wxFont& font, const wxDateTime& when)
{
    Settings& s = settings();
    const wxColour background = s.GetChatColourBackground();
    ChatLine line;
    line.text = text;
    line.stamp = ChatLineStamp(when);
    line.stamp_style = wxTextAttr(s.GetChatColourTime(), background, s.GetChatFont());
    line.text_style = wxTextAttr(colour, background, font);
    return line;
}

int ChatLinesToTrim(int history_length, int lines)
{
    constexpr int kTrimLines = 20;
    if (history_length <= 0 || lines <= history_length)
        return 0;
    // The line just written stays.
    return std::min(kTrimLines, lines - 1);
}
