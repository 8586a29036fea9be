#ifndef VX_MODEL_IBATTLE_H
#define VX_MODEL_IBATTLE_H

// The abstract battle (game room): its members (the user list), the host's map and
// game, the server-side settings, the start boxes, the unit restrictions, the options
// and the AI players, which the battle owns.

#include "content/icorvane.h"
#include "content/optionswrapper.h"
#include "model/user.h"
#include "model/userlist.h"

#include <wx/string.h>

#include <map>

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
    unsigned char rank_limit_action = 1;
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

class IBattle : public UserList
{
public:
    IBattle() = default;
    // The user list points into the bots map; a copy would point into this battle's.
    IBattle(const IBattle&) = delete;
    IBattle& operator=(const IBattle&) = delete;
    ~IBattle() override = default;

    virtual void SetHostMap(const wxString& name, const wxString& hash);
    // The local map record; logs "Map does not exist." while the host's map is not
    // present locally and returns the record as it is.
    virtual const CorvaneMap& LoadMap();
    virtual wxString GetHostMapName() const { return m_host_map.name; }
    virtual wxString GetHostMapHash() const { return m_host_map.hash; }

    virtual void SetRelayHosted(bool relay) { m_opts.relay_hosted = relay; }
    virtual bool IsRelayHosted() const { return m_opts.relay_hosted; }

    virtual bool IsFounderMe();

    virtual void SetHostMod(const wxString& name, const wxString& hash);
    virtual wxString GetHostModName() const { return m_host_mod.name; }
    virtual wxString GetHostModHash() const { return m_host_mod.hash; }

    // An index without an entry gets an empty one.
    virtual BattleStartRect GetStartRect(unsigned int allyno);
    virtual void AddStartRect(unsigned int allyno, unsigned int left, unsigned int top, unsigned int right,
                              unsigned int bottom);
    virtual void RemoveStartRect(unsigned int allyno);
    virtual void ResizeStartRect(unsigned int allyno);
    virtual void StartRectRemoved(unsigned int allyno);
    virtual void StartRectResized(unsigned int allyno);
    virtual void StartRectAdded(unsigned int allyno);
    virtual void ClearStartRects() { m_rects.clear(); }
    virtual unsigned int GetNumRects() const { return static_cast<unsigned int>(m_rects.size()); }
    // Every start box the battle holds, by ally number.
    virtual std::map<unsigned int, BattleStartRect> GetStartRects() const { return m_rects; }

    virtual User& GetMe() = 0;

    virtual void SendHostInfo(int /*update*/) {}
    virtual void SendHostInfo(const wxString& /*key*/) {}
    virtual void Update(const wxString& /*key*/) {}

    virtual unsigned int GetNumBots() const { return static_cast<unsigned int>(m_bots.size()); }
    // Creates or replaces the AI player; the battle owns it.
    virtual User& OnBotAdded(const wxString& nick, const UserBattleStatus& status);

    virtual void RestrictUnit(const wxString& unitname, int count) { m_restricted_units[unitname] = count; }
    virtual void UnrestrictUnit(const wxString& unitname) { m_restricted_units.erase(unitname); }
    virtual void UnrestrictAllUnits() { m_restricted_units.clear(); }
    virtual std::map<wxString, int> GetRestrictedUnits() const { return m_restricted_units; }

    virtual OptionsWrapper& GetOptionsWrapper() { return m_opt_wrap; }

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
    virtual wxString GetDescription() const { return m_opts.description; }

    // I left this battle.
    virtual void OnSelfLeftBattle();
    virtual void SetGeneratingScript(bool generating) { m_generating_script = generating; }

    BattleOptions& GetBattleOptions() { return m_opts; }
    void SetBattleOptions(const BattleOptions& options) { m_opts = options; }

    // The founder among the members; raises assert_exception when he is not one.
    User& GetFounder() const { return GetUser(m_opts.founder); }

    // Membership: the online battle adds what needs the server.
    User& OnUserAdded(User& user);
    void OnUserLeft(User& user);
    void OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status);

protected:
    bool m_in_battle = false;

private:
    bool m_map_loaded = false;
    bool m_map_exists = false; // set once the local content can be asked
    CorvaneMap m_local_map;
    CorvaneMap m_host_map;
    CorvaneMod m_host_mod;
    std::map<wxString, int> m_restricted_units;
    OptionsWrapper m_opt_wrap;
    BattleOptions m_opts;
    bool m_ingame = false;
    bool m_generating_script = false;
    std::map<unsigned int, BattleStartRect> m_rects;
    std::map<wxString, User> m_bots;
};

#endif
