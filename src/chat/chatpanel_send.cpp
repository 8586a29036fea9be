// What the user sends from a chat panel: the lines of the input, the panel's own
// commands, and the room's, the server's or the raw protocol line they become.
#include "chat/chatpanel.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <stdexcept>

#include "chat/chatcommands.h"
#include "chat/wxtextctrlhist.h"
#include "core/platform.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"

// The input is cleared whether or not Say succeeded, so a failed text has to be typed again. The
// catch keeps the exception from leaving the event handler.
void ChatPanel::OnSend(wxCommandEvent&)
{
    const wxString text = m_input_text->GetValue();
    try {
        Say(text);
    } catch (const std::exception& e) {
        wxLogError("Sending failed: %s", e.what());
    }
    m_input_text->SetValue(wxEmptyString);
}

// Takes each line through three stages: the program's commands, the panel's own "/ver" and
// "/clear", then the route chosen by RouteSayLine. A command ends the whole input: after
// "/clear\nhello" the second line is not sent.
void ChatPanel::Say(const wxString& message)
{
    const std::vector<wxString> lines = SplitSayLines(message);
    wxString traced;
    for (const wxString& line : lines)
        traced += (traced.empty() ? "" : "\n") + SayLogText(m_kind, line);
    wxLogVerbose("Say ( %s )", traced);

    // Exactly kFloodLineLimit lines still go out without a question. The question comes before the
    // loop, so a "no" means that nothing has been sent.
    if (lines.size() > kFloodLineLimit) {
        const int answer = ShowCustomMessageBox(
            BOX_KIND_LOBBY, wxString::Format(_("Are you sure you want to paste %d lines?"), int(lines.size())),
            _("Flood warning"), wxYES_NO);
        if (answer == wxNO)
            return;
    }

    for (const wxString& line : lines) {
        wxLogMessage("line: %s", SayLogText(m_kind, line));

        // Asked before the panel's own commands, so a command handled there hides one of the same
        // name below.
        if (line.StartsWith("/") && m_ui.ExecuteSayCommand(line))
            return;
        if (line == "/ver") {
            OutputLine(_(" You have Vossmere v") + GetProgramVersion(), settings().GetChatColourNormal(),
                       settings().GetChatFont());
            return;
        }
        if (line == "/clear") {
            // The menu handler wants an event, so it gets an empty one.
            wxCommandEvent none;
            OnMenuClear(none);
            return;
        }

        // The cases below use m_channel, m_battle, m_user and m_server unchecked. They rely on the
        // route to turn away a panel that is not bound.
        const SayRoute route = RouteSayLine(m_kind, IsOk(), line);
        switch (route) {
        case SayRoute::UnboundSilent:
            return;
        case SayRoute::UnboundError:
            OutputLine(UnboundPanelError(m_kind), settings().GetChatColourError(), settings().GetChatFont());
            return;
        case SayRoute::RoomSay:
            if (m_kind == PanelKindChannel)
                m_channel->Say(line);
            else if (m_kind == PanelKindBattle)
                m_battle->Say(line);
            else
                m_user->Say(line);
            break;
        // The room tries the command first, then its server, and only when both decline is the
        // error shown.
        case SayRoute::RoomCommand: {
            bool done = false;
            // A pointer, because a user's GetServer may give null, while a channel and a battle
            // return a reference.
            Server* server = nullptr;
            if (m_kind == PanelKindChannel) {
                done = m_channel->ExecuteSayCommand(line);
                server = &m_channel->GetServer();
            } else if (m_kind == PanelKindBattle) {
                done = m_battle->ExecuteSayCommand(line);
                server = &m_battle->GetServer();
            } else {
                done = m_user->ExecuteSayCommand(line);
                server = m_user->GetServer();
            }
            if (!done && server != nullptr)
                done = server->ExecuteSlashCommand(line);
            if (!done)
                OutputLine(NoSuchCommandError(line), settings().GetChatColourError(), settings().GetChatFont());
            // A command that left the channel ("/part") let go of it as "Leave" does: the
            // panel must not keep a channel that no longer knows it.
            if (m_kind == PanelKindChannel && m_channel != nullptr && m_channel->uidata.panel != this)
                SetChannel(nullptr);
            return;
        }
        case SayRoute::ServerCommand:
            if (!m_server->ExecuteSlashCommand(line))
                OutputLine(NoSuchCommandError(line), settings().GetChatColourError(), settings().GetChatFont());
            return;
        case SayRoute::RawLine: {
            wxString name;
            // A raw line that leaves a channel must also update the local channel, which is looked
            // up by the name filled in here.
            if (RawLeaveChannel(line, name)) {
                // No joined channel of that name: nothing is left, the line still goes out.
                for (int i = 0; i < m_server->GetNumChannels(); ++i) {
                    Channel& channel = m_server->GetChannel(i);
                    if (channel.GetName() != name)
                        continue;
                    // Read before the link is cleared below, since the page to unbind may be
                    // another one than this panel.
                    ChatPanel* panel = channel.uidata.panel;
                    channel.Leave();
                    channel.uidata.panel = nullptr;
                    // Its page lets go of it too, as after "Leave".
                    if (panel != nullptr)
                        panel->SetChannel(nullptr);
                    break;
                }
            }
            m_server->SendRaw(line);
            OutputLine(RawLineEcho(line), settings().GetChatColourNormal(), settings().GetChatFont());
            break;
        }
        }
        // Only RoomSay and RawLine get this far; the other routes have returned.
        if (!SayContinues(route))
            return;
    }
}
