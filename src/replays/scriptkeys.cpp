/*
 * Scans a start script once and notes where the wanted values lie, without building a tree. Read
 * clears the results and runs a Pass: Next cuts the tokens, List walks one section and calls
 * itself for a nested one, and Open, Value and Claim decide what a name means at the current
 * level. Values are kept as pointers and lengths into the caller's text, while the name ends of
 * the children are copied. The first node of a name settles it, and later ones change nothing.
 */
#include "replays/scriptkeys.h"

#include <algorithm>
#include <array>
#include <cstring>

// Indexed by Key, so the order must follow that enum entry by entry; KeyOf returns the index as
// the key.
const char* const ScriptKeys::kKeyNames[kKeyCount] = {
    "GameType", "ModHash", "MapName", "MapHash", "NumPlayers", "NumUsers", "Name", "CountryCode",
    "Spectator", "Team", "Rank", "ShortName", "Version", "Host", "AllyTeam", "StartPosX",
    "StartPosY", "RGBColor", "Handicap", "StartRectLeft", "StartRectTop", "StartRectRight", "StartRectBottom",
};

// Indexed by Kind. No name here begins with another, so a node fits one kind at most: "ALLYTEAM1"
// does not start with "TEAM".
const char* const ScriptKeys::kKindNames[kKindCount] = {"PLAYER", "AI", "TEAM", "ALLYTEAM"};

