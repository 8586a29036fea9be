#ifndef VX_CHAT_CHATLINE_H
#define VX_CHAT_CHATLINE_H

// One line ready for a chat view: its text, its time stamp and the styles of both.

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/textctrl.h>

struct ChatLine
{
    wxString text;           // as the output operation built it, without the stamp
    wxString stamp;          // "[%H:%M:%S]", local time
    wxTextAttr stamp_style;  // time colour, chat background, chat font
    wxTextAttr text_style;   // the line's colour and font, chat background
};

// The stamp of a line shown at the given local time.
wxString ChatLineStamp(const wxDateTime& when);

// How many lines to remove from the start of a chat view that holds `lines` lines, each
// ended by a line end, once a line is appended: 20 at once when it holds more than the
// history length (0 or less keeps all), but never the line just written.
int ChatLinesToTrim(int history_length, int lines);

// A line in the given colour and font, styled by the chat settings as they are now.
ChatLine MakeChatLine(const wxString& text, const wxColour& colour, const wxFont& font,
                      const wxDateTime& when = wxDateTime::Now());

#endif
