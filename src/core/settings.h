#ifndef VX_CORE_SETTINGS_H
#define VX_CORE_SETTINGS_H

// The one configuration store of both programs. Every key is read through a typed
// getter that passes its default; the tree records defaults, so the file fills up
// with every key that has ever been read. Nothing reaches the disk except through
// Settings::SaveSettings. User-interface thread only, no lock.

#include <map>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/colourdata.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class VX_WinConf;
class wxFileConfig;
class wxFileName;
class wxPathList;
class SecretBox;

// One auto-join channel.
struct ChannelJoinInfo {
    wxString name;
    wxString password;
};

// Name of the built-in default server and its host; one place for both.
extern const wxString kDefaultServerName;
extern const wxString kDefaultServerHost;
// Hosts of the other built-in servers.
extern const wxString kBackupServer1Host;
extern const wxString kBackupServer2Host;
extern const wxString kTestServerHost;
// Port of the built-in lobby servers, and of the test server.
constexpr int kDefaultServerPort = 8200;
constexpr int kTestServerPort = 8300;
// Host of the web server that tests whether the hosting port is reachable.
extern const wxString kDefaultPortTestHost;
// Hosts of the self-updater: the latest version's number, and the release archives.
extern const wxString kDefaultUpdateVersionHost;
extern const wxString kDefaultUpdateWebHost;

// Records of the filter panels (battlelist/battlelistfiltervalues.h,
// replays/replayfilterprofile.h).
struct BattleListFilterValues;
struct ReplayFilterProfile;

// One level of a list's sort order. A level looked up but never set reads column 0,
// direction 0 (a level that compares every row equal).
struct SortOrderEntry {
    int col = 0;
    int direction = 0;
};

// Sort level (0 is the primary one) -> entry; levels are numbered without gaps.
using SortOrder = std::map<int, SortOrderEntry>;

class Settings {
public:
    // Chooses the file (user data folder, or portable mode beside the executable),
    // creates it when missing and reads it.
    Settings();
    // The same with the two folders given instead of the standard ones; tests use it.
    Settings(const wxString& user_data_dir, const wxString& executable_dir);
    ~Settings();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    bool IsPortableMode() const;
    void SetPortableMode(bool mode);

    // Stamps firstrun, CacheVersion and SettingsVersion and writes the whole tree to
    // the chosen file through a temporary file in the same folder.
    void SaveSettings();

    // Copies every entry of source that the store lacks; empties source in memory.
    void SetDefaultsFromConfig(wxFileConfig& source);

    unsigned int GetGroupCount(const wxString& path);
    wxArrayString GetEntryList(const wxString& path);
    wxArrayString GetGroupList(const wxString& path);
    // The groups under path named after outside names, as those names.
    wxArrayString GetNamedGroupList(const wxString& path);

    // Full path of the file that SaveSettings writes.
    wxString GetChosenPath() const { return m_chosen_path; }
    // Folder of the per-user data (also holds the password key, in portable mode too).
    wxString GetUserDataDir() const { return m_user_data_dir; }

    // ---------------------------------------------------------------------------
    // Typed access for the key groups below. Paths are absolute "/"-separated keys.
    // Reads with a default record the default when the entry is absent or, for
    // numbers, is not decimal text. Booleans are read as numbers (non-zero is true)
    // and written "1"/"0"; integers as decimal text.
    // ---------------------------------------------------------------------------
    wxString ReadString(const wxString& key, const wxString& def);
    long ReadLong(const wxString& key, long def);
    int ReadInt(const wxString& key, int def) { return static_cast<int>(ReadLong(key, def)); }
    bool ReadBool(const wxString& key, bool def);
    // Reads without recording: def when the entry is absent, the file unchanged.
    wxString ReadStringNoDefault(const wxString& key, const wxString& def);
    // Reads a text without a default; false (and nothing recorded) when absent.
    bool ReadIfExists(const wxString& key, wxString& value);

    void WriteString(const wxString& key, const wxString& value);
    void WriteLong(const wxString& key, long value);
    void WriteInt(const wxString& key, int value) { WriteLong(key, value); }
    void WriteBool(const wxString& key, bool value);

    // Colours: read with an HTML-form default ("#64648C") and parsed by the toolkit;
    // written in the HTML form ("#RRGGBB", upper case) or the CSS form ("rgb(r, g, b)").
    wxColour ReadColour(const wxString& key, const wxString& def_html);
    void WriteColourHtml(const wxString& key, const wxColour& colour);
    void WriteColourCss(const wxString& key, const wxColour& colour);
    static wxString ColourToHtml(const wxColour& colour);

