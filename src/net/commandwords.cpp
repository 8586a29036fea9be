#include "net/commandwords.h"

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <string_view>

namespace {

const char* const kWords[] = {
#define VX_COMMAND_WORD_TEXT(word) #word,
    VX_COMMAND_WORDS(VX_COMMAND_WORD_TEXT)
#undef VX_COMMAND_WORD_TEXT
};

static_assert(sizeof(kWords) / sizeof(kWords[0]) == kCommandWordCount, "one text per word");

// The longest word; a longer text is none.
constexpr size_t kLongestWord = 24;

// An open table of the word numbers by a hash of the text: every received line looks its
// word up, and hashing into a small table of bytes is a fraction of a general map's cost.
constexpr size_t kWordSlots = 256;
constexpr std::uint32_t kWordHashFactor = 37;

struct WordTable
{
    unsigned char slots[kWordSlots] = {}; // the word's number; 0: free
    unsigned char lengths[kCommandWordCount] = {};
};

const WordTable& Words()
{
    static const WordTable table = [] {
        static_assert(kCommandWordCount < kWordSlots / 2, "the table stays at most half full");
        WordTable made;
        for (int n = 1; n <= kCommandWordCount; ++n) {
            const std::string_view word = kWords[n - 1];
            std::uint32_t hash = 0;
            for (const char c : word)
                hash = hash * kWordHashFactor + static_cast<unsigned char>(c);
            size_t i = hash % kWordSlots;
            while (made.slots[i] != 0)
                i = (i + 1) % kWordSlots;
            made.slots[i] = static_cast<unsigned char>(n);
            made.lengths[n - 1] = static_cast<unsigned char>(word.size());
        }
        return made;
    }();
    return table;
}

// Looks the characters up once they are known to be plain ASCII of a word's length.
template <class CharOf>
CommandWord Find(size_t length, CharOf char_of)
{
    if (length == 0 || length > kLongestWord)
        return CommandWord::UNKNOWN;
    char text[kLongestWord];
    std::uint32_t hash = 0;
    for (size_t i = 0; i < length; ++i) {
        const wint_t c = char_of(i);
        if (static_cast<std::uint32_t>(c) - 'A' >= 26u)
            return CommandWord::UNKNOWN;
        text[i] = static_cast<char>(c);
        hash = hash * kWordHashFactor + static_cast<std::uint32_t>(c);
    }
    const WordTable& words = Words();
    for (size_t i = hash % kWordSlots; words.slots[i] != 0; i = (i + 1) % kWordSlots) {
        const int n = words.slots[i];
        if (words.lengths[n - 1] == length && std::memcmp(kWords[n - 1], text, length) == 0)
            return static_cast<CommandWord>(n);
    }
    return CommandWord::UNKNOWN;
}

} // namespace

const char* CommandWordText(CommandWord command)
{
    const int n = static_cast<int>(command);
    return n >= 1 && n <= kCommandWordCount ? kWords[n - 1] : "";
}

CommandWord CommandWordOf(const wxString& word)
{
    return Find(word.length(), [&word](size_t i) { return static_cast<wint_t>(word[i].GetValue()); });
}

CommandWord CommandWordOfUpper(const wxString& text, size_t begin, size_t end)
{
    const wchar_t* const chars = text.wc_str() + begin;
    return Find(end - begin, [chars](size_t i) {
        const wint_t c = static_cast<wint_t>(chars[i]);
        // Capitals first, as most lines send them; the rest of ASCII without the library
        // call; beyond it the library's mapping, which takes a few letters (a dotless i, a
        // long s) to ASCII ones.
        if (static_cast<std::uint32_t>(c) - 'A' < 26u)
            return c;
        if (static_cast<std::uint32_t>(c) - 'a' < 26u)
            return c - ('a' - 'A');
        return c < 0x80 ? c : static_cast<wint_t>(std::towupper(c));
    });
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
