#ifndef VX_MODEL_IBATTLE_H
#define VX_MODEL_IBATTLE_H

// The abstract battle (game room): its members (the user list), the host's map and
// game and whether they are present locally, the server-side settings, the start boxes,
// the unit restrictions, the options, the AI players (which the battle owns), the
// option presets and the tables a replay's start script fills.

#include "content/icorvane.h"
#include "content/optionswrapper.h"
#include "model/user.h"
#include "model/userlist.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

// Bits of SendHostInfo.
enum HostInfoFlags {
    HI_None = 0,
    HI_Map = 1,
    HI_Locked = 2,
    HI_Spectators = 4,
    HI_StartRects = 256,
    HI_Restrictions = 512,
    HI_Send_All_opts = 8192
};

class BattleOptions
{
public:
    int battle_id = -1;
    bool locked = false;
    unsigned char battle_type = 0;
    bool passworded = false;
    int rank_needed = 0;
    bool relay_hosted = false;
    bool lock_balance = false;
    unsigned char rank_limit_action = 1; // 1 makes the player a spectator, 2 kicks him
    wxString founder;
    int nat_type = 0; // 0 none, 1 hole punching, 2 the second traversal type
    unsigned int host_port = 8452;
    wxString host_ip;
    unsigned int external_udp_source_port = 16941;
    unsigned int internal_udp_source_port = 16941;
    unsigned int max_players = 0;
    unsigned int spectators = 0;
    wxString description;
    bool shown_in_list = false;

    // What hosting sends of the map and the game; hashes are unsigned 32-bit decimal texts.
    wxString mod_hash;
    wxString map_hash;
    wxString map_name;
    wxString mod_name;
};

// The start box of one alliance. The flags carry a change between the map view that
// makes it, the host information that sends it and the server's confirmation.
class BattleStartRect
{
public:
    bool to_add = false;
    bool to_delete = false;
    bool to_resize = false;
    bool exists = false;
    int ally = 0;
    int top = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;

    bool IsOk() const { return exists && !to_delete; }
};

// One team section of a replay's start script.
struct ParsedTeam
{
    bool exists = false;
    int leader = 0;
    int startx = 0;
    int starty = 0;
    int allyteam = 0;
    wxColour colour;
    wxString side;
    int handicap = 0;
    int sidenum = 0;
};

// One alliance section of a replay's start script.
struct ParsedAlly
{
    bool exists = false;
    int numallies = 0;
    int startrectleft = 0;
    int startrecttop = 0;
    int startrectright = 0;
    int startrectbottom = 0;
};

class IBattle : public UserList
{
public:
    typedef std::map<unsigned int, BattleStartRect> StartRectMap;

    IBattle() = default;
    // A copy's user list points to the copy's own AI players.
    IBattle(const IBattle& other);
    IBattle& operator=(const IBattle& other);
    ~IBattle() override = default;

    virtual void SetHostMap(const wxString& name, const wxString& hash);
    virtual void SetLocalMap(const CorvaneMap& map);
    // The local map record, loaded from the content when it is not yet; for a map that is
    // missing here, which is no fault, the record is returned as it is.
    virtual const CorvaneMap& LoadMap();
    virtual const wxString& GetHostMapName() const { return m_host_map.name; }
    virtual wxString GetHostMapHash() const { return m_host_map.hash; }

    virtual void SetRelayHosted(bool relay) { m_opts.relay_hosted = relay; }
    virtual bool IsRelayHosted() const { return m_opts.relay_hosted; }

    // The host's map and game, where given, equal the local ones.
    virtual bool IsSynced();

    // In a relay-hosted battle I act as the host except while the script is written.
    virtual bool IsFounderMe();
    virtual int GetMyPlayerNum();
    // The user's position in the member list; raises assert_exception for a non-member.
    virtual int GetPlayerNum(const User& user);

    virtual void SetHostMod(const wxString& name, const wxString& hash);
    virtual void SetLocalMod(const CorvaneMod& mod);
    virtual const CorvaneMod& LoadMod();
    virtual const wxString& GetHostModName() const { return m_host_mod.name; }
    virtual wxString GetHostModHash() const { return m_host_mod.hash; }

    virtual bool MapExists() const { return m_map_exists; }
    virtual bool ModExists() const { return m_mod_exists; }