    // Password values: stored protected ("enc1:" + base64 of nonce, ciphertext, tag);
    // a plain text of an older file reads as is; a value that cannot be decrypted
    // reads empty. Default empty (recorded).
    wxString ReadPassword(const wxString& key);
    void WritePassword(const wxString& key, const wxString& value);

    // Dense lists stored as entries "0", "1", ... of one group.
    // ReadIndexedList reads entries 0 .. n-1 (n = number of entries) without defaults,
    // skipping missing numbers; WriteIndexedList deletes the group and writes anew.
    wxArrayString ReadIndexedList(const wxString& group);
    void WriteIndexedList(const wxString& group, const wxArrayString& values);

    // A group or an entry exists at the full path.
    bool KeyExists(const wxString& path);
    bool DeleteGroupAt(const wxString& path);
    bool DeleteEntryAt(const wxString& path);
    bool RenameGroupAt(const wxString& old_path, const wxString& new_name);

    // The tree itself, for the few operations that move its current path
    // (they must restore it before they return).
    VX_WinConf& Config() { return *m_config; }

    // ---------------------------------------------------------------------------
    // First start and file versions
    // ---------------------------------------------------------------------------
    bool IsFirstRun();
    int GetSettingsVersion();
    void SetSettingsVersion();  // always writes 12
    int GetCacheVersion();
    void SetCacheVersion();     // always writes 9

    // ---------------------------------------------------------------------------
    // Saved servers
    // ---------------------------------------------------------------------------
    wxArrayString GetServers();
    bool ServerExists(const wxString& name);
    void SetServer(const wxString& name, const wxString& host, int port);
    void DeleteServer(const wxString& name);
    wxString GetServerHost(const wxString& name);
    int GetServerPort(const wxString& name);
    wxString GetServerAccountNick(const wxString& name);
    void SetServerAccountNick(const wxString& name, const wxString& nick);
    wxString GetServerAccountPass(const wxString& name);
    void SetServerAccountPass(const wxString& name, const wxString& password);
    bool GetServerAccountSavePass(const wxString& name);
    void SetServerAccountSavePass(const wxString& name, bool save);
    wxString GetDefaultServer();
    void SetDefaultServer(const wxString& name);
    void AddDefaultServers();
    bool NeedsDefaultServers();

    // ---------------------------------------------------------------------------
    // Auto-join channels
    // ---------------------------------------------------------------------------
    unsigned int GetNumChannelsJoin();
    std::vector<ChannelJoinInfo> GetChannelsJoin();
    void AddChannelJoin(const wxString& channel, const wxString& password);
    int GetChannelJoinIndex(const wxString& channel);
    void RemoveChannelJoin(const wxString& channel);
    void RemoveAllChannelsJoin();
    bool NeedsDefaultChannels();
    bool GetDisplayJoinLeave(const wxString& channel);
    void SetDisplayJoinLeave(bool display, const wxString& channel);

    // ---------------------------------------------------------------------------
    // User groups. Action sets are the bits of UserActions::ActionFlag (1 = none).
    // ---------------------------------------------------------------------------
    wxArrayString GetGroups();
    void AddGroup(const wxString& group);
    void DeleteGroup(const wxString& group);
    wxArrayString GetGroupMembers(const wxString& group);
    void SetGroupMembers(const wxArrayString& members, const wxString& group);
    int GetGroupActions(const wxString& group);
    void SetGroupActions(const wxString& group, int actions);
    wxColour GetGroupHLColor(const wxString& group);
    void SetGroupHLColor(const wxColour& colour, const wxString& group);
    bool NeedsDefaultGroups();

    // ---------------------------------------------------------------------------
    // General, interface and chat options
    // ---------------------------------------------------------------------------
    void SetLastMapCachingThreadIndex(int index);
    void SetLastModCachingThreadIndex(int index);
    int GetLanguageID();
    void SetLanguageID(int id);
    // 1 = match nearest, 2 = match exact.
    int GetCompletionMethod();
    void SetCompletionMethod(int method);
    bool GetAutoUpdate();
    void SetAutoUpdate(bool enabled);
    bool GetReportStats();
    void SetReportStats(bool enabled);
    bool GetWebBrowserUseDefault();
    void SetWebBrowserUseDefault(bool use_default);
    wxString GetWebBrowserPath();
    void SetWebBrowserPath(const wxString& path);
    bool GetShowIPAddresses();
    int GetClientPort();

