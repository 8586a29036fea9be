#ifndef VX_NET_SOCKETEVENTS_H
#define VX_NET_SOCKETEVENTS_H

#include <wx/event.h>

class iNetClass;
class wxSocketEvent;

// Turns the toolkit's socket events into calls on the socket's owner.
class SocketEvents : public wxEvtHandler
{
public:
    // Identifier the socket clients use for their events.
    static constexpr int SOCKET_ID = 100;

    explicit SocketEvents(iNetClass& netclass);

    void OnSocketEvent(wxSocketEvent& event);

private:
    iNetClass& m_net_class;

    wxDECLARE_EVENT_TABLE();
};

#endif
