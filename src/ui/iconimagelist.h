#ifndef VX_UI_ICONIMAGELIST_H
#define VX_UI_ICONIMAGELIST_H

// The lobby's one list of 16x16 icons; every list control uses it as its image list, so
// a row's picture is an index into it. The fixed icons come first, in a fixed order;
// colour boxes (per team and per colour), combined ready-and-sync icons and game side pictures
// are added while the program runs. Nothing is ever removed. User-interface thread only.

#include <wx/imaglist.h>
#include <wx/string.h>

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

class IBattle;
class UserStatus;
class wxColour;

class IconImageList : public wxImageList
{
public:
    IconImageList();

    // User states: moderators, bots, channel operators and everybody else.
    int IconModerator;
    int IconModeratorAway;
    int IconModeratorInRoom;
    int IconModeratorInGame;
    int IconBot;
    int IconBotInRoom;
    int IconBotInGame;
    int IconBotAway;
    int IconAway;
    int IconInRoom;
    int IconInGame;
    int IconOperator;
    int IconOperatorAway;
    int IconOperatorInRoom;
    int IconOperatorInGame;

    // The sort column's header arrows.
    int IconSortUp;
    int IconSortDown;

    int IconRankUnknown;
    int IconRank0;
    int IconRank1;
    int IconRank2;
    int IconRank3;
    int IconRank4;
    int IconRank5;
    int IconRank6;

    // Battles, and the ready state of battle-room players (the same discs).
    int IconBattleOpen;
    int IconReady;
    int IconBattleOpenPassword;
    int IconBattleOpenFullPassword;
    int IconBattleOpenFull;
    int IconBattleLocked;
    int IconNotReady;
    int IconBattleLockedPassword;
    int IconBattleLockedFullPassword;
    int IconBattleLockedFull;
    int IconBattleStarted;
    int IconBattleStartedLocked;

    int IconReadyUnsynced;
    int IconNotReadyUnsynced;
    int IconReadySyncUnknown;
    int IconNotReadySyncUnknown;

    // Whether a battle's map and game are present here.
    int IconMissing;
    int IconPresent;

    int IconSpectator;
    int IconHost;
    int IconHostSpectator;
    // Side pictures of games whose own cannot be read.
    int IconSideFallback0;
    int IconSideFallback1;
    // The chat panel's options button.
    int IconChannelOptions;

    // A code without a flag; it stands right before the first flag.
    int IconUnknownFlag;
    int IconFlagsFirst;

    // No picture: for rows and headers without one (IconBlank, IconEmpty, IconNone),
    // for an ordinary idle user (IconNoState) and for the lowest rank when it is not shown
    // (IconRankNone). All five are the same icon.
    int IconBlank;
    int IconEmpty;
    int IconNone;
    int IconNoState;
    int IconRankNone;

    int IconSyncWarning;

    // The first family that applies (bot, moderator, channel operator, everybody else)
    // decides; bots test the battle room before away, the others away first.
    int GetUserListStateIcon(const UserStatus& us, bool chanop, bool inbroom) const;
    // Rank values 0 to 6; the lowest shows nothing unless asked; others are unknown.
    int GetRankIcon(unsigned int rank, bool showlowest) const;
    int GetHostIcon(bool spectator) const;
    // A bot, a spectator, a ready or an unready player; sync 1 (synced) as it stands,
    // sync 0 (unknown) and 2 (unsynced) with the sync warning over it (made once per base).
    int GetReadyIcon(bool spectator, bool ready, unsigned int sync, bool bot);
    // The team's colour box, or -1 when it has none.
    int GetColourIcon(int team) const;
    // Paints the team's colour box, in place when the team has one.
    void SetColourIcon(int team, const wxColour& colour);
    // The box of one colour, made on first use. Rows show their own player's colour with
    // it: players of one team may wear different colours.
    int GetColourBox(const wxColour& colour);
    // The picture of the game's side (numbered from 0), read from the game's content once.
    // When it cannot be read: the digit icons for sides 0 and 1, -1 for the others, which
    // are asked for again on the next call.
    int GetSideIcon(const wxString& modname, int side);
    // A battle's state: started (locked or not), else open or locked, full or not, with a
    // password or without.
    int GetBattleStatusIcon(const IBattle& battle) const;
    // The same as the battle list's tooltip text.
    wxString GetBattleStatus(const IBattle& battle) const;
    // The code's flag; IconUnknownFlag for an empty code or one without a flag.
    int GetFlagIcon(const wxString& flagname) const;

private:
    // team -> colour box
    std::map<int, int> m_player_colour_icons;
    // colour (wxColour::GetRGB) -> its box, and the colours in the order their boxes were
    // made: past kMaxColourBoxes the oldest box is painted over, since nothing is removed
    // from the list and peers choose their colours freely.
    static constexpr std::size_t kMaxColourBoxes = 1024;
    std::map<unsigned long, int> m_colour_boxes;
    std::deque<unsigned long> m_colour_box_order;
    // Which flags' pictures are in their places yet: each is drawn when first asked for.
    mutable std::vector<bool> m_flags_drawn;
    // base icon -> that icon with the sync warning over it
    std::map<int, int> m_cached_ready_icons;
    // "game_side name" ("game_#number" for a side without a name) -> the side's picture
    std::map<wxString, int> m_cached_side_icons;
};

// The process-wide list, built on first use.
IconImageList& icons();

// The header pictures of the list controls.
#define ICON_UP (icons().IconSortUp)
#define ICON_DOWN (icons().IconSortDown)
#define ICON_EMPTY (icons().IconBlank)

#endif
