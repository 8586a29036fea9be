/*
 * Writes sections and "name=value;" lines as text, indented by one tab for each open section.
 * EnterSection and LeaveSection move the depth from which Indent works, and the typed Append
 * overloads convert their value and pass it to the string one. The destructor calls Close, which
 * ends sections still open.
 */
#include "engine/tdfwriter.h"

#include <wx/log.h>

TDFWriter::TDFWriter(wxString& target) : m_stream(target), m_depth(0)
{
}

TDFWriter::~TDFWriter()
{
    Close();
}

void TDFWriter::EnterSection(const wxString& name)
{
    Indent();
    m_stream += '[';
    m_stream += name;
    m_stream += "]\n";
    Indent();
    m_stream += "{\n";
    ++m_depth;
}

void TDFWriter::LeaveSection()
{
    // Lowered before indenting, so that "}" lines up with its "{".
    --m_depth;
    Indent();
    m_stream += "}\n";
}

void TDFWriter::Indent()
{
    // Surplus LeaveSection calls can make the depth negative, which the cast would turn into a
    // huge count.
    if (m_depth > 0)
        m_stream.append(static_cast<size_t>(m_depth), '\t');
}

void TDFWriter::Append(const wxString& name, const wxString& value)
{
    Indent();
    m_stream += name;
    m_stream += '=';
    m_stream += value;
    m_stream += ";\n";
}

void TDFWriter::Append(const wxString& name, const wchar_t* value)
{
    Append(name, ValueToString(value));
}

void TDFWriter::Append(const wxString& name, const char* value)
{
    Append(name, ValueToString(value));
}

void TDFWriter::Append(const wxString& name, bool value)
{
    Append(name, ValueToString(value));
}

void TDFWriter::Append(const wxString& name, int value)
{
    Append(name, IntToString(value));
}

void TDFWriter::Append(const wxString& name, unsigned int value)
{
    Append(name, UnsignedToString(value));
}

void TDFWriter::AppendLineBreak()
{
    m_stream += '\n';
}

void TDFWriter::Close()
{
    while (m_depth > 0)
        LeaveSection();
    if (m_depth < 0)
        wxLogWarning("error in TDFWriter usage: more LeaveSection() calls than EnterSection(). "
                     "Please contact vossmere developers");
}
