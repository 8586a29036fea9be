// The protocol client's receive path from the server's bytes on: the socket's decoding, the
// framing, the dispatcher, the server events and the lobby model, with a user interface that
// does nothing. The first two bytes choose the size of the reads (0: all in one), so lines
// and UTF-8 characters come split across reads. After the input every battle's members and
// every channel's users are read, and the client is destroyed: a record left pointing at a
// user already gone shows under the sanitizer.
#include "fuzzhome.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/naxserver.h"
#include "support/memorysocket/memorysocket.h"

#include <wx/app.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

volatile std::size_t g_sink;

void ReadMembers(NaxServer& server)
{
    UserList& users = server.GetUserList();
    for (int i = 0; i < users.GetNumUsers(); ++i) {
        User& user = users.GetUser(i);
        g_sink += user.GetNick().length();
        if (Battle* battle = user.GetBattle())
            g_sink += static_cast<std::size_t>(battle->GetBattleId());
    }
    for (int c = 0; c < server.GetNumChannels(); ++c) {
        Channel& channel = server.GetChannel(c);
        for (int i = 0; i < channel.GetNumUsers(); ++i)
            g_sink += channel.GetUser(i).GetNick().length();
    }
}

void ReadBattles(NaxServer& server)
{
    UserList& users = server.GetUserList();
    for (int i = 0; i < users.GetNumUsers(); ++i) {
        Battle* battle = users.GetUser(i).GetBattle();
        if (battle == nullptr)
            continue;
        for (int m = 0; m < battle->GetNumUsers(); ++m) {
            const User& member = battle->GetUser(m);
            g_sink += member.GetNick().length() + static_cast<std::size_t>(member.GetBattleStatus().team);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    UseOwnHomeOnce();
    const std::size_t read_size = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % 257;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    {
        NaxServer server;
        MemorySocket sock(server);
        server.SetSocket(&sock);
        sock.Feed(bytes, read_size);
        sock.DeliverAll();
        // What a handler left for after its line (a redirect's new connection) runs, as the
        // program's event loop would run it.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        ReadMembers(server);
        ReadBattles(server);
        server.SetSocket(nullptr);
    }
    return 0;
}