namespace {

// The reader's own limit, past which it reports the nesting.
constexpr int kMaxDepth = 100;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The tree lowers other characters by the locale, but those never lower to ASCII, so they
// match none of the names asked for.
bool SameName(const char* text, std::size_t length, const char* name)
{
    for (std::size_t i = 0; i < length; ++i, ++name) {
        if (*name == '\0' || LowerAscii(text[i]) != LowerAscii(*name))
            return false;
    }
    // The name must end where the text does: the four bytes "Team" match "TEAM" but not "TEAMX".
    return *name == '\0';
}

// Gives the index of the wanted name that the text spells, or -1 for none. The lengths are
// measured once, at the first call.
int KeyOf(const char* text, std::size_t length)
{
    // Every entry's name is asked for: the lengths sort most of them out at once.
    static const auto lengths = [] {
        std::array<std::size_t, ScriptKeys::kKeyCount> all{};
        for (int key = 0; key < ScriptKeys::kKeyCount; ++key)
            all[key] = std::strlen(ScriptKeys::kKeyNames[key]);
        return all;
    }();
    for (int key = 0; key < ScriptKeys::kKeyCount; ++key) {
        if (lengths[key] == length && SameName(text, length, ScriptKeys::kKeyNames[key]))
            return key;
    }
    return -1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// The tokenizer and the list reader of the TDF tree, keeping no text but what is asked for.
class ScriptKeys::Pass
{
public:
    Pass(ScriptKeys& keys, const char* text, std::size_t length) : m_keys(keys), m_at(text), m_end(text + length) {}

    bool Run() { return List(kRoot, nullptr, 0); }

private:
    // What the section being read means: the top level, the game, a numbered section of the game,
    // or one that is walked without keeping anything.
    enum Level { kRoot, kGame, kKeys, kSkipped };
    enum Type { kSectionName, kEnter, kLeave, kEntryName, kOther, kEnd };

    // The next token; a section's name goes to m_name, an entry's name to m_text.
    Type Next()
    {
        for (;;) {
            while (m_at < m_end && IsSpace(*m_at))
                ++m_at;
            if (m_at == m_end)
                return kEnd;
            const char first = *m_at++;
            switch (first) {
            case '{': return kEnter;
            case '}': return kLeave;
            case ';':
            case '=': return kOther;
            case '[': {
                m_name.clear();
                while (m_at < m_end) {
                    char c = *m_at++;
                    if (c == ']')
                        return kSectionName;
                    // The byte after a backslash is taken as it stands, so an escaped "]" joins
                    // the name instead of ending it.
                    if (c == '\\') {
                        if (m_at == m_end)
                            break;
                        c = *m_at++;
                    } else if (c == '\0') {
                        c = ' ';
                    }
                    m_name += c;
                }
                // The text ended inside the brackets; the flag lets List tell this kEnd from the
                // regular one.
                m_broken = true;
                return kEnd;
            }
            case '/':
                if (m_at < m_end && *m_at == '/') {
                    m_at = std::find(m_at, m_end, '\n');
                    if (m_at < m_end)
                        ++m_at;
                    continue;
                }
                if (m_at < m_end && *m_at == '*') {
                    char last = *m_at++;
                    while (m_at < m_end) {
                        const char c = *m_at++;
                        if (last == '*' && c == '/')
                            break;
                        last = c;
                    }
                    continue;
                }
                [[fallthrough]];
            default:
                // The first byte was consumed above but belongs to the name. The name runs up to
                // the "=", blanks included, so "Name =x" gives five bytes and matches no key.
                m_text = m_at - 1;
                m_at = std::find(m_at, m_end, '=');
                m_length = static_cast<std::size_t>(m_at - m_text);
                return kEntryName;
            }
        }
    }

    // The child of that name, made when the name is new at the game's level; null when a
    // node took it before.
    Child* Claim(const char* text, std::size_t length, bool section)
    {
        for (int kind = 0; kind < kKindCount; ++kind) {
            const std::size_t prefix = std::strlen(kKindNames[kind]);
            if (length < prefix || !SameName(text, prefix, kKindNames[kind]))
                continue;
            // "Player3" gives the kind kPlayer and the suffix "3".
            std::string suffix(text + prefix, length - prefix);
            std::transform(suffix.begin(), suffix.end(), suffix.begin(), LowerAscii);
            for (const Child& child : m_keys.m_children) {
                if (child.kind == kind && child.suffix == suffix)
                    return nullptr;
            }
            Child& child = m_keys.m_children.emplace_back();
            child.kind = static_cast<Kind>(kind);
            child.suffix = std::move(suffix);
            // An entry makes a child too, with false here, and so blocks a later section of the
            // same name.
            child.section = section;
            return &child;
        }
        return nullptr;
    }

    // A section's name met in this level: what its body is read as, and into which keys.
    Level Open(Level level, Section* keys, Section*& into)
    {
        into = nullptr;
        switch (level) {
        case kRoot:
            if (m_game_taken || !SameName(m_name.data(), m_name.size(), "GAME"))
                return kSkipped;
            m_game_taken = true;
            m_keys.m_has_game = true;
            into = &m_keys.m_game;
            return kGame;
        case kGame:
        case kKeys: {
            const int key = KeyOf(m_name.data(), m_name.size());
            if (key >= 0) {
                // A section bearing a key's name uses the key up: an entry of that name after it
                // is ignored.
                if (keys->state[key] == Section::kNone)
                    keys->state[key] = Section::kTaken;
                return kSkipped;
            }
            if (level == kKeys)
                return kSkipped;
            // No child is made while its body is read, so its keys stay in place.
            Child* child = Claim(m_name.data(), m_name.size(), true);
            if (child == nullptr)
                return kSkipped;
            into = &child->keys;
            return kKeys;
        }
        case kSkipped: return kSkipped;
        }
        return kSkipped;
    }

    void Value(Level level, Section* keys, const char* value, std::size_t length)
    {
        switch (level) {
        case kRoot:
            // An entry named GAME uses the name up as well: a GAME section after it is skipped and
            // HasGame stays false.
            if (SameName(m_text, m_length, "GAME"))
                m_game_taken = true;
            return;
        case kGame:
        case kKeys: {
            const int key = KeyOf(m_text, m_length);
            if (key >= 0) {
                if (keys->state[key] == Section::kNone) {
                    // The value is not terminated, so whoever reads it needs the length; "Team=;"
                    // is stored as kValue with length 0.
                    keys->state[key] = Section::kValue;
                    keys->value[key] = value;
                    keys->length[key] = length;
                }
                return;
            }
            if (level == kGame)
                Claim(m_text, m_length, false);
            return;
        }
        case kSkipped: return;
        }
    }

    // Reads nodes up to the end of this level. At kRoot and kSkipped keys is null, and Open and
    // Value do not touch it there. False passes up through all the callers and ends the pass.
    bool List(Level level, Section* keys, int depth)
    {
        for (;;) {
            const Type type = Next();
            if (m_broken)
                return false;
            switch (type) {
            case kSectionName: {
                Section* into = nullptr;
                const Level inner = Open(level, keys, into);
                // Sections may nest 100 deep, opened at depths 0 to 99; one more gives the text
                // up, which also bounds the recursion.
                if (Next() != kEnter || m_broken || depth >= kMaxDepth)
                    return false;
                // Skipped sections are walked too, since their braces must be matched and their
                // errors found.
                if (!List(inner, into, depth + 1))
                    return false;
                break;
            }
            case kLeave:
            // The end of the text closes whatever is open, so a missing "}" is no error.
            case kEnd: return true;
            case kEntryName: {
                if (m_at == m_end)
                    return false;
                const char* value = ++m_at;
                m_at = std::find(m_at, m_end, ';');
                if (m_at == m_end)
                    return false;
                Value(level, keys, value, static_cast<std::size_t>(m_at - value));
                // Steps over the ";", which Next would otherwise return as kOther and so fail the
                // pass.
                ++m_at;
                break;
            }
            // A ";", "=" or "{" stands where a node should begin.
            default: return false;
            }
        }
    }

    ScriptKeys& m_keys;
    const char* m_at;
    const char* m_end;
    std::string m_name;
    // Points into the text at the last entry name, m_length bytes long.
    const char* m_text = nullptr;
    std::size_t m_length = 0;
    bool m_game_taken = false;
    bool m_broken = false;
};

// Each call starts from empty results, so one object can serve many scripts; pointers got from
// Find before are void after it.
bool ScriptKeys::Read(const char* text, std::size_t length)
{
    m_has_game = false;
    m_game = Section();
    m_children.clear();
    // A team game has a few dozen players, bots, teams and alliances.
    m_children.reserve(32);
    return Pass(*this, text, length).Run();
}

// The suffix is compared as given, so its ASCII letters must already be lowercase.
const ScriptKeys::Section* ScriptKeys::Find(Kind kind, const std::string& suffix) const
{
    for (const Child& child : m_children) {
        if (child.kind == kind && child.suffix == suffix)
            return child.section ? &child.keys : nullptr;
    }
    return nullptr;
}
