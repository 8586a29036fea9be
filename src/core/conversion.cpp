#include "core/conversion.h"


#include <climits>
#include <cwchar>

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

wxString ValueToString(float value)
{
    return ValueToString<double>(static_cast<double>(value));
}

wxString IntToString(int value)
{
    return ValueToString<int>(value);
}

wxString UnsignedToString(unsigned int value)
{
    return ValueToString<unsigned int>(value);
}

wxString FloatToString(float value)
{
    return ValueToString(value);
}

long StringToLong(const wxString& text)
{
    // Like wxString::ToLong, the leading number counts even when text follows; unlike it,
    // an out-of-range number gives the nearest limit rather than nothing.
    const long value = std::wcstol(text.wc_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return value;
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

wxString HashToUnsignedText(const wxString& hash)
{
    return UnsignedToString(StringToValue<unsigned int>(hash));
}

wxString TakeParam(wxString& params, wxChar separator)
{
    const int pos = params.Find(separator);
    if (pos == wxNOT_FOUND) {
        wxString all;
        all.swap(params);
        return all;
    }
    wxString taken = params.Left(pos);
    params = params.Mid(pos + 1);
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

long TakeIntParam(wxString& params)
{
    return StringToLong(TakeWordParam(params));
}

bool TakeBoolParam(wxString& params)
{
    return TakeIntParam(params) != 0;
}

int CopyToStringArray(const wxArrayString& source, wxString*& destination)
{
    const int count = static_cast<int>(source.GetCount());
    destination = new wxString[count];
    for (int i = 0; i < count; ++i)
        destination[i] = source[i];
    return count;
}

int Clamp(int value, int low, int high)
{
    return Clamp<int>(value, low, high);
}
