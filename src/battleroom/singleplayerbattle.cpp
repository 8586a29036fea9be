/*
 * Runs a battle without a server by applying at once what a host would send. SendHostInfo takes a
 * bit mask, reloads the map or game options it names and notifies the owning tab, if there is one;
 * changed options travel as tags through Update. A change of game reaches furthest: it drops the
 * bots, reloads the options and may load a default preset, which re-enters SendHostInfo.
 */
#include "battleroom/singleplayerbattle.h"

#include "battleroom/mainsingleplayertab.h"
#include "content/icorvane.h"
#include "core/settings.h"

#include <wx/intl.h>

#include <vector>

namespace {

// Several bits may be set in one mask: 0xC00 asks for the map and the game together.
enum : unsigned int {
    kStartPosType = 0x20,
    kRestrictions = 0x200,
    kMap = 0x400,
    kGame = 0x800,
    kAllOptions = 0x2000
};

} // namespace

SinglePlayerBattle::SinglePlayerBattle(Ui& ui, MainSinglePlayerTab* msptab)
    : m_ui(ui), m_msptab(msptab), m_me(_("Player"))
{
    OnUserAdded(m_me);
    m_me.GetBattleStatus().colour = settings().GetMyLastColour();
    // Start positions are chosen in the lobby.
    GetOptionsWrapper().SetValue("startpostype", wxString::Format("%d", 3), EngineOptions);
}

SinglePlayerBattle::~SinglePlayerBattle() = default;

void SinglePlayerBattle::RemoveBots()
{
    // Kicking a bot destroys its record and changes the member list: the bots are taken
    // first, then removed one by one.
    std::vector<User*> bots;
    for (int i = 0; i < GetNumUsers(); ++i) {
        User& user = GetUser(i);
        if (user.GetBattleStatus().IsBot())
            bots.push_back(&user);
    }
    for (User* bot : bots)
        KickPlayer(*bot);
}

void SinglePlayerBattle::SendHostInfo(int update)
{
    const auto bits = static_cast<unsigned int>(update);
    if ((bits & kStartPosType) != 0 && m_msptab != nullptr)
        m_msptab->UpdateMinimap();
    if ((bits & kRestrictions) != 0 && m_msptab != nullptr)
        m_msptab->ReloadRestrictions();
    if ((bits & kMap) != 0) {
        ICorvane& content = corvane();
        const int index = content.GetMapIndex(GetHostMapName());
        // An index of -1 means the map was not found; an empty record then replaces the previous
        // map, so its data does not linger.
        SetLocalMap(index == -1 ? CorvaneMap() : content.GetMapEx(index));
        GetOptionsWrapper().Load(MapOptions, GetHostMapName());
        if (m_msptab != nullptr)
            m_msptab->ReloadMapOptions();
    }
    if ((bits & kGame) != 0) {
        RemoveBots();
        GetOptionsWrapper().Load(ModOptions, GetHostModName());
        const wxString preset = settings().GetModDefaultPresetName(GetHostModName());
        if (!preset.empty()) {
            LoadOptionsPreset(preset);
            // The nested call carries only the all-options bit, so it cannot reach this block
            // again.
            SendHostInfo(static_cast<int>(kAllOptions));
        }
        if (m_msptab != nullptr)
            m_msptab->ReloadModOptions();
        Update(wxString::Format("%d_%s", PrivateOptions, "mapname"));
    }
    // The loop counts through the group numbers, so a group is announced only if it lies between
    // these two.
    if ((bits & kAllOptions) != 0) {
        for (int group = ModOptions; group <= PrivateOptions; ++group)
            for (const auto& [key, value] : GetOptionsWrapper().GetValueMap(group))
                Update(wxString::Format("%d_%s", group, key));
    }
}

void SinglePlayerBattle::SendHostInfo(const wxString& /*key*/)
{
}

void SinglePlayerBattle::Update(const wxString& tag)
{
    if (m_msptab != nullptr)
        m_msptab->UpdateTag(tag);
}

void SinglePlayerBattle::RenameMe(const wxString& nick)
{
    // This must be a copy: the bot loop still compares with the old nick after SetNick has changed
    // it.
    const wxString old = m_me.GetNick();
    if (nick == old)
        return;
    // The member list finds its users by nick: the record is listed again under the new one.
    const bool listed = UserExists(old) && &GetUser(old) == &m_me;
    // Only this very record counts as listed; another user under the same nick stays in place.
    if (listed)
        RemoveUser(old);
    m_me.SetNick(nick);
    if (listed)
        AddUser(m_me);
    // Bots refer to their owner by nick. When "Player" becomes "Ann", bots owned by "Player" pass
    // to "Ann" and the rest keep their owner.
    for (int i = 0; i < GetNumUsers(); ++i) {
        UserBattleStatus& status = GetUser(i).GetBattleStatus();
        if (status.IsBot() && status.owner == old)
            status.owner = nick;
    }
}
