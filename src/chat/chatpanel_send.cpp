// What the user sends from a chat panel.
#include "chat/chatpanel.h"

#include <wx/log.h>

#include "chat/wxtextctrlhist.h"

void ChatPanel::OnSend(wxCommandEvent&)
{
    Say(m_input_text->GetValue());
    m_input_text->SetValue(wxEmptyString);
}

void ChatPanel::Say(const wxString& message)
{
    wxLogVerbose("Say ( %s )", message.BeforeFirst(' '));
}
