/*
 * Builds the shared icon list and maps the state of users, battle-room players, teams, sides and
 * countries to indexes in it. The constructor adds the fixed pictures and stores the index of each
 * in a member; the getters then mostly choose among those members. Pictures that depend on
 * run-time data are added on first request and their indexes kept in maps, so that repeated
 * requests do not make the list grow. Indexes already handed out stay in place, because a changed
 * picture is put into its old cell with Replace. Flags have cells reserved from the start and are
 * drawn into them later.
 */
#include "ui/iconimagelist.h"

#include "content/icorvane.h"
#include "core/globalobjectholder.h"
#include "model/userstatus.h"
#include "ui/flags.h"
#include "ui/uiutils.h"

#include "iconimages.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <algorithm>
#include <iterator>

#include "ui/icons/blank.xpm"
#include "ui/icons/bot.xpm"
#include "ui/icons/bot_away.xpm"
#include "ui/icons/channel_options.xpm"
#include "ui/icons/colourbox.xpm"
#include "ui/icons/host.xpm"
#include "ui/icons/host_spectator.xpm"
#include "ui/icons/missing.xpm"
#include "ui/icons/notready_syncunknown.xpm"
#include "ui/icons/notready_unsynced.xpm"
#include "ui/icons/operator.xpm"
#include "ui/icons/operator_away.xpm"
#include "ui/icons/operator_ingame.xpm"
#include "ui/icons/operator_inroom.xpm"
#include "ui/icons/present.xpm"
#include "ui/icons/rank0.xpm"
#include "ui/icons/rank1.xpm"
#include "ui/icons/rank2.xpm"
#include "ui/icons/rank3.xpm"
#include "ui/icons/rank4.xpm"
#include "ui/icons/rank5.xpm"
#include "ui/icons/rank6.xpm"
#include "ui/icons/rank_unknown.xpm"
#include "ui/icons/ready_syncunknown.xpm"
#include "ui/icons/ready_unsynced.xpm"
#include "ui/icons/sortdown.xpm"
#include "ui/icons/sortup.xpm"
#include "ui/icons/unknownflag.xpm"

