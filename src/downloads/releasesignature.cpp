/*
 * Checks an Ed25519 signature over a block of data with OpenSSL. VerifyReleaseSignature first
 * decodes the hexadecimal public key, then goes through the checks in turn; the first that fails
 * sets the reason and returns false. On success the reason is left as the caller passed it.
 */
#include "downloads/releasesignature.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

// Gives 0 to 15, or -1 for any other character, which the caller must test before it combines two
// digits.
int HexDigit(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A') + 10;
    return -1;
}

} // namespace

// Two digits make one byte, the high one first: "a7" gives 10 * 16 + 7 = 167. If a bad digit turns
// up midway, key keeps the bytes decoded so far, so it may be used only after a true result.
bool DecodeReleaseKey(const wxString& hex, std::string& key)
{
    key.clear();
    if (hex.length() != 2 * kKeyBytes)
        return false;
    for (size_t i = 0; i < hex.length(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        key += static_cast<char>(high * 16 + low);
    }
    return true;
}

bool VerifyReleaseSignature(const std::string& data, const std::string& signature, const wxString& public_key_hex,
                            wxString& why)
{
    std::string raw;
    if (!DecodeReleaseKey(public_key_hex, raw)) {
        why = "the release key is not 64 hex digits";
        return false;
    }
    if (signature.size() != kSignatureBytes) {
        why = "the signature is not 64 bytes long";
        return false;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(raw.data()),
                                    raw.size()),
        &EVP_PKEY_free);
    if (!key) {
        why = "the release key is no Ed25519 key";
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing; OpenSSL refuses a digest given for
    // such a key. For the same reason the data is verified in a single call, not piece by piece.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        why = "the signature check could not be set up";
        return false;
    }
    const int verified = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                          signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                          data.size());
    // Only 1 means a match. A mismatch gives 0 and other errors may give a negative number, so
    // testing for non-zero would accept an error.
    if (verified != 1) {
        why = "the signature does not match the archive";
        return false;
    }
    return true;
}
