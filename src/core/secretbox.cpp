/*
 * Encrypts text values with AES-256-GCM under a random key kept in a file of its own. A stored
 * value is the prefix followed by base64 of the nonce, the ciphertext and the tag. Both directions
 * first go through LoadKey, which reads the key file once and keeps the key in memory until
 * destruction; only Protect may create a missing file. Each failure returns false and leaves the
 * output text empty.
 */
#include "core/secretbox.h"

#include "core/safefile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <wx/base64.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// Binds every value to this stored form's version.
const unsigned char kAad[] = { 'e', 'n', 'c', '1' };

// The context may be null when allocation fails, so users test it before the first call; freeing
// null does nothing.
struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// Wipes a buffer that held a key or a plain text before it is released.
struct Wipe {
    // A reference, so the guard must be declared after its vector: it is then destroyed first,
    // while the bytes still exist. The vector must not be reallocated meanwhile, or the old memory
    // would escape the wipe.
    std::vector<unsigned char>& buffer;
    ~Wipe()
    {
        if (!buffer.empty())
            OPENSSL_cleanse(buffer.data(), buffer.size());
    }
};

} // namespace

SecretBox::SecretBox(const wxString& key_path)
    : m_key_path(key_path)
{
}

SecretBox::~SecretBox()
{
    if (!m_key.empty())
        OPENSSL_cleanse(m_key.data(), m_key.size());
}

const wxString& SecretBox::Prefix()
{
    static const wxString prefix = "enc1:";
    return prefix;
}

bool SecretBox::IsProtected(const wxString& stored)
{
    // Looks at the prefix alone; whether the rest decodes and authenticates shows only in
    // Unprotect.
    return stored.StartsWith(Prefix());
}

bool SecretBox::ReadKeyFile()
{
    const wxScopedCharBuffer path = m_key_path.fn_str();
    // O_NOFOLLOW makes the open fail when the key path itself is a symbolic link.
    int fd = open(path.data(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::vector<unsigned char> key(kKeySize);
    unsigned char extra;
    // The file must hold exactly 32 bytes: 31 fail in ReadFully, and with 33 the extra read
    // returns 1 instead of 0.
    bool ok = ReadFully(fd, key.data(), key.size()) && read(fd, &extra, 1) == 0;
    close(fd);
    if (!ok) {
        OPENSSL_cleanse(key.data(), key.size());
        wxLogError("password key file %s is damaged; saved passwords cannot be read", m_key_path);
        return false;
    }
    // Set only after the checks, so a non-empty m_key is always a complete key.
    m_key.swap(key);
    return true;
}

bool SecretBox::CreateKeyFile()
{
    // The key is per user, so it lives in the user data folder even when the
    // configuration file lies beside the executable; create that folder level.
    wxFileName name(m_key_path);
    const wxString folder = name.GetPath();
    // Creates one level only. A failure is not checked here but shows up when the temporary file
    // cannot be opened.
    if (!folder.empty() && !wxFileName::DirExists(folder))
        mkdir(folder.fn_str().data(), 0700);

    std::vector<unsigned char> key(kKeySize);
    Wipe wipe{ key };
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        wxLogError("no random numbers for the password key");
        return false;
    }

    // Written under a temporary name and linked into place, so a second process
    // racing us never sees a half-written key and never has its key replaced.
    const wxString temp = m_key_path + wxString::Format(".%ld.tmp", static_cast<long>(getpid()));
    const wxScopedCharBuffer temp_path = temp.fn_str();
    // Removes a leftover of an earlier process with the same id, which would make O_EXCL fail
    // below.
    unlink(temp_path.data());
    int fd = open(temp_path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        wxLogError("cannot create the password key file %s: %s", m_key_path, strerror(errno));
        return false;
    }
    fchmod(fd, 0600);
    bool ok = WriteFully(fd, key.data(), key.size()) && fsync(fd) == 0;
    // close stands first so that it runs even when writing failed.
    ok = close(fd) == 0 && ok;
    // Unlike rename, link refuses an existing target. EEXIST therefore means another process was
    // first, which is no error here.
    if (ok && link(temp_path.data(), m_key_path.fn_str().data()) != 0 && errno != EEXIST) {
        wxLogError("cannot create the password key file %s: %s", m_key_path, strerror(errno));
        ok = false;
    }
    // On success the key stays reachable under its final name, so only the temporary name goes.
    unlink(temp_path.data());
    if (!ok)
        return false;
    // Whoever won the race, the file in place is the key.
    return ReadKeyFile();
}

bool SecretBox::LoadKey(bool create)
{
    if (!m_key.empty())
        return true;
    if (ReadKeyFile())
        return true;
    // An existing file that could not be read is left alone: a new key in its place would make the
    // values stored under the old one unreadable for good.
    if (!create || wxFileName::FileExists(m_key_path))
        return false;
    return CreateKeyFile();
}

bool SecretBox::Protect(const wxString& plain, wxString& stored)
{
    stored.clear();
    if (!LoadKey(true))
        return false;

    const wxScopedCharBuffer utf8 = plain.utf8_str();
    const size_t length = utf8.length();
    // GCM adds no padding, so the ciphertext is as long as the text. A 5-byte text takes 12 + 5 +
    // 16 = 33 bytes, which is 44 base64 characters after the prefix.
    std::vector<unsigned char> out(kNonceSize + length + kTagSize);
    // A fresh nonce for each value, because GCM loses its protection when one repeats under the
    // same key. It also makes equal texts give different stored values.
    if (RAND_bytes(out.data(), kNonceSize) != 1)
        return false;

    CipherCtx c;
    int n = 0;
    // The order matters: cipher first, then the nonce length, then key and nonce. The update
    // without an output buffer only authenticates kAad, so Unprotect has to supply the same bytes.
    bool ok = c.ctx != nullptr
        && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, m_key.data(), out.data()) == 1
        && EVP_EncryptUpdate(c.ctx, nullptr, &n, kAad, sizeof kAad) == 1;
    int written = 0;
    // An empty text skips this step and is stored as nonce and tag alone.
    if (ok && length > 0) {
        ok = EVP_EncryptUpdate(c.ctx, out.data() + kNonceSize, &n,
                               reinterpret_cast<const unsigned char*>(utf8.data()),
                               static_cast<int>(length)) == 1;
        written = n;
    }
    ok = ok && EVP_EncryptFinal_ex(c.ctx, out.data() + kNonceSize + written, &n) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize,
                               out.data() + kNonceSize + length) == 1;
    if (!ok) {
        wxLogError("cannot protect a password value");
        return false;
    }
    stored = Prefix() + wxBase64Encode(out.data(), out.size());
    return true;
}

