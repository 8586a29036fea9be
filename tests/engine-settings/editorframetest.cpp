/*
 * Runs the real settings frame against a library and a writable folder of the test's own. SetUp
 * clears the global stores and keys before it stores the library's path, and TearDown destroys the
 * frames before it unloads the library. Frames are held by weak reference, so one that a test has
 * already closed reads as null. EngineFile and StoreFile read from disk, so they show what was
 * saved and not what is in memory.
 */
#include "engine-settings/editorframetest.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings/enginevalues.h"
#include "support/eventloop.h"
#include "support/temporaryhome.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <functional>

namespace {

wxString ReadText(const wxString& path)
{
    wxString text;
    if (wxFileExists(path)) {
        wxFFile file(path, "rb");
        file.ReadAll(&text, wxConvUTF8);
    }
    return text;
}

} // namespace

void EditorFrameTest::SetUp()
{
    char pattern[] = "/tmp/vx-editorframe-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_writable = m_root + "/writable";
    // Set before a frame can load the library.
    setenv("CORVANE_WRITABLE_DIR", m_writable.utf8_string().c_str(), 1);
    corvanelib().Unload();
    engine_int_values.clear();
    engine_float_values.clear();
    engine_settings_changed = false;
    Settings& store = settings();
    store.DeleteGroupAt("/Kelvane");
    store.DeleteGroupAt("/GUI/SETTINGSFRAME");
    store.DeleteGroupAt("/Tarnel");
    UseLibrary(CORVANE_STANDIN_FULL);
}

void EditorFrameTest::TearDown()
{
    for (auto& frame : m_frames) {
        if (frame) {
            EXPECT_TRUE(DestroyAndWait(frame.get()));
        }
    }
    m_frames.clear();
    PumpFor(20);
    corvanelib().Unload();
    engine_int_values.clear();
    engine_float_values.clear();
    engine_settings_changed = false;
    unsetenv("CORVANE_WRITABLE_DIR");
    // Silences wx's log messages about the folder's removal until the function ends.
    wxLogNull quiet;
    wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
}

void EditorFrameTest::UseLibrary(const wxString& path)
{
    Settings& store = settings();
    store.SetCorvanePath(store.GetCurrentTarnelIndex(), path);
}

settings_frame* EditorFrameTest::Open()
{
    auto* frame = new settings_frame(nullptr, wxID_ANY, "Kelvane");
    m_frames.emplace_back(frame);
    frame->Show();
    PumpUntil([frame] { return frame->IsShownOnScreen(); });
    PumpFor(20);
    return frame;
}

void EditorFrameTest::Close(settings_frame* frame)
{
    EXPECT_TRUE(DestroyAndWait(frame));
}

bool EditorFrameTest::Gone(const wxWeakRef<settings_frame>& frame)
{
    return PumpUntil([&frame] { return !frame; });
}

std::map<wxString, wxString> EditorFrameTest::EngineFile() const
{
    std::map<wxString, wxString> values;
    wxStringTokenizer lines(ReadText(EngineFilePath()), "\n");
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        // Only the first '=' splits, so "a=b=c" gives "a" the value "b=c". A line without '='
        // becomes a name with an empty value, and a repeated name keeps its last value.
        values[line.BeforeFirst('=')] = line.AfterFirst('=');
    }
    return values;
}

wxString EditorFrameTest::StoreFile()
{
    return ReadText(settings().GetChosenPath());
}
