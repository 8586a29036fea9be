#ifndef VX_TESTS_SUPPORT_RELEASEKEY_RELEASEKEY_H
#define VX_TESTS_SUPPORT_RELEASEKEY_RELEASEKEY_H

// An Ed25519 key pair made at run time (the private half never leaves the process unless
// the caller writes it), detached signatures with it, and ZIP archives built in memory.

#include <wx/string.h>

#include <string>
#include <vector>

struct ReleaseKeyPair
{
    std::string private_raw;  // 32 bytes
    wxString public_hex;      // 64 hex digits, as "/Update/PublicKey" holds it
};

ReleaseKeyPair MakeReleaseKeyPair();
// The 32 private key bytes of an Ed25519 key in a PEM file; empty when unreadable.
std::string ReadReleasePrivateKey(const std::string& pem_path);
// Empty when the key is unusable.
std::string SignRelease(const std::string& data, const std::string& private_raw);

struct ZipMember
{
    std::string name;  // as stored; a name ending in "/" is a folder entry
    std::string data;
};
std::string BuildZip(const std::vector<ZipMember>& members);

std::string ReadFileBytes(const wxString& path);
bool WriteFileBytes(const wxString& path, const std::string& data);

#endif