    bool GetUseTabIcons();
    void SetUseTabIcons(bool enabled);
    bool GetShowTooltips();
    void SetShowTooltips(bool enabled);
    void SetDefaultLayout(const wxString& name);
    int GetMapSelectorFilterRadio();
    void SetMapSelectorFilterRadio(int index);
    int GetMapSelectorVerticalSortkeyIndex();
    void SetMapSelectorVerticalSortkeyIndex(int index);
    int GetMapSelectorHorizontalSortkeyIndex();
    void SetMapSelectorHorizontalSortkeyIndex(int index);
    bool GetMapSelectorVerticalSortorder();
    void SetMapSelectorVerticalSortorder(bool order);
    bool GetMapSelectorHorizontalSortorder();
    void SetMapSelectorHorizontalSortorder(bool order);
    bool GetMapSelectorFollowsMouse();

    wxString GetHighlightedWords();
    void SetHighlightedWords(const wxString& words);
    bool GetReqAttOnHighlight();
    void SetReqAttOnHighlight(bool enabled);
    bool GetSmartScrollEnabled();
    void SetSmartScrollEnabled(bool enabled);
    bool GetChatPMSound();
    void SetChatPMSound(bool enabled);
    int GetChatHistoryLenght();
    wxFont GetChatFont();
    void SetChatFont(const wxFont& font);
    bool GetChatLogEnable();
    void SetChatLogEnable(bool enabled);

    // Chat colours: written in the CSS form, read with an HTML-form default.
    wxColour GetChatColourNormal();
    void SetChatColourNormal(const wxColour& colour);
    wxColour GetChatColourBackground();
    void SetChatColourBackground(const wxColour& colour);
    wxColour GetChatColourHighlight();
    void SetChatColourHighlight(const wxColour& colour);
    wxColour GetChatColourMine();
    void SetChatColourMine(const wxColour& colour);
    wxColour GetChatColourNotification();
    void SetChatColourNotification(const wxColour& colour);
    wxColour GetChatColourAction();
    void SetChatColourAction(const wxColour& colour);
    wxColour GetChatColourServer();
    void SetChatColourServer(const wxColour& colour);
    wxColour GetChatColourClient();
    void SetChatColourClient(const wxColour& colour);
    wxColour GetChatColourJoinPart();
    void SetChatColourJoinPart(const wxColour& colour);
    wxColour GetChatColourError();
    void SetChatColourError(const wxColour& colour);
    wxColour GetChatColourTime();
    void SetChatColourTime(const wxColour& colour);

    bool GetAutoConnect();
    void SetAutoConnect(bool enabled);

    // ---------------------------------------------------------------------------
    // Hosting, downloads, engine and editor options
    // ---------------------------------------------------------------------------
    wxString GetLastHostDescription();
    void SetLastHostDescription(const wxString& description);
    wxString GetLastHostMod();
    void SetLastHostMod(const wxString& mod);
    wxString GetLastHostMap();
    void SetLastHostMap(const wxString& map);
    wxString GetLastHostPassword();
    void SetLastHostPassword(const wxString& password);
    int GetLastHostPort();
    void SetLastHostPort(int port);
    int GetLastHostPlayerNum();
    void SetLastHostPlayerNum(int count);
    int GetLastHostRank();
    void SetLastHostRank(int rank);
    int GetLastHostNATSetting();
    void SetLastHostNATSetting(int index);
    bool GetLastHostRelayedMode();
    void SetLastHostRelayedMode(bool relayed);
    bool GetTestHostPort();
    void SetTestHostPort(bool test);
    // The web server that connects back to the hosting port (HTTP, port 80 by default).
    wxString GetPortTestHost();
    void SetPortTestHost(const wxString& host);
    int GetPortTestPort();
    void SetPortTestPort(int port);
    // The self-updater's hosts (HTTP, port 80 by default) and the release key: the Ed25519
    // public key as 64 hex digits, empty when releases cannot be verified.
    wxString GetUpdateVersionHost();
    void SetUpdateVersionHost(const wxString& host);
    int GetUpdateVersionPort();
    void SetUpdateVersionPort(int port);
    wxString GetUpdateWebHost();
    void SetUpdateWebHost(const wxString& host);
    int GetUpdateWebPort();
    void SetUpdateWebPort(int port);
    wxString GetUpdatePublicKey();
    void SetUpdatePublicKey(const wxString& key);
    bool GetLastHostAutoLock();
    void SetLastHostAutoLock(bool autolock);
    // Written in the HTML form.
    wxColour GetMyLastColour();
    void SetMyLastColour(const wxColour& colour);
    int GetBalanceMethod();
    void SetBalanceMethod(int method);
    bool GetBalanceClans();
    void SetBalanceClans(bool clans);
    bool GetBalanceStrongClans();
    void SetBalanceStrongClans(bool strong);
    int GetBalanceGroupingSize();
    void SetBalanceGroupingSize(int size);
    int GetFixIDMethod();
    void SetFixIDMethod(int method);
    bool GetFixIDClans();
    void SetFixIDClans(bool clans);
    bool GetFixIDStrongClans();
    void SetFixIDStrongClans(bool strong);
    int GetFixIDGroupingSize();
    void SetFixIDGroupingSize(int size);

