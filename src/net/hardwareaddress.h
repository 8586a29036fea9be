#ifndef VX_NET_HARDWAREADDRESS_H
#define VX_NET_HARDWAREADDRESS_H

#include <wx/string.h>

#include <cstddef>

// The login's text form of a hardware address: each of the first min(length, 6) bytes
// as an unsigned decimal number, each followed by ":" except the sixth
// (00 1A 2B 3C 4D 5E gives "0:26:43:60:77:94").
wxString FormatHardwareAddress(const unsigned char* bytes, std::size_t length);

// The hardware address of the first network adapter that is not a loopback one and has
// one, in the form above; empty when there is none.
wxString GetFirstAdapterHardwareAddress();

#endif
