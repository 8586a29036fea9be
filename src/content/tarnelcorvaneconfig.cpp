// Engine configuration and the queries about the library as a whole.

#include "content/tarnelcorvanelib.h"

#include "content/tarnelcorvaneframe.h"

#include <wx/log.h>

// Hands engine settings and library-wide questions to the exports bound from the content library.
// Most wrappers take the lock, raise corvane_assert when no library is loaded or the export is
// missing, convert their text and pass the answer back. SupportsFeature and the version listing
// take just the lock, as they must also work with nothing loaded. The listing swaps the loaded
// library for others and then puts the first one back, which resets the game selection.
void TarnelCorvaneLib::SetTarnelConfigString(const wxString& name, const wxString& value)
{
    CORVANE_FRAME(SetTarnelConfigString);
    m_SetTarnelConfigString(CorvaneUtf8Text(name).c_str(), CorvaneUtf8Text(value).c_str());
}

void TarnelCorvaneLib::SetTarnelConfigInt(const wxString& name, int value)
{
    CORVANE_FRAME(SetTarnelConfigInt);
    m_SetTarnelConfigInt(CorvaneUtf8Text(name).c_str(), value);
}

void TarnelCorvaneLib::SetTarnelConfigFloat(const wxString& name, float value)
{
    CORVANE_FRAME(SetTarnelConfigFloat);
    m_SetTarnelConfigFloat(CorvaneUtf8Text(name).c_str(), value);
}

wxString TarnelCorvaneLib::GetTarnelConfigString(const wxString& name, const wxString& defvalue)
{
    CORVANE_FRAME(GetTarnelConfigString);
    // Both converted texts are temporaries that live to the end of this statement. Keeping a
    // c_str() pointer in a variable on a line of its own would leave it dangling.
    return CorvaneToString(m_GetTarnelConfigString(CorvaneUtf8Text(name).c_str(), CorvaneUtf8Text(defvalue).c_str()));
}

int TarnelCorvaneLib::GetTarnelConfigInt(const wxString& name, int defvalue)
{
    CORVANE_FRAME(GetTarnelConfigInt);
    return m_GetTarnelConfigInt(CorvaneUtf8Text(name).c_str(), defvalue);
}

float TarnelCorvaneLib::GetTarnelConfigFloat(const wxString& name, float defvalue)
{
    CORVANE_FRAME(GetTarnelConfigFloat);
    return m_GetTarnelConfigFloat(CorvaneUtf8Text(name).c_str(), defvalue);
}

wxString TarnelCorvaneLib::GetTarnelConfigFile()
{
    CORVANE_FRAME(GetTarnelConfigFile);
    return CorvaneToString(m_GetTarnelConfigFile());
}

wxString TarnelCorvaneLib::GetWritableDataDirectory()
{
    CORVANE_FRAME(GetWritableDataDirectory);
    return CorvaneToString(m_GetWritableDataDirectory());
}

wxString TarnelCorvaneLib::GetTarnelVersion()
{
    CORVANE_FRAME(GetTarnelVersion);
    return CorvaneToString(m_GetTarnelVersion());
}

// Without a library the pointers are null, so the answer is false rather than an error. An unknown
// number such as 7 is false too.
bool TarnelCorvaneLib::SupportsFeature(int feature)
{
    CORVANE_LOCK;
    switch (feature) {
    case 0:
        // One export stands for the whole group; the other setting wrappers still test their own.
        return m_SetTarnelConfigString != nullptr;
    case 1:
        return m_GetInfoMapSize != nullptr;
    case 2:
        return m_GetWritableDataDirectory != nullptr;
    case 3:
        return m_GetSkirmishAICount != nullptr;
    default:
        return false;
    }
}

void TarnelCorvaneLib::RaiseNextError()
{
    CORVANE_FRAME(GetNextError);
    const wxString error = CorvaneToString(m_GetNextError());
    // The condition is constantly false, so this raises even when the error text is empty, as the
    // noreturn declaration requires.
    CORVANE_ASSERT(false, error);
}

wxArrayString TarnelCorvaneLib::GetPendingErrors()
{
    // Declared outside the try so that a failed check is added to the list and returned instead of
    // reaching the caller.
    wxArrayString errors;
    try {
        CORVANE_FRAME(GetNextError);
        wxString error = CorvaneToString(m_GetNextError());
        while (!error.empty()) {
            errors.Add(error);
            error = CorvaneToString(m_GetNextError());
        }
    } catch (const corvane_assert& e) {
        errors.Add(wxString::FromUTF8(e.what()));
    }
    return errors;
}

std::map<wxString, wxString> TarnelCorvaneLib::GetTarnelVersionList(const std::map<wxString, wxString>& libraries)
{
    CORVANE_LOCK;
    wxLogVerbose("%s", wxString("GetTarnelVersionList ( ") + wxString() + " )");
    std::map<wxString, wxString> versions;
    // A copy is needed, since _UnloadLib clears m_path and _LoadLib sets it to each path tried.
    const wxString previous = m_path;
    for (const auto& [label, path] : libraries) {
        try {
            // No _InitLib here: the version is asked of a library that is merely loaded. One
            // without that export gets no entry.
            _LoadLib(path);
            if (m_GetTarnelVersion)
                versions[label] = CorvaneToString(m_GetTarnelVersion());
        } catch (...) {
            // Left out of the list; the load failure is already logged.
        }
    }
    try {
        // If nothing was loaded before, previous is empty: _LoadLib drops the last library tried,
        // then raises, and none stays loaded, as at the start.
        _LoadLib(previous);
        _InitLib();
    } catch (...) {
        // No library stays loaded when the previous one cannot be loaded again.
    }
    return versions;
}
