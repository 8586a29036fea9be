// Reads any bytes as a whole replay file, as the replay list reads the files other players
// recorded: the header's numbers, the script at the place and of the length the header
// says, and the battle rebuilt from it (the TDF reader included). Then every record field
// and every member of the battle is read, so a record left half made shows under the
// sanitizer. The battle read in one pass over the script's bytes must be the one the TDF
// tree gives, whenever the tree reads the script without an error.
#include "fuzzhome.h"
#include "support/battletext.h"
#include "model/user.h"
#include "replays/replay.h"
#include "replays/replaylist.h"
#include "replays/replaysource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

volatile std::size_t g_sink;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "replay check failed: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseOwnHomeOnce();
    MemoryReplaySource file(data, size);
    Replay replay;
    const bool listed = ReplayList::GetReplayInfos("demos/20240312_201544_Fuzzed_Map_0.82.6.trp", file, replay);
    if (!listed)
        return 0;
    if (replay.size != static_cast<int>(size))
        Fail("a size other than the input's");
    if (replay.date.empty())
        Fail("a listed replay without a date");
    if (replay.mod_name != replay.battle.GetHostModName())
        Fail("a game name other than the battle's");
    g_sink += replay.date.length() + replay.map_name.length() + replay.engine_version.length();
    g_sink += static_cast<std::size_t>(replay.duration);
    OfflineBattle copy = replay.battle;
    if (copy.GetNumUsers() != replay.battle.GetNumUsers())
        Fail("a copy of the battle with other members");
    for (int i = 0; i < copy.GetNumUsers(); ++i) {
        const User& user = copy.GetUser(i);
        const UserBattleStatus& status = user.GetBattleStatus();
        g_sink += user.GetNick().length() + user.GetCountry().length() + status.owner.length() +
                  status.ai_library.length() + static_cast<std::size_t>(status.team + status.ally);
    }
    g_sink += copy.GetStartRects().size() + copy.GetSpectators() + copy.GetBattleOptions().max_players;

    wxString script;
    ReplayList::GetScriptFromReplay(file, script);
    const std::string bytes = script.utf8_string();
    OfflineBattle tree;
    ReplayList::GetBattleFromScript(script, tree);
    OfflineBattle pass;
    if (ReplayList::GetBattleFromScriptBytes(bytes.data(), bytes.size(), pass) && BattleText(pass) != BattleText(tree))
        Fail("one pass over the script read another battle than the tree");
    return 0;
}