    // Start boxes by ally number. A number without a box reads as an empty record and
    // is not inserted; changes of a number without a box do nothing.
    virtual BattleStartRect GetStartRect(unsigned int allyno) const;
    virtual void AddStartRect(unsigned int allyno, unsigned int left, unsigned int top, unsigned int right,
                              unsigned int bottom);
    virtual void RemoveStartRect(unsigned int allyno);
    virtual void ResizeStartRect(unsigned int allyno);
    virtual void StartRectRemoved(unsigned int allyno);
    virtual void StartRectResized(unsigned int allyno);
    virtual void StartRectAdded(unsigned int allyno);
    virtual void ClearStartRects() { m_rects.clear(); }
    virtual unsigned int GetNumRects() const { return static_cast<unsigned int>(m_rects.size()); }
    // Every box the battle holds, by ally number: the way to walk them, since the ally
    // numbers need not run from 0 without gaps.
    virtual StartRectMap GetStartRects() const { return m_rects; }

    virtual int GetFreeTeam(bool excludeme = false);

    virtual User& GetMe() = 0;

    virtual void SendHostInfo(int /*update*/) {}
    virtual void SendHostInfo(const wxString& /*key*/) {}
    // A changed setting: option group number, "_", option name.
    virtual void Update(const wxString& /*key*/) {}

    virtual unsigned int GetNumBots() const { return static_cast<unsigned int>(m_bots.size()); }
    // Creates or replaces the AI player; the battle owns it.
    virtual User& OnBotAdded(const wxString& nick, const UserBattleStatus& bs);

    virtual UserPosition GetFreePosition();
    virtual int GetFreeAlly(bool excludeme = false);

    virtual void RestrictUnit(const wxString& unitname, int count) { m_restricted_units[unitname] = count; }
    virtual void UnrestrictUnit(const wxString& unitname) { m_restricted_units.erase(unitname); }
    virtual void UnrestrictAllUnits() { m_restricted_units.clear(); }
    virtual std::map<wxString, int> GetRestrictions() const { return m_restricted_units; }

    // After the local content changed.
    virtual void UpdateContentAvailability();

    virtual OptionsWrapper& GetOptionsWrapper() { return m_opt_wrap; }

    // Presets of the options, the start boxes and the restrictions, stored by the settings.
    virtual bool LoadOptionsPreset(const wxString& name);
    virtual void SaveOptionsPreset(const wxString& name);
    virtual wxString GetCurrentPreset() { return m_preset; }
    virtual void DeletePreset(const wxString& name);
    virtual wxArrayString GetPresetList();

    // The colours the host's colour fixing hands out.
    virtual const std::vector<wxColour>& GetFixColoursPalette();
    // The palette index closest to the colour, skipping the indexes whose excluded entry
    // is not 0; 0 with difference 1024 when every index is excluded.
    virtual int GetClosestFixColour(const wxColour& col, const std::vector<int>& excluded, int& difference);
    // Grey for an index past the palette.
    virtual wxColour GetFixColour(int i);
    virtual wxColour GetFreeColour(const User& leftout);
    wxColour GetFreeColour();
    // The largest difference of red, green and blue.
    virtual int GetColourDifference(const wxColour& a, const wxColour& b);

    // Members that are not AI players.
    virtual unsigned int GetNumPlayers() const;

    virtual int GetBattleId() const { return m_opts.battle_id; }
    virtual bool GetShownInList() const { return m_opts.shown_in_list; }
    virtual void SetShownInList(bool value) { m_opts.shown_in_list = value; }
    virtual void SetInGame(bool ingame) { m_ingame = ingame; }
    virtual bool GetInGame() const { return m_ingame; }
    virtual void SetBattleType(unsigned char type) { m_opts.battle_type = type; }
    virtual void SetIsLocked(bool locked) { m_opts.locked = locked; }
    virtual bool IsLocked() const { return m_opts.locked; }
    virtual void SetIsPassworded(bool pass) { m_opts.passworded = pass; }
    virtual bool IsPassworded() const { return m_opts.passworded; }
    virtual void SetNatType(int nattype) { m_opts.nat_type = nattype; }
    virtual int GetNatType() const { return m_opts.nat_type; }
    virtual void SetHostPort(unsigned int port) { m_opts.host_port = port; }
    virtual void SetMyExternalUdpSourcePort(unsigned int port) { m_opts.external_udp_source_port = port; }
    virtual unsigned int GetMyExternalUdpSourcePort() const { return m_opts.external_udp_source_port; }
    virtual void SetMyInternalUdpSourcePort(unsigned int port) { m_opts.internal_udp_source_port = port; }
    virtual unsigned int GetMyInternalUdpSourcePort() const { return m_opts.internal_udp_source_port; }
    virtual unsigned int GetHostPort() const { return m_opts.host_port; }
    virtual void SetFounder(const wxString& nick) { m_opts.founder = nick; }
    virtual void SetHostIp(const wxString& ip) { m_opts.host_ip = ip; }
    virtual wxString GetHostIp() const { return m_opts.host_ip; }
    virtual void SetMaxPlayers(unsigned int max) { m_opts.max_players = max; }
    virtual unsigned int GetMaxPlayers() const { return m_opts.max_players; }
    virtual void SetSpectators(unsigned int spectators) { m_opts.spectators = spectators; }
    virtual unsigned int GetSpectators() const { return m_opts.spectators; }
    virtual void SetRankNeeded(int rank) { m_opts.rank_needed = rank; }
    virtual int GetRankNeeded() const { return m_opts.rank_needed; }
    virtual void SetDescription(const wxString& desc) { m_opts.description = desc; }
    virtual const wxString& GetDescription() const { return m_opts.description; }

