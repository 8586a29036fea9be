#ifndef VX_DOWNLOADS_RELEASESIGNATURE_H
#define VX_DOWNLOADS_RELEASESIGNATURE_H

// The authenticity check of a downloaded release: a detached Ed25519 signature of the
// whole archive, checked against the release key (32 bytes written as 64 hex digits).

#include <wx/string.h>

#include <string>

// True only for a usable key and a signature of exactly these bytes; otherwise `why`
// says what was wrong.
bool VerifyReleaseSignature(const std::string& data, const std::string& signature, const wxString& public_key_hex,
                            wxString& why);

// The 32 key bytes of 64 hex digits (either letter case); false for anything else.
bool DecodeReleaseKey(const wxString& hex, std::string& key);

#endif