namespace {

// Pastes the name into the two symbols of an embedded picture: PNG(away) becomes
// BitmapFromMemory(away_png, away_png_size). The argument must be a bare name, not a string or a
// variable.
#define PNG(name) BitmapFromMemory(name##_png, name##_png_size)

// The template's markers: the fill and the ring of a colour box.
const unsigned char kFillMarker = 1;
// A marker stands for a pixel with this value in all three channels, so the template's ring is (2,
// 2, 2) and its fill (1, 1, 1). The two must differ, or one replacement would paint both areas.
const unsigned char kRingMarker = 2;

// The colour-box template painted in the colour, with a lighter ring.
wxBitmap ColourBoxPicture(const wxColour& colour)
{
    wxImage image(colourbox_xpm);
    // With alpha, no colour can fall on the picture's mask colour.
    image.InitAlpha();
    // The ring first: its shade is at least 80 in every channel, so it can never be
    // taken for the fill marker.
    const auto lighter = [](unsigned char c) { return static_cast<unsigned char>(std::min(c + 80, 255)); };
    // The sum is made as an int and then capped, so a bright channel stops at 255 and does not
    // wrap round: 200 + 80 gives 255. Pure red (255, 0, 0) gets the ring (255, 80, 80).
    image.Replace(kRingMarker, kRingMarker, kRingMarker, lighter(colour.Red()), lighter(colour.Green()),
                  lighter(colour.Blue()));
    // Done before the ring, a fill colour of (2, 2, 2) would look like the ring marker and be
    // repainted with it.
    image.Replace(kFillMarker, kFillMarker, kFillMarker, colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// The picture with its mask turned into alpha, so that blending over it keeps its
// transparent parts transparent.
wxBitmap WithAlpha(const wxBitmap& bitmap)
{
    // The picture is expected to have a mask and no alpha yet, as XPM pictures do: InitAlpha may
    // not be called on an image that already has an alpha channel.
    wxImage image = bitmap.ConvertToImage();
    image.InitAlpha();
    return wxBitmap(image);
}

} // namespace

// The list is created for 16x16 pictures with masks. Each member takes whatever index Add returns,
// so pictures may be inserted or moved here without other changes, except that the unknown flag
// and the block of flags must stay together.
IconImageList::IconImageList() : wxImageList(16, 16, true, 1)
{
    IconModerator = Add(PNG(moderator));
    IconModeratorAway = Add(PNG(moderator_away));
    IconModeratorInRoom = Add(PNG(moderator_inroom));
    IconModeratorInGame = Add(PNG(moderator_ingame));
    IconBot = Add(wxBitmap(bot_xpm));
    IconBotInRoom = Add(PNG(bot_inroom));
    IconBotInGame = Add(PNG(bot_ingame));
    IconBotAway = Add(wxBitmap(bot_away_xpm));
    IconAway = Add(PNG(away));
    IconInRoom = Add(PNG(inroom));
    IconInGame = Add(PNG(ingame));
    IconOperator = Add(wxBitmap(operator_xpm));
    IconOperatorAway = Add(wxBitmap(operator_away_xpm));
    IconOperatorInRoom = Add(wxBitmap(operator_inroom_xpm));
    IconOperatorInGame = Add(wxBitmap(operator_ingame_xpm));

    IconSortUp = Add(wxBitmap(sortup_xpm));
    IconSortDown = Add(wxBitmap(sortdown_xpm));

    IconRankUnknown = Add(wxBitmap(rank_unknown_xpm));
    IconRank0 = Add(wxBitmap(rank0_xpm));
    IconRank1 = Add(wxBitmap(rank1_xpm));
    IconRank2 = Add(wxBitmap(rank2_xpm));
    IconRank3 = Add(wxBitmap(rank3_xpm));
    IconRank4 = Add(wxBitmap(rank4_xpm));
    IconRank5 = Add(wxBitmap(rank5_xpm));
    IconRank6 = Add(wxBitmap(rank6_xpm));

    // One picture serves two members, so a ready player and an open battle have the same index.
    // IconNotReady and IconBattleLocked are paired in the same way below.
    IconBattleOpen = IconReady = Add(PNG(battle_open));
    IconBattleOpenPassword = Add(PNG(battle_open_password));
    IconBattleOpenFullPassword = Add(PNG(battle_open_full_password));
    IconBattleOpenFull = Add(PNG(battle_open_full));
    IconBattleLocked = IconNotReady = Add(PNG(battle_locked));
    IconBattleLockedPassword = Add(PNG(battle_locked_password));
    IconBattleLockedFullPassword = Add(PNG(battle_locked_full_password));
    IconBattleLockedFull = Add(PNG(battle_locked_full));
    IconBattleStarted = Add(PNG(ingame));
    IconBattleStartedLocked =
        Add(BlendImagesFromMemory(battle_locked_png, battle_locked_png_size, ingame_png, ingame_png_size));

    IconReadyUnsynced = Add(wxBitmap(ready_unsynced_xpm));
    IconNotReadyUnsynced = Add(wxBitmap(notready_unsynced_xpm));
    IconReadySyncUnknown = Add(wxBitmap(ready_syncunknown_xpm));
    IconNotReadySyncUnknown = Add(wxBitmap(notready_syncunknown_xpm));

    IconMissing = Add(wxBitmap(missing_xpm));
    IconPresent = Add(wxBitmap(present_xpm));

    IconSpectator = Add(PNG(spectator));
    IconHost = Add(wxBitmap(host_xpm));
    IconHostSpectator = Add(wxBitmap(host_spectator_xpm));
    IconSideFallback0 = Add(PNG(side_fallback0));
    IconSideFallback1 = Add(PNG(side_fallback1));
    IconChannelOptions = Add(wxBitmap(channel_options_xpm));

    // The first three teams get a box at once. Later calls of SetColourIcon for them repaint these
    // cells and do not add new ones.
    SetColourIcon(0, wxColour(255, 0, 0));
    SetColourIcon(1, wxColour(0, 255, 0));
    SetColourIcon(2, wxColour(0, 0, 255));

    // Right before the flags: a code without a flag (position -1) lands on it.
    IconUnknownFlag = Add(wxBitmap(unknownflag_xpm));
    // Every flag has its place, but its picture is drawn when first asked for: a session
    // meets few of the countries.
    const wxBitmap unknown = GetBitmap(IconUnknownFlag);
    // The count is the index the next picture will get. With the unknown flag at 50 this is 51,
    // and the flag at position 4 belongs at 55. Nothing may be added between that picture and the
    // loop below.
    IconFlagsFirst = GetImageCount();
    // The entries are numbered by flag position, as GetFlagIndex returns it, and not by index in
    // the list.
    m_flags_drawn.assign(static_cast<size_t>(GetFlagCount()), false);
    for (size_t flag = 0; flag < m_flags_drawn.size(); ++flag)
        Add(unknown);

    IconBlank = IconEmpty = IconNone = IconNoState = IconRankNone = Add(wxBitmap(blank_xpm));

    IconSyncWarning = Add(PNG(sync_warning));
}

// The channel operator flag counts only for users who are neither bots nor moderators. For
// example, someone away in a battle room gets the away icon of his family, but a bot in the same
// state gets IconBotInRoom.
int IconImageList::GetUserListStateIcon(const UserStatus& us, bool chanop, bool inbroom) const
{
    if (us.bot) {
        if (us.in_game)
            return IconBotInGame;
        if (inbroom)
            return IconBotInRoom;
        return us.away ? IconBotAway : IconBot;
    }
    struct Family {
        int in_game;
        int away;
        int in_room;
        int idle;
    };
    // Choosing the four icons first lets all three kinds of user share one order of tests below:
    // in game, away, in room, idle.
    const Family family = us.moderator ? Family{IconModeratorInGame, IconModeratorAway, IconModeratorInRoom, IconModerator}
                          : chanop     ? Family{IconOperatorInGame, IconOperatorAway, IconOperatorInRoom, IconOperator}
                                       : Family{IconInGame, IconAway, IconInRoom, IconNoState};
    if (us.in_game)
        return family.in_game;
    if (us.away)
        return family.away;
    return inbroom ? family.in_room : family.idle;
}

int IconImageList::GetRankIcon(unsigned int rank, bool showlowest) const
{
    if (!showlowest && rank == 0)
        return IconRankNone;
    const int ranks[] = {IconRank0, IconRank1, IconRank2, IconRank3, IconRank4, IconRank5, IconRank6};
    // The limit follows the array, so it needs no change when a rank is added to it. Rank 7 is the
    // first to give IconRankUnknown, and a negative number passed in becomes a huge unsigned one
    // and ends there too.
    return rank < std::size(ranks) ? ranks[rank] : IconRankUnknown;
}

int IconImageList::GetHostIcon(bool spectator) const
{
    return spectator ? IconHostSpectator : IconHost;
}

// A bot counts as such even when it also spectates or is ready, and a spectator's ready flag is
// ignored. The method is not const because a warning picture may have to be added to the list.
int IconImageList::GetReadyIcon(bool spectator, bool ready, unsigned int sync, bool bot)
{
    int index;
    if (bot)
        index = IconBot;
    else if (spectator)
        index = IconSpectator;
    else if (ready)
        index = IconReady;
    else
        index = IconNotReady;
    if (sync == 1)
        return index;

    // The key is the plain icon's index, so the map holds at most four entries. The sync value is
    // not part of it, because all values other than 1 share the same combined picture.
    const auto cached = m_cached_ready_icons.find(index);
    if (cached != m_cached_ready_icons.end())
        return cached->second;

    // The base is made again from its source and not fetched from the list. These sources must
    // stay the same as those the constructor used for the four members, or a player's icon would
    // change its shape along with the warning.
    wxBitmap base;
    if (index == IconNotReady)
        base = PNG(battle_locked);
    else if (index == IconReady)
        base = PNG(battle_open);
    else if (index == IconSpectator)
        base = PNG(spectator);
    else
        base = WithAlpha(wxBitmap(bot_xpm));
    const int combined = Add(BlendBitmaps(base, PNG(sync_warning)));
    m_cached_ready_icons[index] = combined;
    return combined;
}

int IconImageList::GetColourIcon(int team) const
{
    // An index of 0 can be read as no box, since the constructor's first picture takes that place.
    // Searching with find also keeps a query for an unknown team from creating an entry.
    const auto it = m_player_colour_icons.find(team);
    return it != m_player_colour_icons.end() && it->second != 0 ? it->second : -1;
}

void IconImageList::SetColourIcon(int team, const wxColour& colour)
{
    // When the team has a box, its index stays the same, so rows that refer to it need no new
    // index, only redrawing.
    const wxBitmap box = ColourBoxPicture(colour);
    const int existing = GetColourIcon(team);
    if (existing != -1)
        Replace(existing, box);
    else
        m_player_colour_icons[team] = Add(box);
}

int IconImageList::GetColourBox(const wxColour& colour)
{
    // The value packs red, green and blue and leaves alpha out, so colours that differ only in
    // alpha share a box.
    const unsigned long rgb = colour.GetRGB();
    const auto found = m_colour_boxes.find(rgb);
    if (found != m_colour_boxes.end())
        return found->second;
    const wxBitmap box = ColourBoxPicture(colour);
    int index;
    if (m_colour_box_order.size() < kMaxColourBoxes) {
        index = Add(box);
    } else {
        // The map and the queue hold the same colours, which is why this search finds its entry.
        // The index is read before the entry is erased. With 1024 boxes made, the next new colour
        // takes over the cell of the first. Being asked for again does not move a colour back in
        // the queue, so an index stands for its colour only until its cell is reused.
        const auto oldest = m_colour_boxes.find(m_colour_box_order.front());
        m_colour_box_order.pop_front();
        index = oldest->second;
        m_colour_boxes.erase(oldest);
        Replace(index, box);
    }
    m_colour_boxes[rgb] = index;
    m_colour_box_order.push_back(rgb);
    return index;
}

int IconImageList::GetSideIcon(const wxString& modname, int side)
{
    // A side outside the game's list, including a negative one, gets an empty name, and the list
    // is not indexed with it.
    const wxArrayString sides = corvane().GetSideNames(modname);
    const wxString sidename = side >= 0 && side < static_cast<int>(sides.size()) ? sides[side] : wxString();
    // Sides without a name (beyond the game's list, or a game the content does not know)
    // are told apart by number: one shared key would give them all the digit of the first.
    const wxString key = modname + "_" + (sidename.empty() ? wxString::Format("#%d", side) : sidename);
    const auto cached = m_cached_side_icons.find(key);
    if (cached != m_cached_side_icons.end() && cached->second != 0)
        return cached->second;

    try {
        wxImage picture = corvane().GetSidePicture(modname, sidename);
        if (picture.IsOk()) {
            // The list cuts a wider picture into several cells and refuses a narrower one.
            if (picture.GetSize() != wxSize(16, 16))
                picture.Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
            // A refused picture gives -1, which is not cached; control then falls through to the
            // digit icons as if nothing had been read.
            const int index = Add(wxBitmap(picture));
            if (index != -1) {
                m_cached_side_icons[key] = index;
                return index;
            }
        }
    } catch (...) {
        // Whatever went wrong, the side gets a stand-in picture below.
    }
    // The digit icon is cached under the side's key, so the content is not asked again for that
    // side's picture while the program runs.
    if (side == 0 || side == 1) {
        const int fallback = side == 0 ? IconSideFallback0 : IconSideFallback1;
        m_cached_side_icons[key] = fallback;
        return fallback;
    }
    return -1;
}

// The index is a plain sum: position -1 gives IconFlagsFirst - 1, which is the unknown flag. The
// position is tested before the vector is read, as -1 would be no valid place in it. Replace is
// not const, hence the cast; the index returned is the same before and after drawing.
int IconImageList::GetFlagIcon(const wxString& flagname) const
{
    const int flag = GetFlagIndex(flagname);
    if (flag >= 0 && !m_flags_drawn[static_cast<size_t>(flag)]) {
        // The place was the flag's from the start: only its picture comes now.
        const_cast<IconImageList*>(this)->Replace(IconFlagsFirst + flag, GetFlagBitmap(flag));
        m_flags_drawn[static_cast<size_t>(flag)] = true;
    }
    return IconFlagsFirst + flag;
}

// The first call runs the constructor, which creates bitmaps, so it has to come after the toolkit
// has been started.
IconImageList& icons()
{
    static GlobalObjectHolder<IconImageList> holder;
    return holder.GetInstance();
}
