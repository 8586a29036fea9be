#include "chat/chatline.h"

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
