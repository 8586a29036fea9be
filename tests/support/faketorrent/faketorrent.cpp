/*
 * Stands in for the download system without any networking: sent lines and requests for links or
 * files are appended to global logs, which the FakeTorrent functions hand to a test as copies. One
 * link flag, changed by connect, disconnect, SetLinked and Clear, decides the reported connection
 * state. Code under test comes in through torrent(), while the test reads and sets the same
 * globals. Nothing here locks, so calls from different threads must not overlap.
 */
#include "support/faketorrent/faketorrent.h"

#include "core/globalobjectholder.h"
#include "downloads/torrenttable.h"
#include "downloads/torrentwrapper.h"

namespace {

std::vector<wxString> g_sent;
std::function<void(const wxString&)> g_on_send;
std::vector<wxString> g_link_calls;
std::vector<wxString> g_calls;
int g_updates = 0;
bool g_linked = false;
bool g_gone = false;

// Link requests go into both logs, so ClearLinkCalls can empty the short one while Calls() keeps
// the full order.
void RecordLinkCall(const wxString& call)
{
    g_link_calls.push_back(call);
    g_calls.push_back(call);
}

} // namespace

namespace FakeTorrent {

std::vector<wxString> Sent()
{
    return g_sent;
}

// The send callback, the gone flag and the torrent table survive this, so a test that changed them
// must reset them itself.
void Clear()
{
    g_sent.clear();
    g_link_calls.clear();
    g_calls.clear();
    g_updates = 0;
    g_linked = false;
}

void SetOnSend(std::function<void(const wxString&)> on_send)
{
    g_on_send = std::move(on_send);
}

std::vector<wxString> LinkCalls()
{
    return g_link_calls;
}

void ClearLinkCalls()
{
    g_link_calls.clear();
}

std::vector<wxString> Calls()
{
    return g_calls;
}

int UpdateCount()
{
    return g_updates;
}

void SetLinked(bool linked)
{
    g_linked = linked;
}

void SetGone(bool gone)
{
    g_gone = gone;
}

} // namespace FakeTorrent

struct TorrentWrapper::Impl
{
    TorrentTable table;
};

TorrentWrapper::TorrentWrapper() : m_impl(std::make_unique<Impl>()) {}
TorrentWrapper::~TorrentWrapper() = default;

bool TorrentWrapper::IsConnectedToP2PSystem() const
{
    return true;
}

bool TorrentWrapper::IsConnectedToTorrentSystem() const
{
    return g_linked;
}

bool TorrentWrapper::ConnectToTorrentSystem(int index)
{
    RecordLinkCall(wxString::Format("ConnectToTorrentSystem %d", index));
    // The link is up before the call returns, whatever the index.
    g_linked = true;
    return true;
}

int TorrentWrapper::GetTorrentSystemStatus() const
{
    return g_linked ? TORRENT_SYSTEM_UP : TORRENT_SYSTEM_DOWN;
}

void TorrentWrapper::RotateTrackers()
{
}

void TorrentWrapper::UpdateSettings()
{
    g_calls.push_back("UpdateSettings");
}

TransferInfoMap TorrentWrapper::CollectGuiInfos()
{
    TransferInfoMap infos;
    infos[kTransferTotalsKey].downloadstatus = 2;
    return infos;
}

TorrentTable& TorrentWrapper::GetTorrentTable()
{
    return m_impl->table;
}

void TorrentWrapper::OnConnected(Socket* /*sock*/)
{
}

void TorrentWrapper::OnDisconnected(Socket* /*sock*/)
{
}

void TorrentWrapper::OnDataReceived(Socket* /*sock*/)
{
}

void TorrentWrapper::ReceiveAndExecute(const wxString& /*line*/)
{
}

void TorrentWrapper::DisconnectFromTorrentSystem()
{
    RecordLinkCall("DisconnectFromTorrentSystem");
    g_linked = false;
}

void TorrentWrapper::SendToTorrentSystem(const wxString& line)
{
    // Recorded first, so a callback that reads Sent() already finds this line; the link flag is
    // not consulted.
    g_sent.push_back(line);
    if (g_on_send)
        g_on_send(line);
}

int TorrentWrapper::RequestFileByHash(const wxString& hash)
{
    g_calls.push_back("RequestFileByHash " + hash);
    return 6;
}

int TorrentWrapper::RequestFileByName(const wxString& name)
{
    g_calls.push_back("RequestFileByName " + name);
    return 6;
}

bool TorrentWrapper::RemoveTorrentByHash(const wxString& hash)
{
    g_calls.push_back("RemoveTorrentByHash " + hash);
    return false;
}

void TorrentWrapper::SetIngameStatus(bool ingame)
{
    g_calls.push_back(wxString::Format("SetIngameStatus %d", ingame ? 1 : 0));
}

void TorrentWrapper::OnUpdate()
{
    ++g_updates;
}

TorrentWrapper& torrent()
{
    // Tested before the static, so the accessor throws even once the instance exists; after
    // SetGone(false) the same instance comes back with its table.
    if (g_gone)
        throw GlobalDestroyedError();
    static TorrentWrapper instance;
    return instance;
}
