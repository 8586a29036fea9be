// Reading one replay file: the name's parts, four header numbers and the embedded start
// script, rebuilt into the recorded game's battle. The files come from other players:
// every number is read as little-endian whatever the host, every length is held to the
// bytes the file has, and nothing read is trusted to be well formed.

#include "replays/replaylist.h"

#include "core/conversion.h"
#include "engine/tdfcontainer.h"
#include "model/user.h"
#include "replays/replaysource.h"
#include "replays/scriptkeys.h"
#include "ui/uiutils.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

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
wxString TextOfBytes(const char* bytes, size_t length)
{
    if (std::all_of(bytes, bytes + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return wxString::FromAscii(bytes, length);
    const wxString decoded = wxString::FromUTF8(bytes, length);
    if (!decoded.empty() && Encodable(decoded))
        return decoded;
    return wxString(bytes, wxConvISO8859_1, length);
}

wxString Text(const PDataList& section, const wxString& key)
{
    const wxString raw = section->GetString(key);
    std::string bytes;
    bytes.reserve(raw.length());
    for (wxUniChar c : raw) {
        const wxUint32 value = c.GetValue();
        if (value > 0xFF)
            return raw;
        bytes += static_cast<char>(value);
    }
    return TextOfBytes(bytes.data(), bytes.size());
}

// A number as the tree reads its leaf, whose characters are the bytes.
long IntOfBytes(const char* bytes, size_t length)
{
    wchar_t small[32];
    std::wstring large;
    wchar_t* text = small;
    if (length >= sizeof small / sizeof small[0]) {
        large.assign(length + 1, L'\0');
        text = &large[0];
    }
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<unsigned char>(bytes[i]);
    text[length] = L'\0';
    return TDFIntValue(text, length);
}

// The n of a section "PLAYER<n>" or "AI<n>", n as IntToString writes it: the sections a
// walk over every n finds, without walking a count that a broken file may set to two
// thousand million.
bool UserNumber(const wxString& digits, long& number)
{
    if (digits.empty() || digits.length() > 10 || (digits[0] == '0' && digits.length() > 1))
        return false;
    if (!std::all_of(digits.begin(), digits.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; }))
        return false;
    return digits.ToLong(&number) && number <= 0x7FFFFFFFL;
}

// The battle's keys in the TDF tree.
class TreeKeys
{
public:
    explicit TreeKeys(const PDataList& list) : m_list(list) {}

    bool ok() const { return m_list.ok(); }
    wxString Text(ScriptKeys::Key key) { return ::Text(m_list, ScriptKeys::kKeyNames[key]); }
    long Int(ScriptKeys::Key key, long fallback) { return m_list->GetInt(ScriptKeys::kKeyNames[key], fallback); }
    TreeKeys Section(ScriptKeys::Kind kind, int number)
    {
        return TreeKeys(PDataList(m_list->Find(ScriptKeys::kKindNames[kind] + IntToString(number))));
    }
    std::set<long> UserNumbers()
    {
        std::set<long> numbers;
        for (PNode node = m_list->First(); node != m_list->End(); node = m_list->Next(node)) {
            if (!PDataList(node).ok())
                continue;
            const wxString name = node->GetName().Upper();
            wxString digits;
            long number = 0;
            if ((name.StartsWith(wxS("PLAYER"), &digits) || name.StartsWith(wxS("AI"), &digits)) &&
                UserNumber(digits, number))
                numbers.insert(number);
        }
        return numbers;
    }

private:
    PDataList m_list;
};

// The same keys as one pass over the script's bytes found them.
class PassKeys
{
public:
    PassKeys(const ScriptKeys& keys, const ScriptKeys::Section* section) : m_keys(keys), m_section(section) {}

    bool ok() const { return m_section != nullptr; }
    wxString Text(ScriptKeys::Key key)
    {
        if (m_section->state[key] != ScriptKeys::Section::kValue)
            return wxString();
        return TextOfBytes(m_section->value[key], m_section->length[key]);
    }
    long Int(ScriptKeys::Key key, long fallback)
    {
        if (m_section->state[key] != ScriptKeys::Section::kValue)
            return fallback;
        return IntOfBytes(m_section->value[key], m_section->length[key]);
    }
    PassKeys Section(ScriptKeys::Kind kind, int number)
    {
        return PassKeys(m_keys, m_keys.Find(kind, std::to_string(number)));
    }
    std::set<long> UserNumbers()
    {
        std::set<long> numbers;
        for (const ScriptKeys::Child& child : m_keys.Children()) {
            long number = 0;
            if (child.section && (child.kind == ScriptKeys::kPlayer || child.kind == ScriptKeys::kAI) &&
                UserNumber(wxString(child.suffix.data(), wxConvISO8859_1, child.suffix.size()), number))
                numbers.insert(number);
        }
        return numbers;
    }

private:
    const ScriptKeys& m_keys;
    const ScriptKeys::Section* m_section;
};

// The battle from the game's keys, whichever way they were found.
template <class Keys>
void BuildBattle(Keys game, OfflineBattle& battle)
{
    using K = ScriptKeys;
    BattleOptions opts;
    if (game.ok()) {
        wxString hash = game.Text(K::kModHash);
        battle.SetHostMod(game.Text(K::kGameType), hash.empty() ? hash : HashToUnsignedText(hash));
        hash = game.Text(K::kMapHash);
        battle.SetHostMap(game.Text(K::kMapName), hash.empty() ? hash : HashToUnsignedText(hash));

        unsigned int spectators = 0;
        long count = game.Int(K::kNumPlayers, 0);
        const long users = game.Int(K::kNumUsers, 0);
        if (users > 0)
            count = users;

        std::map<int, ParsedTeam> teams;
        std::map<int, ParsedAlly> allies;
        for (const long i : game.UserNumbers()) {
            if (i >= count)
                break;
            const int number = static_cast<int>(i);
            Keys ai = game.Section(K::kAI, number);
            Keys section = ai.ok() ? ai : game.Section(K::kPlayer, number);
            if (!section.ok())
                continue;

            User user(section.Text(K::kName), section.Text(K::kCountryCode).Upper(), 0);
            UserBattleStatus& status = user.GetBattleStatus();
            status.spectator = section.Int(K::kSpectator, 0) != 0;
            if (status.spectator)
                ++spectators;
            status.team = static_cast<int>(section.Int(K::kTeam, 0));
            user.GetStatus().rank = static_cast<int>(section.Int(K::kRank, -1));

            if (ai.ok()) {
                status.ai_library = ai.Text(K::kShortName);
                status.ai_version = ai.Text(K::kVersion);
                const long host = ai.Int(K::kHost, 0);
                Keys owner = game.Section(K::kPlayer, static_cast<int>(host));
                if (owner.ok())
                    status.owner = owner.Text(K::kName);
            }

            ParsedTeam& team = teams[status.team];
            if (!team.exists) {
                Keys section_team = game.Section(K::kTeamSection, status.team);
                if (section_team.ok()) {
                    team.exists = true;
                    team.allyteam = static_cast<int>(section_team.Int(K::kAllyTeam, 0));
                    team.startx = static_cast<int>(section_team.Int(K::kStartPosX, -1));
                    team.starty = static_cast<int>(section_team.Int(K::kStartPosY, -1));
                    team.colour = ColourFromFloatString(section_team.Text(K::kRGBColor));
                    team.handicap = static_cast<int>(section_team.Int(K::kHandicap, 0));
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
                    Keys section_ally = game.Section(K::kAllyTeamSection, team.allyteam);
                    if (section_ally.ok()) {
                        ally.exists = true;
                        ally.startrectleft = static_cast<int>(section_ally.Int(K::kStartRectLeft, 0));
                        ally.startrecttop = static_cast<int>(section_ally.Int(K::kStartRectTop, 0));
                        ally.startrectright = static_cast<int>(section_ally.Int(K::kStartRectRight, 0));
                        ally.startrectbottom = static_cast<int>(section_ally.Int(K::kStartRectBottom, 0));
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

// Where the script lies in the file's first bytes, up to its first zero byte; length 0
// when there is none to read.
struct ScriptPlace
{
    size_t begin = 0;
    size_t length = 0;
};

ScriptPlace FindScript(ReplaySource& file)
{
    ScriptPlace place;
    try {
        if (!file.IsOpen())
            return place;
        const std::string& header = file.Prefix(kScriptLengthAt + 4);
        const int32_t offset = Signed32(LittleEndian32(header, kScriptOffsetAt));
        const int32_t length = Signed32(LittleEndian32(header, kScriptLengthAt));
        // A negative place or length is no script; past the end only zero bytes are read.
        if (offset < 0 || length <= 0 || offset >= file.Size())
            return place;
        const size_t begin = static_cast<size_t>(offset);
        const size_t end = begin + static_cast<size_t>(std::min<long long>(length, file.Size() - offset));
        const std::string& bytes = file.Prefix(end);
        if (bytes.size() <= begin)
            return place;
        const char* text = bytes.data() + begin;
        const size_t available = std::min(end, bytes.size()) - begin;
        place.begin = begin;
        place.length = static_cast<size_t>(std::find(text, text + available, '\0') - text);
    } catch (const std::exception&) {
        // Out of memory, or the library failed: no script.
    }
    return place;
}

// How a script's bytes decode: not at all, to the text they stand for (ASCII, or UTF-8 in
// its shortest forms), or only through the toolkit's decoder, which takes some longer forms
// too; the text is the TDF reader's then, not the bytes.
enum class ScriptText { kNone, kAsTheyStand, kDecoded };

ScriptText Decode(const char* text, size_t length, wxString& decoded)
{
    if (length == 0)
        return ScriptText::kNone;
    if (std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return ScriptText::kAsTheyStand;
    try {
        decoded = wxString::FromUTF8(text, length);
        // Encoded surrogates are no UTF-8 either.
        if (decoded.empty() || !Encodable(decoded))
            return ScriptText::kNone;
        return Utf8Bytes(decoded) == std::string_view(text, length) ? ScriptText::kAsTheyStand : ScriptText::kDecoded;
    } catch (const std::exception&) {
        return ScriptText::kNone;
    }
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
    const ScriptPlace place = FindScript(file);
    wxString decoded;
    const ScriptText text = Decode(file.Prefix(0).data() + place.begin, place.length, decoded);
    if (text == ScriptText::kNone)
        return false;
    GetHeaderInfo(ret, file);
    // The header may have read further: the script is taken from the bytes as they are now.
    const char* script = file.Prefix(0).data() + place.begin;
    if (text == ScriptText::kDecoded || !GetBattleFromScriptBytes(script, place.length, ret.battle))
        GetBattleFromScript(decoded.empty() ? wxString::FromUTF8(script, place.length) : decoded, ret.battle);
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
    const ScriptPlace place = FindScript(file);
    if (place.length == 0)
        return;
    try {
        const wxString decoded = wxString::FromUTF8(file.Prefix(0).data() + place.begin, place.length);
        // Encoded surrogates are no UTF-8 either.
        script = Encodable(decoded) ? decoded : wxString();
    } catch (const std::exception&) {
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
    std::istringstream stream(Utf8Bytes(script));
    const PDataList root = ParseTDF(stream);
    BuildBattle(TreeKeys(root.ok() ? PDataList(root->Find(wxS("GAME"))) : PDataList()), battle);
}

bool ReplayList::GetBattleFromScriptBytes(const char* script, size_t length, OfflineBattle& battle)
{
    ScriptKeys keys;
    if (!keys.Read(script, length))
        return false;
    BuildBattle(PassKeys(keys, keys.HasGame() ? &keys.Game() : nullptr), battle);
    return true;
}
