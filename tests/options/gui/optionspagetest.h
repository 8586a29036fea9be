#ifndef VX_TESTS_OPTIONS_GUI_OPTIONSPAGETEST_H
#define VX_TESTS_OPTIONS_GUI_OPTIONSPAGETEST_H

// The options page in the running lobby's main window, with the stand-in engine and
// content library. Each test starts after the first start, with a scratch folder of its
// own; the engine profile, the library, portable mode and tooltips are put back after it.

#include "ui/lobby/lobbytest.h"

#include <wx/string.h>
#include <wx/window.h>

class MainOptionsTab;

class OptionsPageTest : public LobbyControllerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static MainOptionsTab& Options();
    // Brings that page of the options to the front, as the main window's Configure does.
    static void ShowPage(int page);
    static void PressApply();
    static void PressRestore();
    // Adds a page of the test's own to the options notebook, selected; removed after the test.
    void AddScratchPage(wxWindow* page, const wxString& label);
    // Removes it before the test ends.
    void TearDownScratch();

    // The configuration file as written, empty when there is none.
    static wxString ConfigFileText();
    // A folder of the test's own, and a file put there.
    wxString Scratch() const { return m_scratch; }
    wxString PutFile(const wxString& name, const wxString& source) const;

private:
    wxString m_scratch;
    wxString m_path;
    wxString m_cwd;
    wxWindow* m_scratch_page = nullptr;
};

// The title a native dialog shows.
wxString NativeTitle(wxWindow& dialog);

// The child window of that id and class, or null.
template <typename T>
T* Child(wxWindow& parent, int id)
{
    return dynamic_cast<T*>(parent.FindWindow(id));
}

// The first window of that class below the parent whose label is the text, or null.
template <typename T>
T* Labelled(wxWindow& parent, const wxString& label)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child); found && found->GetLabel() == label)
            return found;
        if (T* below = Labelled<T>(*child, label))
            return below;
    }
    return nullptr;
}

#endif
