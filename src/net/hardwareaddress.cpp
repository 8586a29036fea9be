/*
 * Walks the system's interface list to the first usable link-layer entry and writes its address
 * bytes as decimal text.
 */
#include "net/hardwareaddress.h"

#include "core/conversion.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

wxString FormatHardwareAddress(const unsigned char* bytes, std::size_t length)
{
    wxString text;
    const std::size_t count = length < 6 ? length : 6;
    for (std::size_t i = 0; i < count; ++i) {
        text += ValueToString<unsigned int>(bytes[i]);
        // Tests for the sixth byte, not the last: bytes 1 and 2 alone give "1:2:".
        if (i != 5)
            text += ":";
    }
    return text;
}

wxString GetFirstAdapterHardwareAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return wxString();
    wxString text;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // getifaddrs may give a null ifa_addr, so that test comes before sa_family is read.
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        // Tunnels and the like list a link entry without an address.
        if (link->sll_halen == 0)
            continue;
        text = FormatHardwareAddress(link->sll_addr, link->sll_halen);
        break;
    }
    // link points into the list, which is therefore freed only after the formatting.
    freeifaddrs(list);
    return text;
}
