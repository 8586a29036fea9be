/*
 * Loads the settings into one in-memory tree, hands them out by type and writes the tree back as a
 * whole. Open, run by both constructors, picks the file, builds the tree and sets up the
 * SecretBox. After that, numbers and booleans pass through ReadLong, texts and colours through
 * ReadString, and passwords through the SecretBox on their way to a text entry. The tree's current
 * path is shared state, so a method that moves it puts it back before returning. Paths are used as
 * given: callers escape outside names before building one.
 */
#include "core/settings.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/wfstream.h>

#include "core/conversion.h"
#include "core/globalobjectholder.h"
#include "core/platform.h"
#include "core/safefile.h"
#include "core/secretbox.h"
#include "core/vx_winconf.h"

namespace {

const wxString kConfigFileName = "vossmere.conf";
const wxString kSecretKeyFileName = "vossmere.key";

constexpr long kCacheVersion = 9;
constexpr long kSettingsVersion = 12;

} // namespace

wxString EscapeKeyName(const wxString& name)
{
    if (name == ".")
        return "%2E";
    // Only a whole name of "." or ".." moves within the tree; "a.b" is harmless and stays as it
    // is.
    if (name == "..")
        return "%2E%2E";
    wxString key = name;
    // "%" must go first, or the "%" of a fresh "%2F" would be escaped again. "a/b%" becomes
    // "a/b%25", then "a%2Fb%25".
    key.Replace("%", "%25");
    key.Replace("/", "%2F");
    return key;
}

wxString EscapeEntryName(const wxString& name)
{
    wxString key = EscapeKeyName(name);
    // Done after the general escaping, so the "%" of "%21" is not turned into "%25". Only the
    // first character matters: "!a!b" gives "%21a!b".
    if (key.StartsWith("!"))
        key = "%21" + key.Mid(1);
    return key;
}

