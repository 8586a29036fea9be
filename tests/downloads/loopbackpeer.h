#ifndef VX_TESTS_DOWNLOADS_LOOPBACKPEER_H
#define VX_TESTS_DOWNLOADS_LOOPBACKPEER_H

// A second torrent session beside the download system's, on loopback with the download
// system's own settings, holding one torrent: seeding it from the folder that has its file
// (in seed mode, nothing checked), or downloading it into the folder. It reaches the
// download system by connecting to its listen port, so no BitTorrent tracker is needed.

#include "downloads/torrentsession.h"

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>

#include <memory>
#include <string>

class LoopbackPeer
{
public:
    enum class Role { kSeed, kLeech };

    LoopbackPeer(const std::string& torrent, const std::string& folder, Role role)
    {
        SessionSettingsInput input;
        input.loopback_only = true;
        input.port = 0;
        m_session = std::make_unique<libtorrent::session>(libtorrent::session_params(ComposeSessionSettings(input)));
        libtorrent::add_torrent_params params;
        params.ti = std::make_shared<libtorrent::torrent_info>(torrent, libtorrent::from_span);
        params.save_path = folder;
        if (role == Role::kSeed)
            params.flags |= libtorrent::torrent_flags::seed_mode;
        params.flags &= ~(libtorrent::torrent_flags::auto_managed | libtorrent::torrent_flags::paused);
        handle = m_session->add_torrent(params);
    }
    ~LoopbackPeer()
    {
        libtorrent::session_proxy proxy = m_session->abort();
        m_session.reset();
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    void ConnectTo(int port)
    {
        handle.connect_peer(libtorrent::tcp::endpoint(libtorrent::make_address_v4("127.0.0.1"),
                                                      static_cast<unsigned short>(port)));
    }

    libtorrent::torrent_handle handle;

private:
    std::unique_ptr<libtorrent::session> m_session;
};

#endif