    wxString GetLastAI();
    void SetLastAI(const wxString& ai);

    bool GetBattleFilterActive();
    void SetBattleFilterActive(bool active);

    // Rates in kilobytes per second, -1 for no limit.
    int GetTorrentPort();
    void SetTorrentPort(int port);
    int GetTorrentMaxConnections();
    void SetTorrentMaxConnections(int count);
    int GetTorrentDownloadRate();
    void SetTorrentDownloadRate(int rate);
    int GetTorrentUploadRate();
    void SetTorrentUploadRate(int rate);
    int GetTorrentThrottledDownloadRate();
    void SetTorrentThrottledDownloadRate(int rate);
    int GetTorrentThrottledUploadRate();
    void SetTorrentThrottledUploadRate(int rate);
    int GetTorrentSuspendMode();
    void SetTorrentSuspendMode(int mode);
    int GetTorrentAutoStartMode();
    void SetTorrentAutoStartMode(int mode);
    // The tracker hosts (index 0 to 2) and their port, and the loopback-only session: no
    // options page shows them; tests and the demo's build defaults set them.
    wxString GetTorrentTracker(int index);
    void SetTorrentTracker(int index, const wxString& host);
    int GetTorrentTrackerPort();
    void SetTorrentTrackerPort(int port);
    // The port of the tracker host's torrent files.
    int GetTorrentFilePort();
    void SetTorrentFilePort(int port);
    bool GetTorrentLoopbackOnly();
    void SetTorrentLoopbackOnly(bool loopback_only);

    bool GetUseOldTarnelLaunchMethod();
    void SetUseOldTarnelLaunchMethod(bool old_method);
    bool GetDisableTarnelVersionCheck();

    // 5000 = expert mode, 5001 = simple mode.
    int GetKelvaneMode();
    void SetKelvaneMode(int mode);
    bool GetKelvaneDisableWarning();
    void SetKelvaneDisableWarning(bool disable);
    // The simple page's presets are read without recording their default.
    wxString GetKelvaneSimpleDetail();
    void SetKelvaneSimpleDetail(const wxString& detail);
    wxString GetKelvaneSimpleQuality();
    void SetKelvaneSimpleQuality(const wxString& quality);
    void SetKelvaneSimpleRes(const wxString& resolution);

    // ---------------------------------------------------------------------------
    // Saved interface state and profiles
    // ---------------------------------------------------------------------------
    // Window geometry under "/GUI/" + window name; the setters clamp to the screen.
    wxPoint GetWindowPos(const wxString& window, const wxPoint& def);
    wxSize GetWindowSize(const wxString& window, const wxSize& def);
    void SetWindowPos(const wxString& window, const wxPoint& pos);
    void SetWindowSize(const wxString& window, const wxSize& size);
    void SetWindowLeft(const wxString& window, int left);
    void SetWindowTop(const wxString& window, int top);
    void SetWindowWidth(const wxString& window, int width);
    void SetWindowHeight(const wxString& window, int height);

    // 0 when no width is stored.
    int GetColumnWidth(const wxString& list, int column);
    void SetColumnWidth(const wxString& list, int column, int width);

    // Empty when nothing is stored under the list's name.
    SortOrder GetSortOrder(const wxString& list);
    void SetSortOrder(const wxString& list, const SortOrder& order);

    // Docking-manager perspectives by layout name.
    void SaveLayout(const wxString& name, const wxString& perspective);
    wxString GetLayout(const wxString& name);
    wxArrayString GetLayoutList();

    void SetBattleFilterValues(const BattleListFilterValues& values, const wxString& profile);
    BattleListFilterValues GetBattleFilterValues(const wxString& profile);
    wxString GetLastBattleFilterProfileName();
    void SetReplayFilterValues(const ReplayFilterProfile& values, const wxString& profile);
    ReplayFilterProfile GetReplayFilterValues(const wxString& profile);
    wxString GetLastReplayFilterProfileName();