bool SecretBox::Unprotect(const wxString& stored, wxString& plain)
{
    plain.clear();
    if (!IsProtected(stored))
        return false;
    size_t error_pos = 0;
    const wxMemoryBuffer raw =
        wxBase64Decode(stored.Mid(Prefix().length()), wxBase64DecodeMode_Strict, &error_pos);
    // Strict decoding gives an empty buffer for malformed base64, which fails here too. The check
    // also keeps the subtraction for length from wrapping below zero.
    if (raw.GetDataLen() < kNonceSize + kTagSize)
        return false;
    // Does not create a key, since a new one could not open a value that already exists.
    if (!LoadKey(false))
        return false;

    const unsigned char* data = static_cast<const unsigned char*>(raw.GetData());
    const size_t length = raw.GetDataLen() - kNonceSize - kTagSize;
    // The extra byte keeps the vector non-empty, so data() is usable for an empty text.
    std::vector<unsigned char> out(length + 1);
    Wipe wipe{ out };
    unsigned char tag[kTagSize];
    // Copied because the control call below takes a pointer to non-const data.
    memcpy(tag, data + kNonceSize + length, kTagSize);

    CipherCtx c;
    int n = 0;
    bool ok = c.ctx != nullptr
        && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, m_key.data(), data) == 1
        && EVP_DecryptUpdate(c.ctx, nullptr, &n, kAad, sizeof kAad) == 1;
    int written = 0;
    if (ok && length > 0) {
        ok = EVP_DecryptUpdate(c.ctx, out.data(), &n, data + kNonceSize, static_cast<int>(length)) == 1;
        written = n;
    }
    // The tag has to be set before the final call, which compares it and fails if the key, nonce,
    // kAad or ciphertext differ.
    ok = ok && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1
        && EVP_DecryptFinal_ex(c.ctx, out.data() + written, &n) == 1;
    if (!ok)
        return false;
    // Reached only after the tag matched; until then the decrypted bytes are unverified and stay
    // in out, which is wiped on return.
    plain = wxString::FromUTF8(reinterpret_cast<const char*>(out.data()), length);
    return true;
}
