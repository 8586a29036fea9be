#ifndef VX_ENGINE_TDFWRITER_H
#define VX_ENGINE_TDFWRITER_H

// Appends TDF text (bracketed section names with braced bodies, "name=value;" entries) to a
// string its caller owns. It only formats: names and values are copied as they are.

#include "core/conversion.h"

#include <wx/string.h>

#include <type_traits>

class TDFWriter
{
public:
    explicit TDFWriter(wxString& target);
    // Closes the sections still open.
    ~TDFWriter();

    TDFWriter(const TDFWriter&) = delete;
    TDFWriter& operator=(const TDFWriter&) = delete;

    void EnterSection(const wxString& name);
    void LeaveSection();
    void Indent();

    void Append(const wxString& name, const wxString& value);
    void Append(const wxString& name, const wchar_t* value);
    // A narrow literal is text (UTF-8), never the truth value its pointer would convert to.
    void Append(const wxString& name, const char* value);
    void Append(const wxString& name, bool value);
    void Append(const wxString& name, int value);
    void Append(const wxString& name, unsigned int value);
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void Append(const wxString& name, E value)
    {
        Append(name, ValueToString(value));
    }

    void AppendLineBreak();
    // Closes every open section, innermost first; the writer stays usable.
    void Close();

private:
    wxString& m_stream;
    int m_depth;
};

#endif
