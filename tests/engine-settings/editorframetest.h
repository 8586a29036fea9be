#ifndef VX_TESTS_ENGINE_SETTINGS_EDITORFRAMETEST_H
#define VX_TESTS_ENGINE_SETTINGS_EDITORFRAMETEST_H

// Window tests of the editor frame and its pages: each test gets its own engine settings
// file (the stand-in's, in a temporary writable folder), empty value stores and none of
// the editor's keys in the settings store, with the stand-in as the library of the engine
// version in use. Boxes are answered through their buttons.

#include "content/standinpaths.h"
#include "engine-settings/editordriving.h"
#include "engine-settings/settings_frame.h"

#include <gtest/gtest.h>

#include <wx/string.h>
#include <wx/weakref.h>

#include <map>
#include <vector>

class abstract_panel;
class wxComboBox;
class wxDialog;
class wxNotebook;
class wxSlider;
class wxWindow;

class EditorFrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the library's path for the engine version in use; the next frame loads it.
    void UseLibrary(const wxString& path);
    // A new frame as kelvane and the lobby make it, shown.
    settings_frame* Open();
    // Destroys the frame and waits until it is gone.
    void Close(settings_frame* frame);
    static bool Gone(const wxWeakRef<settings_frame>& frame);

    // The stand-in's engine settings file: name -> value.
    std::map<wxString, wxString> EngineFile() const;
    wxString EngineFilePath() const { return m_writable + "/tarnelsettings.cfg"; }
    // The settings store's file as text, empty when it does not exist.
    static wxString StoreFile();

    wxString m_root;
    wxString m_writable;
    StandinCalls m_calls;

private:
    std::vector<wxWeakRef<settings_frame>> m_frames;
};

#endif
