// Reading one replay file: the name's parts, four header numbers and the embedded start
// script, rebuilt into the recorded game's battle. The files come from other players:
// every number is read as little-endian whatever the host, every length is held to the
// bytes the file has, and nothing read is trusted to be well formed.

#include "replays/replaylist.h"

#include "core/conversion.h"
#include "engine/tdfcontainer.h"
#include "model/user.h"
#include "replays/replaysource.h"
#include "ui/uiutils.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr size_t kScriptOffsetAt = 20;
constexpr size_t kStartTimeAt = 56;
constexpr size_t kScriptLengthAt = 64;
constexpr size_t kDurationAt = 72;
constexpr size_t kHeaderEnd = 76;

uint32_t LittleEndian32(const std::string& bytes, size_t at)
{
    if (bytes.size() < at + 4)
        return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

int32_t Signed32(uint32_t value)
{
    return static_cast<int32_t>(value);
}

// Whether the text holds only characters UTF-8 can carry: the toolkit's decoder lets
// encoded surrogates through, which its encoder then refuses.
bool Encodable(const wxString& text)
{
    return std::none_of(text.begin(), text.end(), [](wxUniChar c) {
        const wxUint32 value = c.GetValue();
        return (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF;
    });
}

// The text as UTF-8; a character that UTF-8 cannot carry becomes U+FFFD.
std::string Utf8Bytes(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text) {
        wxUint32 value = c.GetValue();
        if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            value = 0xFFFD;
        if (value < 0x80) {
            bytes += static_cast<char>(value);
        } else if (value < 0x800) {
            bytes += static_cast<char>(0xC0 | (value >> 6));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            bytes += static_cast<char>(0xE0 | (value >> 12));
            bytes += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (value >> 18));
            bytes += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return bytes;
}

// The TDF reader makes one character of each byte, so the script's UTF-8 comes back as
// Latin-1 characters: a text is decoded again, and kept as it is when it is no UTF-8.
wxString Text(const PDataList& section, const wxString& key)
{
    const wxString raw = section->GetString(key);
    std::string bytes;
    bytes.reserve(raw.length());
    bool ascii = true;
    for (wxUniChar c : raw) {
        const wxUint32 value = c.GetValue();
        if (value > 0xFF)
            return raw;
        ascii = ascii && value < 0x80;
        bytes += static_cast<char>(value);
    }
    if (ascii)
        return raw;
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    return decoded.empty() || !Encodable(decoded) ? raw : decoded;
}

PDataList Section(const PDataList& parent, const wxString& name)
{
    return PDataList(parent->Find(name));
}

// The numbers n of the sections "PLAYER<n>" and "AI<n>" in the game, n as IntToString
// writes it: the same sections a walk over every n finds, without walking a count that a
// broken file may set to two thousand million.
std::set<long> UserSectionNumbers(const PDataList& game)
{
    std::set<long> numbers;
    for (PNode node = game->First(); node != game->End(); node = game->Next(node)) {
        if (!PDataList(node).ok())
            continue;
        const wxString name = node->GetName().Upper();
        wxString digits;
        if (!name.StartsWith(wxS("PLAYER"), &digits) && !name.StartsWith(wxS("AI"), &digits))
            continue;
        if (digits.empty() || digits.length() > 10 || (digits[0] == '0' && digits.length() > 1))
            continue;
        if (!std::all_of(digits.begin(), digits.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; }))
            continue;
        long number = 0;
        if (digits.ToLong(&number) && number <= 0x7FFFFFFFL)
            numbers.insert(number);
    }
    return numbers;
}

} // namespace

void ReplayList::SplitFileName(const wxString& path, Replay& ret)
{
    wxString name = path.AfterLast('/');
    if (name.Find('.', true) != wxNOT_FOUND)
        name = name.BeforeLast('.');
    for (int field = 0; field < 2; ++field) {
        const int underscore = name.Find('_');
        name = underscore == wxNOT_FOUND ? wxString() : name.Mid(underscore + 1);
    }
    ret.engine_version = name.AfterLast('_');
    ret.map_name = name.BeforeLast('_');
}

bool ReplayList::GetReplayInfos(const wxString& path, Replay& ret)
{
    VfsReplaySource file(path);
    return GetReplayInfos(path, file, ret);
}

bool ReplayList::GetReplayInfos(const wxString& path, ReplaySource& file, Replay& ret)
{
    ret.filename = path;
    SplitFileName(path, ret);
    wxString script;
    GetScriptFromReplay(file, script);
    if (script.empty())
        return false;
    GetHeaderInfo(ret, file);
    GetBattleFromScript(script, ret.battle);
    ret.mod_name = ret.battle.GetHostModName();
    return true;
}

void ReplayList::GetScriptFromReplay(const wxString& path, wxString& script)
{
    VfsReplaySource file(path);
    GetScriptFromReplay(file, script);
}

void ReplayList::GetScriptFromReplay(ReplaySource& file, wxString& script)
{
    try {
        if (!file.IsOpen())
            return;
        const std::string& header = file.Prefix(kScriptLengthAt + 4);
        const int32_t offset = Signed32(LittleEndian32(header, kScriptOffsetAt));
        const int32_t length = Signed32(LittleEndian32(header, kScriptLengthAt));
        // A negative place or length is no script; past the end only zero bytes are read.
        if (offset < 0 || length <= 0 || offset >= file.Size())
            return;
        const size_t begin = static_cast<size_t>(offset);
        const size_t end = begin + static_cast<size_t>(std::min<long long>(length, file.Size() - offset));
        const std::string& bytes = file.Prefix(end);
        if (bytes.size() <= begin)
            return;
        const char* text = bytes.data() + begin;
        const size_t available = std::min(end, bytes.size()) - begin;
        const size_t upto = std::find(text, text + available, '\0') - text;
        const wxString decoded = wxString::FromUTF8(text, upto);
        // Encoded surrogates are no UTF-8 either.
        script = Encodable(decoded) ? decoded : wxString();
    } catch (const std::exception&) {
        // Out of memory, or the library failed: no script.
    }
}

