#include "net/commandwords.h"

#include <cwctype>
#include <string_view>
#include <unordered_map>

namespace {

const char* const kWords[] = {
#define VX_COMMAND_WORD_TEXT(word) #word,
    VX_COMMAND_WORDS(VX_COMMAND_WORD_TEXT)
#undef VX_COMMAND_WORD_TEXT
};

static_assert(sizeof(kWords) / sizeof(kWords[0]) == kCommandWordCount, "one text per word");

// The longest word; a longer text is none.
constexpr size_t kLongestWord = 24;

const std::unordered_map<std::string_view, CommandWord>& WordMap()
{
    static const std::unordered_map<std::string_view, CommandWord> map = [] {
        std::unordered_map<std::string_view, CommandWord> words;
        for (int n = 1; n <= kCommandWordCount; ++n)
            words.emplace(kWords[n - 1], static_cast<CommandWord>(n));
        return words;
    }();
    return map;
}

// Looks the characters up once they are known to be plain ASCII of a word's length.
template <class CharOf>
CommandWord Find(size_t length, CharOf char_of)
{
    if (length == 0 || length > kLongestWord)
        return CommandWord::UNKNOWN;
    char text[kLongestWord];
    for (size_t i = 0; i < length; ++i) {
        const wint_t c = char_of(i);
        if (c < 'A' || c > 'Z')
            return CommandWord::UNKNOWN;
        text[i] = static_cast<char>(c);
    }
    const auto& words = WordMap();
    const auto it = words.find(std::string_view(text, length));
    return it == words.end() ? CommandWord::UNKNOWN : it->second;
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
        // ASCII without the library call; beyond it the library's mapping, which takes a
        // few letters (a dotless i, a long s) to ASCII ones.
        if (c < 0x80)
            return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
        return static_cast<wint_t>(std::towupper(c));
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
