#include "net/socketevents.h"

#include "core/checks.h"
#include "net/inetclass.h"
#include "net/socket.h"

#include <wx/log.h>
#include <wx/socket.h>

#include <stdexcept>

wxBEGIN_EVENT_TABLE(SocketEvents, wxEvtHandler)
    EVT_SOCKET(SocketEvents::SOCKET_ID, SocketEvents::OnSocketEvent)
wxEND_EVENT_TABLE()

SocketEvents::SocketEvents(iNetClass& netclass) : m_net_class(netclass)
{
}

void SocketEvents::OnSocketEvent(wxSocketEvent& event)
{
    try {
        Socket* sock = static_cast<Socket*>(event.GetClientData());
        ASSERT_LOGIC(sock != nullptr, "sock = 0");
        switch (event.GetSocketEvent()) {
        case wxSOCKET_INPUT:
            // The owner hears of the connection before its first input, whichever event
            // the loop delivers first.
            if (sock->TakeConnectionOnInput())
                m_net_class.OnConnected(sock);
            m_net_class.OnDataReceived(sock);
            break;
        case wxSOCKET_LOST:
            sock->OnLost();
            m_net_class.OnDisconnected(sock);
            break;
        case wxSOCKET_CONNECTION:
            if (sock->TakeConnectionOnConnect())
                m_net_class.OnConnected(sock);
            break;
        default:
            ASSERT_LOGIC(false, "Unknown socket event.");
        }
    } catch (const std::logic_error&) {
        // Already logged by the check; the event is ignored.
    } catch (const std::exception& e) {
        // An exception must not unwind through the toolkit's event loop.
        wxLogError("socket event handler failed: %s", e.what());
    }
}
