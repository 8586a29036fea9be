/*
 * Converts between text and numbers, and cuts parameters off the front of a line of text. Cutting
 * comes in two forms: one shortens the string it is given, the other moves a cursor over a text
 * that stays unchanged, which spares moving the rest forward for each parameter. Both drop the
 * separator and return an empty text once nothing is left, so an empty parameter and an exhausted
 * line look alike. Number parameters are read leniently: a word without a leading number counts as
 * 0.
 */
#include "core/conversion.h"


#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <charconv>
#include <climits>
#include <cwchar>
#include <string>

// Null gives an empty text, and so do bytes that are not valid UTF-8.
wxString ValueToString(const char* text)
{
    return wxString::FromUTF8(text ? text : "");
}

wxString ValueToString(const wchar_t* text)
{
    return wxString(text ? text : L"");
}

wxString ValueToString(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

wxString ValueToString(bool value)
{
    return value ? wxString("1") : wxString("0");
}

// The explicit template argument selects the template for double; a plain call with the float
// would come back to this function.
wxString ValueToString(float value)
{
    return ValueToString<double>(static_cast<double>(value));
}

namespace {
// The digits through the standard library's plain conversion, then widened: the wide
// library forms go through a formatted print.
template <class Integer>
wxString DecimalText(Integer value)
{
    // 24 characters hold any int, whose longest form, -2147483648, has 11, so the conversion
    // cannot run out of room. It writes no terminator, which is why the length is passed on below.
    char narrow[24];
    const char* const end = std::to_chars(narrow, narrow + sizeof narrow, value).ptr;
    wchar_t wide[24];
    std::copy(static_cast<const char*>(narrow), end, wide);
    return wxString(wide, static_cast<size_t>(end - narrow));
}
} // namespace

wxString IntToString(int value)
{
    return DecimalText(value);
}

wxString UnsignedToString(unsigned int value)
{
    return DecimalText(value);
}

// Reads optional blanks, one optional sign and then digits, stopping at the first other character;
// text after the number is ignored. Without a digit, or when the number does not fit, it returns
// false and leaves value untouched.
bool ReadLongLong(const wxString& text, long long& value)
{
    const size_t length = text.length();
    size_t i = 0;
    auto at = [&text](size_t index) { return text[index].GetValue(); };
    while (i < length && (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r')))
        ++i;
    bool negative = false;
    if (i < length && (at(i) == '+' || at(i) == '-')) {
        negative = at(i) == '-';
        ++i;
    }
    // The negative range reaches one further than the positive one.
    const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    unsigned long long magnitude = 0;
    const size_t first = i;
    for (; i < length && at(i) >= '0' && at(i) <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(at(i) - '0');
        // Tests before multiplying, so magnitude never wraps. For a positive number with magnitude
        // 922337203685477580, a digit 7 still passes, while 8 makes the right side
        // 922337203685477579 and is refused.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    if (i == first)
        return false;
    // Negating while still unsigned lets the lowest value, whose magnitude no long long can hold,
    // come out right.
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

wxString FloatToString(float value)
{
    return ValueToString(value);
}

namespace {

// Like wxString::ToLong, the leading number counts even when text follows; unlike it,
// an out-of-range number gives the nearest limit rather than nothing.
long WideToLong(const wchar_t* text)
{
    // Gives 0 when there is no number. A text of 3000000000 ends as INT_MAX, even where long is
    // wider than int.
    const long value = std::wcstol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return value;
}

} // namespace

long StringToLong(const wxString& text)
{
    return WideToLong(text.wc_str());
}

double StringToDouble(const wxString& text)
{
    double value = 0;
    text.ToDouble(&value);
    return value;
}

wxString HashToSignedText(const wxString& hash)
{
    return IntToString(StringToValue<int>(hash));
}

// Surrogates and values above 0x10FFFF become U+FFFD, one for one, so the length stays the same.
// Narrow in checks.cpp calls this before it encodes a message.
void ReplaceInvalidCodePoints(wxString& text)
{
    for (wxString::iterator it = text.begin(); it != text.end(); ++it) {
        const wxUint32 c = (*it).GetValue();
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            *it = wxUniChar(0xFFFD);
    }
}

wxString HashToUnsignedText(const wxString& hash)
{
    return UnsignedToString(StringToValue<unsigned int>(hash));
}

// Removes the first parameter and its separator from params: "a b c" cut at a blank returns "a"
// and leaves "b c". A leading separator gives an empty text; without a separator the whole text is
// taken and params ends up empty.
wxString TakeParam(wxString& params, wxChar separator)
{
    const size_t pos = params.find(separator);
    if (pos == wxString::npos) {
        wxString all;
        all.swap(params);
        return all;
    }
    wxString taken = params.substr(0, pos);
    // In place: the rest moves forward in its own buffer, nothing is allocated for it.
    params.erase(0, pos + 1);
    return taken;
}

wxString TakeSentenceParam(wxString& params)
{
    return TakeParam(params, wxChar('\t'));
}

wxString TakeWordParam(wxString& params)
{
    return TakeParam(params, wxChar(' '));
}

// The word is used up even when it is not a number.
long TakeIntParam(wxString& params)
{
    return StringToLong(TakeWordParam(params));
}

bool TakeBoolParam(wxString& params)
{
    return TakeIntParam(params) != 0;
}

// Returns the position of the first c in the range from from up to but excluding end, or end when
// there is none.
size_t FindInRange(const wchar_t* text, size_t from, size_t end, wchar_t c)
{
    static_assert(sizeof(wchar_t) == 4, "wide characters of four bytes");
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(c));
    // Runs only while four whole characters remain, so nothing at or beyond end is read. The loop
    // below handles the rest.
    for (; from + 4 <= end; from += 4) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        // The mask has one bit a byte, thus four a character: a match in the third character sets
        // bits 8 to 11, and 8 / 4 gives offset 2.
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi32(chars, wanted)));
        if (found != 0)
            return from + static_cast<size_t>(__builtin_ctz(found)) / 4;
    }
#endif
    while (from < end && text[from] != c)
        ++from;
    return from;
}

// Reports the parameter as the range from begin up to but excluding end and moves the cursor past
// the separator. For "ab cd" from position 0 that is 0 to 2, with the cursor at 3. At the end of
// the text the range is empty and the cursor stays there.
void ParamCursor::Take(wxChar separator, size_t& begin, size_t& end)
{
    const size_t length = End();
    begin = std::min(m_pos, length);
    const size_t pos = FindInRange(m_text.wc_str(), begin, length, static_cast<wchar_t>(separator));
    end = pos;
    m_pos = pos < length ? pos + 1 : length;
}

wxString TakeParam(ParamCursor& params, wxChar separator)
{
    size_t begin = 0;
    size_t end = 0;
    params.Take(separator, begin, end);
    // Made once from the characters: a sub-string goes through a second text.
    return wxString(params.m_text.wc_str() + begin, end - begin);
}

wxString TakeSentenceParam(ParamCursor& params)
{
    return TakeParam(params, wxChar('\t'));
}

wxString TakeWordParam(ParamCursor& params)
{
    return TakeParam(params, wxChar(' '));
}

// Fills the caller's string, so one string can serve for many words.
void TakeWordParam(ParamCursor& params, wxString& word)
{
    size_t begin = 0;
    size_t end = 0;
    params.Take(wxChar(' '), begin, end);
    word.assign(params.m_text, begin, end - begin);
}

long TakeIntParam(ParamCursor& params)
{
    // Most numbers a server sends are a few digits, perhaps negative, followed by a blank
    // or the end: read while the word is found.
    {
        const wchar_t* const text = params.m_text.wc_str();
        const size_t length = params.End();
        const size_t begin = std::min(params.m_pos, length);
        const size_t first = begin < length && text[begin] == L'-' ? begin + 1 : begin;
        // At most nine digits are read here: 999999999 fits a long of any size and needs no
        // limiting.
        const size_t last = std::min(length, first + 9);
        long value = 0;
        size_t i = first;
        for (; i < last && text[i] >= L'0' && text[i] <= L'9'; ++i)
            value = value * 10 + (text[i] - L'0');
        // Accepts only a complete word with at least one digit. For "-", "12x" or ten digits the
        // cursor has not moved yet, so the slower reading below starts at the same word. After
        // "-42 7" is read as -42, the cursor is at 4, where Take would have left it.
        if (i > first && (i == length || text[i] == L' ')) {
            params.m_pos = i < length ? i + 1 : length;
            return first == begin ? value : -value;
        }
    }
    size_t begin = 0;
    size_t end = 0;
    params.Take(wxChar(' '), begin, end);
    // Most numbers a server sends are a few digits, perhaps negative: read at once. Any
    // other word is read as StringToLong reads it.
    const wchar_t* const text = params.m_text.wc_str();
    const size_t first = begin < end && text[begin] == L'-' ? begin + 1 : begin;
    if (first < end && end - first <= 9) {
        long value = 0;
        size_t i = first;
        for (; i < end && text[i] >= L'0' && text[i] <= L'9'; ++i)
            value = value * 10 + (text[i] - L'0');
        if (i == end)
            return first == begin ? value : -value;
    }
    // A number's word is short: read from a copy on the stack, bounded by the word as
    // StringToLong of the word would read it.
    wchar_t word[64];
    // Leaves room for the terminator, so up to 63 characters are copied. Reading the text in place
    // would be wrong for an empty word: the conversion would skip the blank and return the next
    // word's number instead of 0.
    if (end - begin < sizeof word / sizeof word[0]) {
        std::wmemcpy(word, params.m_text.wc_str() + begin, end - begin);
        word[end - begin] = L'\0';
        return WideToLong(word);
    }
    return StringToLong(params.m_text.substr(begin, end - begin));
}

bool TakeBoolParam(ParamCursor& params)
{
    return TakeIntParam(params) != 0;
}

// Allocates the array with new[] and hands it to the caller, who frees it with delete[]. What
// destination pointed to before is overwritten, not freed. An empty source still gives an array,
// of length zero.
int CopyToStringArray(const wxArrayString& source, wxString*& destination)
{
    const int count = static_cast<int>(source.GetCount());
    destination = new wxString[count];
    for (int i = 0; i < count; ++i)
        destination[i] = source[i];
    return count;
}

// The explicit <int> selects the template; without it the call would choose this very function and
// never end.
int Clamp(int value, int low, int high)
{
    return Clamp<int>(value, low, high);
}