    // Hosting presets: per option group (0 game, 1 map, 2 engine, 3 private) a map
    // from option key to value.
    wxArrayString GetPresetList();
    void SetHostingPreset(const wxString& preset, int group, const std::map<wxString, wxString>& options);
    std::map<wxString, wxString> GetHostingPreset(const wxString& preset, int group);
    // Also drops every game's default that names this preset.
    void DeletePreset(const wxString& preset);
    void SetModDefaultPresetName(const wxString& mod, const wxString& preset);
    wxString GetModDefaultPresetName(const wxString& mod);

    // The sixteen custom colours of the colour chooser, by palette name.
    wxColourData GetCustomColors(const wxString& palette);
    void SaveCustomColors(const wxColourData& data, const wxString& palette);

    // Downloads to request again at the next connection.
    wxArrayString GetTorrentResumeList();
    void SetTorrentResumeList(const wxArrayString& names);

    // ---------------------------------------------------------------------------
    // Engine paths, auto-detection and lobby folders. Engine versions are labels
    // the user chooses; each has an engine executable and a content library.
    // ---------------------------------------------------------------------------
    wxString GetCurrentTarnelIndex();
    void SetCurrentTarnelIndex(const wxString& index);
    void SetTarnelBinPath(const wxString& index, const wxString& path);
    void SetCorvanePath(const wxString& index, const wxString& path);
    // Portable mode: the files in the engine data folder. Otherwise the stored path,
    // whose default (recorded on the first read) is the result of the search.
    wxString GetTarnelBinPath(const wxString& index);
    wxString GetCorvanePath(const wxString& index);
    wxString GetCurrentTarnelBinPath();
    wxString GetCurrentCorvanePath();
    // Version label -> the engine version its library reports; unreadable ones left out.
    std::map<wxString, wxString> GetTarnelVersionList();
    // Extends the base list with the standard places, then returns every base folder
    // with its Tarnel, tarnel, games/Tarnel and games/tarnel subfolders.
    wxPathList GetTarnelSearchPaths(wxPathList& pl);
    // Full path of the file found, empty when there is none.
    wxString AutoFindCorvane();
    wxString AutoFindTarnelBin();
    // What the loaded library reports, else the executable's folder; asked each time.
    wxString GetTarnelDataDir();
    // Empty when the library cannot say.
    wxString GetTarnelConfigFilePath();
    // The engine settings file forced in portable mode; empty otherwise.
    wxString GetKelvaneConfigFilePath();
    // The lobby's folders below the engine data folder, created on demand.
    wxString GetLobbyWriteDir();         // trailing separator; empty on failure
    wxFileName GetTorrentDownloadDir();  // cleared on failure
    wxFileName GetTorrentDir();          // cleared on failure
    wxString GetChatLogDir();            // no trailing separator; empty on failure; mode 0700
    wxString GetChatLogPath();           // the same folder, neither created nor checked
    wxString GetCachePath();             // trailing separator; empty on failure

    // ---------------------------------------------------------------------------
    // Conversions of older layouts, run by the start-up's settings upgrade.
    // ---------------------------------------------------------------------------
    void ConvertOldTarnelDirSettings();
    void ConvertOldServerSettings();
    void ConvertOldColourSettings();
    void ConvertOldChannelSettings();
    // "R G B" in decimal, each component taken modulo 256; missing parts count 0.
    static wxColour ParseOldColourString(wxString colour);

private:
    void Open(const wxString& user_data_dir, const wxString& executable_dir);
    SecretBox& Secrets();

    VX_WinConf* m_config = nullptr;
    wxString m_chosen_path;
    bool m_portable_mode = false;
    wxString m_user_data_dir;
    wxString m_executable_dir;
    std::unique_ptr<SecretBox> m_secrets;
};

// The process-wide store, created on first access.
Settings& settings();

// Names from outside (server, channel, group, preset, layout and engine version
// names, game names, option keys; a redirect names its server) become one key of the
// file: a "/" or a "." or ".." name would reach other keys. "%" is escaped too, so two
// names never share a key; names without these are stored as they are.
wxString EscapeKeyName(const wxString& name);
// The same for a name that ends a key (an entry): the toolkit also refuses a leading "!".
wxString EscapeEntryName(const wxString& name);
// Undoes both.
wxString UnescapeKeyName(const wxString& key);

// The text itself while "/GUI/ShowTooltips" is on, else an empty text.
const wxChar* TooltipIfEnabled(const wxChar* input);

#endif
