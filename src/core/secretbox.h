#ifndef VX_CORE_SECRETBOX_H
#define VX_CORE_SECRETBOX_H

// Protection of password values at rest: AES-256-GCM with a random per-user key
// kept in a file that only its owner may read (mode 0600). Stored form:
// "enc1:" followed by the base64 of nonce, ciphertext and tag.

#include <vector>

#include <wx/string.h>

class SecretBox {
public:
    // key_path: the key file; created on the first Protect when missing.
    explicit SecretBox(const wxString& key_path);
    ~SecretBox();

    SecretBox(const SecretBox&) = delete;
    SecretBox& operator=(const SecretBox&) = delete;

    static const wxString& Prefix();
    static bool IsProtected(const wxString& stored);

    // False when no key can be had or encryption fails; stored is then empty.
    bool Protect(const wxString& plain, wxString& stored);
    // False when the text is not in the protected form, the key is missing or the
    // value does not authenticate; plain is then empty.
    bool Unprotect(const wxString& stored, wxString& plain);

    const wxString& GetKeyPath() const { return m_key_path; }

private:
    bool LoadKey(bool create);
    bool ReadKeyFile();
    bool CreateKeyFile();

    wxString m_key_path;
    std::vector<unsigned char> m_key;
};

#endif
