/*
 * Makes Ed25519 keys and signatures with OpenSSL and builds ZIP archives with wxWidgets, handing
 * keys, signatures and archives around as plain byte strings. The raw private key from
 * MakeReleaseKeyPair or ReadReleasePrivateKey goes into SignRelease, which rebuilds an OpenSSL key
 * from it on each call. BuildZip writes a temporary file and gets its bytes back through
 * ReadFileBytes. OpenSSL and file-opening failures show up as empty strings or false, so a caller
 * has to check the result.
 */
#include "support/releasekey/releasekey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdio>
#include <memory>

ReleaseKeyPair MakeReleaseKeyPair()
{
    ReleaseKeyPair pair;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            &EVP_PKEY_free);
    if (!key)
        return pair;
    unsigned char raw[32];
    size_t length = sizeof(raw);
    if (EVP_PKEY_get_raw_private_key(key.get(), raw, &length) == 1)
        pair.private_raw.assign(reinterpret_cast<char*>(raw), length);
    // The call above overwrote length with the size it wrote; the next one needs the buffer's
    // capacity again.
    length = sizeof(raw);
    // Two digits per byte, zero-padded: 10 becomes "0a", and 32 bytes become 64 digits.
    if (EVP_PKEY_get_raw_public_key(key.get(), raw, &length) == 1)
        for (size_t i = 0; i < length; ++i)
            pair.public_hex += wxString::Format("%02x", raw[i]);
    return pair;
}

std::string ReadReleasePrivateKey(const std::string& pem_path)
{
    FILE* file = std::fopen(pem_path.c_str(), "rb");
    if (file == nullptr)
        return std::string();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr),
                                                            &EVP_PKEY_free);
    std::fclose(file);
    unsigned char raw[32];
    size_t length = sizeof(raw);
    // A key type without a raw private form, such as RSA, ends here too.
    if (!key || EVP_PKEY_get_raw_private_key(key.get(), raw, &length) != 1)
        return std::string();
    return std::string(reinterpret_cast<char*>(raw), length);
}

std::string SignRelease(const std::string& data, const std::string& private_raw)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char*>(private_raw.data()), private_raw.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest stays null because Ed25519 does its own hashing; for the same reason the data is
    // signed in one call, not in updates.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return std::string();
    unsigned char signature[64];
    size_t length = sizeof(signature);
    if (EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1)
        return std::string();
    return std::string(reinterpret_cast<char*>(signature), length);
}

std::string BuildZip(const std::vector<ZipMember>& members)
{
    // Through a file: a memory stream grows in small steps, which takes minutes for a
    // program of a hundred megabytes.
    const wxString path = wxFileName::CreateTempFileName("vx-zip");
    {
        // Declared before the ZIP stream that writes into it, so it is destroyed after it; the
        // block ends both before the file is read back.
        wxFFileOutputStream file(path, "wb");
        wxZipOutputStream zip(file);
        for (const ZipMember& member : members) {
            const wxString name = wxString::FromUTF8(member.name);
            if (!member.name.empty() && member.name.back() == '/') {
                zip.PutNextDirEntry(name);
                continue;
            }
            // Stored as given: the entry's raw name, "\" and ".." parts included.
            auto* entry = new wxZipEntry();
            entry->SetName(name, wxPATH_UNIX);
            // The stream takes ownership of the entry, so it is not deleted here.
            zip.PutNextEntry(entry);
            zip.Write(member.data.data(), member.data.size());
        }
        zip.Close();
    }
    const std::string bytes = ReadFileBytes(path);
    wxRemoveFile(path);
    return bytes;
}

std::string ReadFileBytes(const wxString& path)
{
    std::string data;
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return data;
    char buffer[65536];
    size_t got = 0;
    while ((got = file.Read(buffer, sizeof(buffer))) > 0)
        data.append(buffer, got);
    return data;
}

bool WriteFileBytes(const wxString& path, const std::string& data)
{
    wxFFile file(path, "wb");
    // Close is part of the result because buffered bytes may only reach the disk, and fail, at
    // that point.
    return file.IsOpened() && file.Write(data.data(), data.size()) == data.size() && file.Close();
}