wxString UnescapeKeyName(const wxString& key)
{
    // One pass from the left, so "%252F" gives "%2F" back. A "%" that starts no code
    // stays: older files hold names with a plain "%".
    static const struct {
        const char* code;
        wxChar plain;
    } kCodes[] = {{"%25", '%'}, {"%2F", '/'}, {"%2E", '.'}, {"%21", '!'}};
    wxString name;
    name.reserve(key.length());
    for (size_t i = 0; i < key.length();) {
        bool decoded = false;
        if (key[i] == '%') {
            // Near the end of the key Mid returns fewer than three characters, which match no
            // code, so a trailing "%" is copied as text. Upper lets "%2f" decode like "%2F".
            const wxString code = key.Mid(i, 3).Upper();
            for (const auto& entry : kCodes) {
                if (code == entry.code) {
                    name += entry.plain;
                    i += 3;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            name += key[i++];
    }
    return name;
}

Settings& settings()
{
    static GlobalObjectHolder<Settings> holder;
    return holder.GetInstance();
}

Settings::Settings()
{
    Open(wxStandardPaths::Get().GetUserDataDir(), GetExecutableFolder());
}

Settings::Settings(const wxString& user_data_dir, const wxString& executable_dir)
{
    Open(user_data_dir, executable_dir);
}

// Frees the tree that Open allocated. SaveSettings is not called here, so callers save before the
// object goes.
Settings::~Settings()
{
    delete m_config;
}

// Runs once per object, from a constructor: a second call would leak the tree that m_config owns.
void Settings::Open(const wxString& user_data_dir, const wxString& executable_dir)
{
    m_user_data_dir = user_data_dir;
    m_executable_dir = executable_dir;
    const wxString user_path = user_data_dir + wxFileName::GetPathSeparator() + kConfigFileName;
    const wxString portable_path = executable_dir + wxFileName::GetPathSeparator() + kConfigFileName;

    // The user's own file wins whenever it exists. The file beside the executable is taken only if
    // it can also be written, since SaveSettings must replace it later.
    const bool portable = !wxFileName::Exists(user_path) && wxFileName::FileExists(portable_path)
        && wxFileName::IsFileWritable(portable_path);
    SetPortableMode(portable);
    m_chosen_path = portable ? portable_path : user_path;

    if (!wxFileName::Exists(m_chosen_path)) {
        // The user's alone: it holds the configuration and the passwords' key.
        if (!portable && !wxFileName::DirExists(user_data_dir))
            mkdir(user_data_dir.fn_str().data(), 0700);
        // Neither step is tested: a failure leaves an empty tree, and the toolkit logs it.
        // Owner-only, as every save keeps it: the file holds password hashes and channel keys.
        wxFile file;
        // Overwriting is off, so a file that appeared since the check above is not truncated.
        file.Create(m_chosen_path, false, wxS_IRUSR | wxS_IWUSR);
        file.Close();
    }

    {
        // Both streams live only within this block, so the tree has to read all it needs while it
        // is constructed.
        wxFileInputStream in(m_chosen_path);
        if (in.IsOk()) {
            m_config = new VX_WinConf(in);
        } else {
            // An unreadable file still yields a tree, so m_config is not null afterwards; Config()
            // and the getters use it without a test.
            wxMemoryInputStream empty(nullptr, 0);
            m_config = new VX_WinConf(empty);
        }
    }
    m_config->SetRecordDefaults(true);

    // The key stays in the user data folder in portable mode too. A portable file used under
    // another account does not find the key it was written with, and its protected passwords read
    // as empty.
    m_secrets = std::make_unique<SecretBox>(
        m_user_data_dir + wxFileName::GetPathSeparator() + kSecretKeyFileName);
}

bool Settings::IsPortableMode() const
{
    return m_portable_mode;
}

// Changes the flag only; the file chosen by Open remains the one that is saved.
void Settings::SetPortableMode(bool mode)
{
    m_portable_mode = mode;
}

void Settings::SaveSettings()
{
    // The three stamps go into the tree before it is written out, so they are part of this save.
    // They replace the old values: whoever needs IsFirstRun or the stored versions must ask before
    // the first save.
    WriteBool("/General/firstrun", false);
    SetCacheVersion();
    SetSettingsVersion();
    m_config->Flush();

    // The tree is written to memory first, so a failure there returns before the file on disk is
    // touched.
    wxMemoryOutputStream buffer;
    if (!m_config->Save(buffer, wxConvAuto())) {
        wxLogError("cannot save the settings to %s: the configuration could not be written out", m_chosen_path);
        return;
    }
    std::vector<char> bytes(static_cast<size_t>(buffer.GetLength()));
    if (!bytes.empty())
        buffer.CopyTo(bytes.data(), bytes.size());
    wxString error;
    // Failure is only logged; the caller gets no result to test.
    if (!ReplaceFile(m_chosen_path, bytes.data(), bytes.size(), error, 0600))
        wxLogError("cannot save the settings to %s: %s; the previous file is kept", m_chosen_path, error);
}

// Walks source depth first and deletes each group once its entries are copied, so GetFirstGroup
// then finds the next sibling. With /A/B and /C it goes down to /A/B, back to /A, deletes B,
// copies A's own entries, returns to the root, deletes A and goes on to C.
void Settings::SetDefaultsFromConfig(wxFileConfig& source)
{
    wxString name;
    long index;
    source.SetPath("/");
    bool loop = source.GetFirstGroup(name, index);
    while (loop) {
        // Deepest groups first: go down while the current group has a subgroup.
        if (source.GetFirstGroup(name, index)) {
            source.SetPath(name);
            continue;
        }
        const wxString path = source.GetPath();
        for (bool more = source.GetFirstEntry(name, index); more; more = source.GetNextEntry(name, index)) {
            const wxString key = path + "/" + name;
            // A group of the same name counts as well, so an entry does not clash with a group
            // already in the store.
            if (KeyExists(key))
                continue;
            wxString value;
            source.Read(name, &value, wxString());
            WriteString(key, value);
        }
        // The root's path is the empty text; its entries come last and end the walk.
        if (path.empty()) {
            loop = false;
        } else {
            const wxString finished = path.AfterLast('/');
            const wxString parent = path.BeforeLast('/');
            // Step out first: DeleteGroup takes the finished group's name relative to the parent.
            source.SetPath(parent.empty() ? wxString("/") : parent);
            source.DeleteGroup(finished);
        }
    }
    m_config->Flush();
}

unsigned int Settings::GetGroupCount(const wxString& path)
{
    const wxString old = m_config->GetPath();
    m_config->SetPath(path);
    const unsigned int count = static_cast<unsigned int>(m_config->GetNumberOfGroups(false));
    m_config->SetPath(old);
    return count;
}

wxArrayString Settings::GetEntryList(const wxString& path)
{
    const wxString old = m_config->GetPath();
    m_config->SetPath(path);
    wxArrayString list;
    wxString name;
    long index;
    for (bool more = m_config->GetFirstEntry(name, index); more; more = m_config->GetNextEntry(name, index))
        list.Add(name);
    m_config->SetPath(old);
    return list;
}

wxArrayString Settings::GetGroupList(const wxString& path)
{
    // Moving to a path makes its missing groups: listing what is not there must not create
    // it (a first start adds the default groups only while "/Groups" is absent).
    wxString group = path;
    // "/Groups/" becomes "/Groups" for the lookup below; the length test keeps a lone "/".
    while (group.length() > 1 && group.EndsWith("/"))
        group.RemoveLast();
    if (group != "/" && !group.empty() && !m_config->HasGroup(group))
        return wxArrayString();
    const wxString old = m_config->GetPath();
    m_config->SetPath(path);
    wxArrayString list;
    wxString name;
    long index;
    for (bool more = m_config->GetFirstGroup(name, index); more; more = m_config->GetNextGroup(name, index))
        list.Add(name);
    m_config->SetPath(old);
    return list;
}

// For display and comparison. A returned name such as "a/b" must be escaped again before it goes
// into a path; GetGroupList gives the keys as stored.
wxArrayString Settings::GetNamedGroupList(const wxString& path)
{
    wxArrayString names = GetGroupList(path);
    for (wxString& name : names)
        name = UnescapeKeyName(name);
    return names;
}

// ---------------------------------------------------------------------------
// Typed access
// ---------------------------------------------------------------------------

wxString Settings::ReadString(const wxString& key, const wxString& def)
{
    wxString value;
    m_config->Read(key, &value, def);
    return value;
}

// "42" reads as 42, while "abc" and "3000000000" both read as def.
long Settings::ReadLong(const wxString& key, long def)
{
    long value = def;
    if (!m_config->Read(key, &value, def))
        return value;  // absent or not a number: the default, recorded
    // Numbers are 32-bit: a text beyond that range is no number (and would not fit
    // the int the getters return), so it reads as the default like any other text.
    if (value < INT32_MIN || value > INT32_MAX) {
        // The toolkit accepted the number and recorded nothing, so the default is written here,
        // replacing the text that is out of range.
        if (m_config->IsRecordingDefaults())
            WriteLong(key, def);
        return def;
    }
    return value;
}

// "2" counts as true; a word such as "yes" is no number and gives def.
bool Settings::ReadBool(const wxString& key, bool def)
{
    // Read as a number: the toolkit's boolean read warns on any other text.
    return ReadLong(key, def ? 1 : 0) != 0;
}

wxString Settings::ReadStringNoDefault(const wxString& key, const wxString& def)
{
    wxString value = def;
    if (m_config->HasEntry(key))
        m_config->Read(key, &value);
    return value;
}

// Tells an empty entry (true, value empty) from an absent one (false, value untouched).
bool Settings::ReadIfExists(const wxString& key, wxString& value)
{
    if (!m_config->HasEntry(key))
        return false;
    return m_config->Read(key, &value);
}

void Settings::WriteString(const wxString& key, const wxString& value)
{
    m_config->Write(key, value);
}

void Settings::WriteLong(const wxString& key, long value)
{
    m_config->Write(key, value);
}

void Settings::WriteBool(const wxString& key, bool value)
{
    m_config->Write(key, value);
}

// The default applies only to an absent entry. An empty one, as written for an unset colour, gives
// a colour whose IsOk() is false.
wxColour Settings::ReadColour(const wxString& key, const wxString& def_html)
{
    return wxColour(ReadString(key, def_html));
}

// Both forms carry red, green and blue only; the toolkit would add an alpha to the CSS
// form ("rgba(...)") and assert on it in the HTML form. An unset colour gives "".
wxString Settings::ColourToHtml(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxString();
    // Red 100, green 100, blue 140 gives "#64648C".
    return wxString::Format("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

void Settings::WriteColourHtml(const wxString& key, const wxColour& colour)
{
    WriteString(key, ColourToHtml(colour));
}

void Settings::WriteColourCss(const wxString& key, const wxColour& colour)
{
    if (!colour.IsOk()) {
        WriteString(key, wxString());
        return;
    }
    WriteString(key, wxString::Format("rgb(%d, %d, %d)", colour.Red(), colour.Green(), colour.Blue()));
}

SecretBox& Settings::Secrets()
{
    return *m_secrets;
}

// An older plain value is returned but not converted; it becomes protected at the next
// WritePassword for its key.
wxString Settings::ReadPassword(const wxString& key)
{
    const wxString stored = ReadString(key, wxString());
    if (!SecretBox::IsProtected(stored))
        return stored;  // empty, or a plain value of an older file
    wxString plain;
    // On failure plain is empty and the stored text stays in the tree, so it can be read again
    // once the right key is back.
    if (!Secrets().Unprotect(stored, plain))
        wxLogWarning("a saved password under %s cannot be decrypted and reads as empty", key);
    return plain;
}

void Settings::WritePassword(const wxString& key, const wxString& value)
{
    wxString stored;
    // An empty value skips Protect, so clearing a password creates no key file. If Protect fails,
    // stored is empty and replaces the earlier entry; the plain text is not written.
    if (!value.empty() && !Secrets().Protect(value, stored))
        wxLogError("the password under %s is not saved: it could not be protected", key);
    WriteString(key, stored);
}

wxArrayString Settings::ReadIndexedList(const wxString& group)
{
    const wxString old = m_config->GetPath();
    m_config->SetPath(group);
    const size_t count = m_config->GetNumberOfEntries(false);
    wxArrayString list;
    wxString prefix = group;
    if (!prefix.EndsWith("/"))
        prefix += "/";
    // Numbers must run without gaps: entries "0", "1" and "3" give a count of 3, so 0, 1 and 2 are
    // tried and "3" is not reached.
    for (size_t i = 0; i < count; ++i) {
        wxString value;
        if (ReadIfExists(prefix + ValueToString(i), value))
            list.Add(value);
    }
    m_config->SetPath(old);
    return list;
}

void Settings::WriteIndexedList(const wxString& group, const wxArrayString& values)
{
    // Without this, a shorter list would keep the old tail: writing two values over five would
    // leave "2" to "4" to be read back. An empty list leaves no group.
    DeleteGroupAt(group);
    wxString prefix = group;
    if (!prefix.EndsWith("/"))
        prefix += "/";
    for (size_t i = 0; i < values.size(); ++i)
        WriteString(prefix + ValueToString(i), values[i]);
}

bool Settings::KeyExists(const wxString& path)
{
    return m_config->HasGroup(path) || m_config->HasEntry(path);
}

bool Settings::DeleteGroupAt(const wxString& path)
{
    return m_config->DeleteGroup(path);
}

bool Settings::DeleteEntryAt(const wxString& path)
{
    // With false, a group that loses its last entry remains, so KeyExists still finds it.
    return m_config->DeleteEntry(path, false);
}

// RenameGroup works on a name in the current path, hence the move to the parent: "/Groups/Old"
// splits into "/Groups" and "Old", and for "/Old" the empty parent becomes "/". new_name is a
// single, already escaped key, not a path.
bool Settings::RenameGroupAt(const wxString& old_path, const wxString& new_name)
{
    const wxString parent = old_path.BeforeLast('/');
    const wxString old_name = old_path.AfterLast('/');
    const wxString old = m_config->GetPath();
    m_config->SetPath(parent.empty() ? wxString("/") : parent);
    const bool ok = m_config->RenameGroup(old_name, new_name);
    m_config->SetPath(old);
    return ok;
}

// ---------------------------------------------------------------------------
// First start and file versions
// ---------------------------------------------------------------------------

bool Settings::IsFirstRun()
{
    // True until the first SaveSettings, which stores false.
    return ReadBool("/General/firstrun", true);
}

// 0 means that the file carries no version stamp yet.
int Settings::GetSettingsVersion()
{
    return ReadInt("/General/SettingsVersion", 0);
}

void Settings::SetSettingsVersion()
{
    WriteLong("/General/SettingsVersion", kSettingsVersion);
}

int Settings::GetCacheVersion()
{
    return ReadInt("/General/CacheVersion", 0);
}

void Settings::SetCacheVersion()
{
    WriteLong("/General/CacheVersion", kCacheVersion);
}