    // I left this battle: the content library forgets its current game.
    virtual void OnSelfLeftBattle();
    virtual void SetGeneratingScript(bool generating) { m_generating_script = generating; }
    virtual void SendUserPosition(const User& /*user*/) {}

    BattleOptions& GetBattleOptions() { return m_opts; }
    const BattleOptions& GetBattleOptions() const { return m_opts; }
    void SetBattleOptions(const BattleOptions& options) { m_opts = options; }

    // The founder among the members; raises assert_exception when he is not one.
    User& GetFounder() const;
    // AI players count as members.
    bool IsFull() const;
    bool Equals(const IBattle& other) const { return m_opts.battle_id == other.m_opts.battle_id; }

    std::map<int, ParsedTeam> GetParsedTeams() const { return m_parsed_teams; }
    void SetParsedTeams(const std::map<int, ParsedTeam>& teams) { m_parsed_teams = teams; }
    std::map<int, ParsedAlly> GetParsedAllies() const { return m_parsed_allies; }
    void SetParsedAllies(const std::map<int, ParsedAlly>& allies) { m_parsed_allies = allies; }

    // Players (not AI players, not spectators) all ready.
    bool IsEveryoneReady() const;

    // Membership; the online battle adds what needs the server.
    User& OnUserAdded(User& user);
    // The same, telling whether I was the founder as the join was made.
    User& OnUserAdded(User& user, bool& founderme);
    void OnUserLeft(User& user);
    void OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status);
    void KickPlayer(User& user);

    // The host's changes of another member, applied only when I am the founder or the
    // member is an AI player; nothing is sent.
    void ForceSide(User& user, int side);
    void ForceTeam(User& user, int team);
    void ForceAlly(User& user, int ally);
    void ForceSpectator(User& user, bool spectator);
    void SetHandicap(User& user, int handicap);
    void ForceColour(User& user, const wxColour& colour);

    // The stored preset whose name equals this one without regard to case; empty when none.
    wxString FindPreset(const wxString& name);

protected:
    // Points every member entry that refers to one of `from`'s records to the record of
    // the same nick in `to`.
    void RebindMembers(const std::map<wxString, User>& from, std::map<wxString, User>& to);

    bool m_in_battle = false;

private:
    bool MapAvailable() const;
    bool ModAvailable() const;
    bool MayChange(const User& user);
    // The free team and the free alliance, both found in one walk of the members.
    void FreeTeamAndAlly(bool excludeme, int& team, int& ally);
    // Null leaves nobody out.
    wxColour FreeColourLeavingOut(const User* leftout);

    bool m_map_loaded = false;
    bool m_mod_loaded = false;
    bool m_map_exists = false;
    bool m_mod_exists = false;
    CorvaneMap m_local_map;
    CorvaneMod m_local_mod;
    CorvaneMap m_host_map;
    CorvaneMod m_host_mod;
    std::map<wxString, int> m_restricted_units;
    OptionsWrapper m_opt_wrap;
    BattleOptions m_opts;
    bool m_ingame = false;
    bool m_generating_script = false;
    StartRectMap m_rects;
    wxString m_preset;
    std::map<wxString, User> m_bots;
    std::map<int, ParsedTeam> m_parsed_teams;
    std::map<int, ParsedAlly> m_parsed_allies;
    // The founder's record as last found, and the list's removal count then: copies and
    // assignments start without it.
    mutable User* m_founder_kept = nullptr;
    mutable std::uint64_t m_founder_removals = 0;
};

#endif
