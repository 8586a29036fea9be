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

int ChatLinesToTrim(int history_length, int view_lines)
{
    constexpr int kTrimLines = 20;
    if (history_length <= 0 || view_lines <= history_length)
        return 0;
    // The line just written and the empty one after it stay.
    return std::min(kTrimLines, std::max(0, view_lines - 2));
}
