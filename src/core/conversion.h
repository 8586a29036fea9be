#ifndef VX_CORE_CONVERSION_H
#define VX_CORE_CONVERSION_H

// Conversions between values and wxString (narrow text is always UTF-8), and the
// cutting of parameters off a lobby protocol line.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <algorithm>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

template <class T>
wxString ValueToString(const T& value)
{
    std::stringstream out(std::ios::in | std::ios::out);
    out.imbue(std::locale::classic());
    if constexpr (std::is_enum_v<T>)
        out << static_cast<long long>(value);
    else
        out << value;
    return wxString::FromUTF8(out.str().c_str());
}

wxString ValueToString(const char* text);
wxString ValueToString(const wchar_t* text);
wxString ValueToString(const std::string& text);
wxString ValueToString(bool value);
wxString ValueToString(float value);

wxString IntToString(int value);
wxString UnsignedToString(unsigned int value);
wxString FloatToString(float value);

// Reads a decimal signed 64-bit integer as a classic-locale stream reads it (leading
// blanks skipped, a sign, digits up to the first other character); false when none starts
// the text or it does not fit.
bool ReadLongLong(const wxString& text, long long& value);

// Reads a signed 64-bit integer and keeps its low 32 bits; 0 when no number starts the text.
template <class T>
T StringToValue(const wxString& text)
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, unsigned int>, "int or unsigned int");
    long long value = 0;
    if (!ReadLongLong(text, value))
        return 0;
    return static_cast<T>(static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
}

// The protocol's integers behave as on a 32-bit build: values saturate at the int limits.
long StringToLong(const wxString& text);
double StringToDouble(const wxString& text);

// Every character that is no Unicode scalar value (beyond U+10FFFF, or a surrogate, which
// a lax decoder lets through) becomes U+FFFD, so that no later conversion of the text can
// fail on it.
void ReplaceInvalidCodePoints(wxString& text);

wxString HashToSignedText(const wxString& hash);
wxString HashToUnsignedText(const wxString& hash);

// The first position of the character c in [from, end) of the text, or end. Four
// characters at a time where the processor can: protocol words are a few characters,
// where a library search costs more than the scan.
size_t FindInRange(const wchar_t* text, size_t from, size_t end, wchar_t c);

// Each take cuts the text up to the next separator off the front (one separator consumed);
// without one, the whole text. The rest is left in `params`.
wxString TakeParam(wxString& params, wxChar separator);
wxString TakeSentenceParam(wxString& params);
wxString TakeWordParam(wxString& params);
long TakeIntParam(wxString& params);
bool TakeBoolParam(wxString& params);

// A parameter text cut from the front as the takes above cut it, without rewriting what
// remains: a take costs what it takes, so cutting every word of a long line costs the
// line once. It reads the text it was given, which must outlive it.
class ParamCursor
{
public:
    explicit ParamCursor(const wxString& params) : m_text(params) {}
    // The parameters that begin at start in a longer text (a received line).
    ParamCursor(const wxString& text, size_t start) : m_text(text), m_pos(start) {}
    // The same for a line that ends at end, within a text of several lines.
    ParamCursor(const wxString& text, size_t start, size_t end) : m_text(text), m_pos(start), m_end(end) {}
    ParamCursor(wxString&&) = delete;
    ParamCursor(wxString&&, size_t) = delete;
    ParamCursor(wxString&&, size_t, size_t) = delete;

    // What is not taken yet, as the wxString forms leave it.
    wxString Rest() const
    {
        const size_t end = End();
        const size_t pos = std::min(m_pos, end);
        return wxString(m_text.wc_str() + pos, end - pos);
    }
    // The same as a view of the text.
    std::wstring_view RestView() const
    {
        const size_t end = End();
        const size_t pos = std::min(m_pos, end);
        return std::wstring_view(m_text.wx_str() + pos, end - pos);
    }
    bool AtEnd() const { return m_pos >= End(); }

private:
    friend wxString TakeParam(ParamCursor& params, wxChar separator);
    friend long TakeIntParam(ParamCursor& params);
    friend void TakeWordParam(ParamCursor& params, wxString& word);
    // The next parameter's bounds in the text, and the cursor moved past its separator.
    void Take(wxChar separator, size_t& begin, size_t& end);
    // Where the parameters end: the line's end, or the text's.
    size_t End() const { return std::min(m_end, m_text.length()); }

    const wxString& m_text;
    size_t m_pos = 0;
    size_t m_end = wxString::npos;
};

// The words of a list that an empty word ends (two blanks in a row, or the end of the
// text), taken one at a time as views of the text, which must outlive it.
class WordList
{
public:
    explicit WordList(std::wstring_view text) : m_rest(text) {}

    // The next word; false at the end of the list.
    bool Next(std::wstring_view& word)
    {
        const size_t length = FindInRange(m_rest.data(), 0, m_rest.size(), L' ');
        if (length == 0)
            return false;
        word = m_rest.substr(0, length);
        m_rest.remove_prefix(std::min(length + 1, m_rest.size()));
        return true;
    }

private:
    std::wstring_view m_rest;
};

wxString TakeParam(ParamCursor& params, wxChar separator);
wxString TakeSentenceParam(ParamCursor& params);
wxString TakeWordParam(ParamCursor& params);
// The same into a text kept by the caller, whose room a loop over many words reuses.
void TakeWordParam(ParamCursor& params, wxString& word);
long TakeIntParam(ParamCursor& params);
bool TakeBoolParam(ParamCursor& params);

int CopyToStringArray(const wxArrayString& source, wxString*& destination);

int Clamp(int value, int low, int high);

template <class T>
T Clamp(T value, T low, T high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

#endif
