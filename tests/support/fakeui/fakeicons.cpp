// An icon list without pictures, for suites that need no display: each getter answers
// a number made from its arguments, so a test sees which state an index stands for.
// Linked instead of the lobby's own icon list (vx_ui), never beside it.
#include "model/userstatus.h"
#include "ui/iconimagelist.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

IconImageList::IconImageList()
{
    IconBlank = IconEmpty = IconNone = IconNoState = IconRankNone = 0;
    IconUnknownFlag = 50;
    IconFlagsFirst = 51;
}

IconImageList& icons()
{
    static IconImageList list;
    return list;
}

// One number per code, in the order they are first asked for; the empty code gets the
// unknown flag.
int IconImageList::GetFlagIcon(const wxString& flagname) const
{
    // Compared as plain wide text: the benchmarks add tens of thousands of users, and this
    // stand-in's look-up should not outweigh the program's.
    // Two capitals, the common form, also keep their number in a table.
    static std::map<std::wstring, int, std::less<>> flags;
    static int capitals[26][26] = {};
    if (flagname.empty())
        return IconUnknownFlag;
    const std::wstring_view code(flagname.wc_str(), flagname.length());
    int* kept = nullptr;
    if (code.size() == 2 && code[0] >= L'A' && code[0] <= L'Z' && code[1] >= L'A' && code[1] <= L'Z') {
        kept = &capitals[code[0] - L'A'][code[1] - L'A'];
        if (*kept != 0)
            return *kept;
    }
    const auto found = flags.find(code);
    const int index = found != flags.end() ? found->second : 1000 + static_cast<int>(flags.size());
    if (found == flags.end())
        flags.emplace(std::wstring(code), index);
    if (kept != nullptr)
        *kept = index;
    return index;
}

int IconImageList::GetRankIcon(unsigned int rank, bool showlowest) const
{
    return 200 + static_cast<int>(rank) * 2 + (showlowest ? 1 : 0);
}

int IconImageList::GetUserListStateIcon(const UserStatus& us, bool chanop, bool inbroom) const
{
    return 300 + (us.in_game ? 1 : 0) + (us.away ? 2 : 0) + (us.moderator ? 4 : 0) + (us.bot ? 8 : 0) +
           (chanop ? 16 : 0) + (inbroom ? 32 : 0);
}
