#ifndef VX_REPLAYS_SCRIPTKEYS_H
#define VX_REPLAYS_SCRIPTKEYS_H

// The keys of a replay's start script that its record takes, found in one pass over the
// script's bytes: listing a demo folder reads thousands of scripts, and a TDF tree of each
// costs more than the record it fills. The pass takes the text as the TDF reader does
// (tokens, comments, names regardless of case, the first node of a name in a section
// winning, a "}" at the top ending the text), so every value found is the one the tree
// holds. Text the reader would report an error in is left to the tree, which logs it.

#include <cstddef>
#include <string>
#include <vector>

class ScriptKeys
{
public:
    enum Key {
        kGameType,
        kModHash,
        kMapName,
        kMapHash,
        kNumPlayers,
        kNumUsers,
        kName,
        kCountryCode,
        kSpectator,
        kTeam,
        kRank,
        kShortName,
        kVersion,
        kHost,
        kAllyTeam,
        kStartPosX,
        kStartPosY,
        kRGBColor,
        kHandicap,
        kStartRectLeft,
        kStartRectTop,
        kStartRectRight,
        kStartRectBottom,
        kKeyCount
    };
    // The sections of the game numbered by their name's end: "PLAYER3", "AI3", "TEAM0".
    enum Kind { kPlayer, kAI, kTeamSection, kAllyTeamSection, kKindCount };

    static const char* const kKeyNames[kKeyCount];
    static const char* const kKindNames[kKindCount];

    // The keys of one section: the first node of each name, a value or another section.
    struct Section
    {
        enum State : unsigned char { kNone, kValue, kTaken };
        State state[kKeyCount] = {};
        const char* value[kKeyCount] = {};
        std::size_t length[kKeyCount] = {};
    };

    // A node of the game whose name starts with a kind's name; only a section has keys.
    struct Child
    {
        Kind kind = kPlayer;
        // The rest of the name, ASCII letters lowered.
        std::string suffix;
        bool section = false;
        Section keys;
    };

    // False when the reader would report an error in the text; what was found is then
    // not to be used. The text must stay while the values are read.
    bool Read(const char* text, std::size_t length);

    // Whether the top level's first "GAME" is a section.
    bool HasGame() const { return m_has_game; }
    const Section& Game() const { return m_game; }
    // The section of that kind and name end; null when the first node of the name is none.
    const Section* Find(Kind kind, const std::string& suffix) const;
    const std::vector<Child>& Children() const { return m_children; }

private:
    class Pass;

    bool m_has_game = false;
    Section m_game;
    std::vector<Child> m_children;
};

#endif
