#ifndef VX_CORE_CONVERSION_H
#define VX_CORE_CONVERSION_H

// Conversions between values and wxString (narrow text is always UTF-8), and the
// cutting of parameters off a lobby protocol line.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <locale>
#include <sstream>
#include <string>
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

// Reads a signed 64-bit integer and keeps its low 32 bits; 0 when no number starts the text.
template <class T>
T StringToValue(const wxString& text)
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, unsigned int>, "int or unsigned int");
    std::istringstream in(text.utf8_string());
    in.imbue(std::locale::classic());
    long long value = 0;
    if (!(in >> value))
        return 0;
    return static_cast<T>(static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
}

// The protocol's integers behave as on a 32-bit build: values saturate at the int limits.
long StringToLong(const wxString& text);
double StringToDouble(const wxString& text);

wxString HashToSignedText(const wxString& hash);
wxString HashToUnsignedText(const wxString& hash);

wxString TakeParam(wxString& params, wxChar separator);
wxString TakeSentenceParam(wxString& params);
wxString TakeWordParam(wxString& params);
long TakeIntParam(wxString& params);
bool TakeBoolParam(wxString& params);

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