void ReplayList::GetHeaderInfo(Replay& rep, const wxString& path)
{
    VfsReplaySource file(path);
    GetHeaderInfo(rep, file);
}

void ReplayList::GetHeaderInfo(Replay& rep, ReplaySource& file)
{
    try {
        if (!file.IsOpen())
            return;
        const std::string& header = file.Prefix(kHeaderEnd);
        rep.duration = Signed32(LittleEndian32(header, kDurationAt));
        rep.size = static_cast<int>(std::min<long long>(file.Size(), 0x7FFFFFFF));
        // Only the low word counts, as a signed number: a set top bit is a time before 1970.
        const uint32_t low = header.size() >= kStartTimeAt + 8 ? LittleEndian32(header, kStartTimeAt) : 0;
        const time_t start = static_cast<time_t>(Signed32(low));
        std::tm local{};
        char text[64] = {};
        if (localtime_r(&start, &local) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) > 0)
            rep.date = wxString::FromAscii(text);
    } catch (const std::exception&) {
    }
}

void ReplayList::GetBattleFromScript(const wxString& script, OfflineBattle& battle)
{
    BattleOptions opts;
    std::istringstream stream(Utf8Bytes(script));
    const PDataList root = ParseTDF(stream);
    const PDataList game = root.ok() ? Section(root, wxS("GAME")) : PDataList();
    if (game.ok()) {
        wxString hash = Text(game, wxS("ModHash"));
        battle.SetHostMod(Text(game, wxS("GameType")), hash.empty() ? hash : HashToUnsignedText(hash));
        hash = Text(game, wxS("MapHash"));
        battle.SetHostMap(Text(game, wxS("MapName")), hash.empty() ? hash : HashToUnsignedText(hash));

        unsigned int spectators = 0;
        long count = game->GetInt(wxS("NumPlayers"), 0);
        const long users = game->GetInt(wxS("NumUsers"), 0);
        if (users > 0)
            count = users;

        std::map<int, ParsedTeam> teams;
        std::map<int, ParsedAlly> allies;
        for (const long i : UserSectionNumbers(game)) {
            if (i >= count)
                break;
            const wxString number = IntToString(static_cast<int>(i));
            const PDataList ai = Section(game, wxS("AI") + number);
            const PDataList section = ai.ok() ? ai : Section(game, wxS("PLAYER") + number);
            if (!section.ok())
                continue;

            User user(Text(section, wxS("Name")), Text(section, wxS("CountryCode")).Upper(), 0);
            UserBattleStatus& status = user.GetBattleStatus();
            status.spectator = section->GetInt(wxS("Spectator"), 0) != 0;
            if (status.spectator)
                ++spectators;
            status.team = static_cast<int>(section->GetInt(wxS("Team"), 0));
            user.GetStatus().rank = static_cast<int>(section->GetInt(wxS("Rank"), -1));

            if (ai.ok()) {
                status.ai_library = Text(ai, wxS("ShortName"));
                status.ai_version = Text(ai, wxS("Version"));
                const long host = ai->GetInt(wxS("Host"), 0);
                const PDataList owner = Section(game, wxS("PLAYER") + IntToString(static_cast<int>(host)));
                if (owner.ok())
                    status.owner = Text(owner, wxS("Name"));
            }

            ParsedTeam& team = teams[status.team];
            if (!team.exists) {
                const PDataList section_team = Section(game, wxS("TEAM") + IntToString(status.team));
                if (section_team.ok()) {
                    team.exists = true;
                    team.allyteam = static_cast<int>(section_team->GetInt(wxS("AllyTeam"), 0));
                    team.startx = static_cast<int>(section_team->GetInt(wxS("StartPosX"), -1));
                    team.starty = static_cast<int>(section_team->GetInt(wxS("StartPosY"), -1));
                    team.colour = ColourFromFloatString(Text(section_team, wxS("RGBColor")));
                    team.handicap = static_cast<int>(section_team->GetInt(wxS("Handicap"), 0));
                }
            }
            if (team.exists) {
                status.ally = team.allyteam;
                status.pos.x = team.startx;
                status.pos.y = team.starty;
                status.colour = team.colour;
                status.handicap = team.handicap;

                ParsedAlly& ally = allies[team.allyteam];
                if (!ally.exists) {
                    const PDataList section_ally = Section(game, wxS("ALLYTEAM") + IntToString(team.allyteam));
                    if (section_ally.ok()) {
                        ally.exists = true;
                        ally.startrectleft = static_cast<int>(section_ally->GetInt(wxS("StartRectLeft"), 0));
                        ally.startrecttop = static_cast<int>(section_ally->GetInt(wxS("StartRectTop"), 0));
                        ally.startrectright = static_cast<int>(section_ally->GetInt(wxS("StartRectRight"), 0));
                        ally.startrectbottom = static_cast<int>(section_ally->GetInt(wxS("StartRectBottom"), 0));
                        battle.AddStartRect(team.allyteam, ally.startrectleft, ally.startrecttop,
                                            ally.startrectright, ally.startrectbottom);
                    }
                }
            }
            battle.AddUser(user);
        }
        opts.max_players = static_cast<unsigned int>(count);
        opts.spectators = spectators;
    }
    battle.SetBattleOptions(opts);
}
