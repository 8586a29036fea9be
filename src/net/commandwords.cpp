#include "net/commandwords.h"

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <string_view>

namespace {

constexpr const char* kWords[] = {
#define VX_COMMAND_WORD_TEXT(word) #word,
    VX_COMMAND_WORDS(VX_COMMAND_WORD_TEXT)
#undef VX_COMMAND_WORD_TEXT
};

static_assert(sizeof(kWords) / sizeof(kWords[0]) == kCommandWordCount, "one text per word");

// The longest word; a longer text is none.
constexpr size_t kLongestWord = 24;

// An open table of the word numbers: every received line looks its word up, and a small
// table of bytes is a fraction of a general map's cost.
constexpr size_t kWordSlots = 256;

// The slot of a word in capitals, by its length and three of its characters: most lines
// send their word so, and this needs no pass over the characters before the word is
// compared.
constexpr std::uint32_t CapitalsSlot(size_t length, std::uint32_t first, std::uint32_t middle, std::uint32_t last)
{
    return (static_cast<std::uint32_t>(length) + first * 7 + middle * 31 + last * 5) % kWordSlots;
}

struct WordTable
{
    unsigned char capitals[kWordSlots] = {}; // the word's number by CapitalsSlot; 0: free
    unsigned char lengths[kCommandWordCount] = {};
    // The words as wide characters, compared with a line's characters as they stand.
    wchar_t wide[kCommandWordCount][kLongestWord] = {};
};

constexpr WordTable MakeWordTable()
{
    static_assert(kCommandWordCount < kWordSlots / 2, "the table stays at most half full");
    WordTable made;
    for (int n = 1; n <= kCommandWordCount; ++n) {
        const std::string_view word = kWords[n - 1];
        for (size_t k = 0; k < word.size(); ++k)
            made.wide[n - 1][k] = static_cast<wchar_t>(word[k]);
        made.lengths[n - 1] = static_cast<unsigned char>(word.size());
        size_t i = CapitalsSlot(word.size(), static_cast<unsigned char>(word.front()),
                                static_cast<unsigned char>(word[word.size() / 2]),
                                static_cast<unsigned char>(word.back()));
        while (made.capitals[i] != 0)
            i = (i + 1) % kWordSlots;
        made.capitals[i] = static_cast<unsigned char>(n);
    }
    return made;
}

constexpr WordTable kTable = MakeWordTable();

const WordTable& Words()
{
    return kTable;
}

// The word the characters are exactly; UNKNOWN when they are none (lower case included).
CommandWord FindExact(const wchar_t* chars, size_t length)
{
    if (length == 0 || length > kLongestWord)
        return CommandWord::UNKNOWN;
    const WordTable& words = Words();
    for (size_t i = CapitalsSlot(length, static_cast<std::uint32_t>(chars[0]),
                                 static_cast<std::uint32_t>(chars[length / 2]),
                                 static_cast<std::uint32_t>(chars[length - 1]));
         words.capitals[i] != 0; i = (i + 1) % kWordSlots) {
        const int n = words.capitals[i];
        if (words.lengths[n - 1] != length)
            continue;
        // Two characters at a time.
        const wchar_t* const word = words.wide[n - 1];
        size_t k = 0;
        for (; k + 2 <= length; k += 2) {
            std::uint64_t have = 0;
            std::uint64_t want = 0;
            std::memcpy(&have, chars + k, sizeof have);
            std::memcpy(&want, word + k, sizeof want);
            if (have != want)
                break;
        }
        if (k + 2 > length && (k == length || chars[k] == word[k]))
            return static_cast<CommandWord>(n);
    }
    return CommandWord::UNKNOWN;
}

// The characters upper-cased, then looked up: for words not sent in capitals.
__attribute__((noinline)) CommandWord FindUpperCased(const wchar_t* chars, size_t length)
{
    if (length == 0 || length > kLongestWord)
        return CommandWord::UNKNOWN;
    wchar_t upper[kLongestWord];
    for (size_t i = 0; i < length; ++i) {
        const wint_t c = static_cast<wint_t>(chars[i]);
        // ASCII without the library call; beyond it the library's mapping, which takes a
        // few letters (a dotless i, a long s) to ASCII ones.
        const wint_t u = static_cast<std::uint32_t>(c) - 'a' < 26u ? c - ('a' - 'A')
                         : c < 0x80                             ? c
                                                                : static_cast<wint_t>(std::towupper(c));
        if (static_cast<std::uint32_t>(u) - 'A' >= 26u)
            return CommandWord::UNKNOWN;
        upper[i] = static_cast<wchar_t>(u);
    }
    return FindExact(upper, length);
}

} // namespace

const char* CommandWordText(CommandWord command)
{
    const int n = static_cast<int>(command);
    return n >= 1 && n <= kCommandWordCount ? kWords[n - 1] : "";
}

CommandWord CommandWordOf(const wxString& word)
{
    return FindExact(word.wc_str(), word.length());
}

CommandWord CommandWordOfUpper(const wxString& text, size_t begin, size_t end)
{
    const wchar_t* const chars = text.wc_str() + begin;
    const CommandWord exact = FindExact(chars, end - begin);
    return exact != CommandWord::UNKNOWN ? exact : FindUpperCased(chars, end - begin);
}

CommandWord CommandWordOfCode(wxUniChar code)
{
    const int n = static_cast<int>(code.GetValue()) - 0x22;
    return n >= 1 && n <= kCommandWordCount ? static_cast<CommandWord>(n) : CommandWord::UNKNOWN;
}

wxUniChar CommandWordCode(CommandWord command)
{
    return wxUniChar(0x22 + static_cast<int>(command));
}
