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
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_writable = m_root + "/writable";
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

wxNotebook* EditorFrameTest::Notebook(wxWindow* frame)
{
    return dynamic_cast<wxNotebook*>(frame->FindWindow(kSettingsNotebookId));
}

std::vector<wxString> EditorFrameTest::Labels(wxWindow* frame)
{
    std::vector<wxString> labels;
    wxNotebook* notebook = Notebook(frame);
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        labels.push_back(notebook->GetPageText(i));
    return labels;
}

wxString EditorFrameTest::SelectedLabel(wxWindow* frame)
{
    wxNotebook* notebook = Notebook(frame);
    const int selected = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    return selected == wxNOT_FOUND ? wxString() : notebook->GetPageText(selected);
}

wxWindow* EditorFrameTest::Page(wxWindow* frame, int id)
{
    wxNotebook* notebook = Notebook(frame);
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        if (notebook->GetPage(i)->GetId() == id)
            return notebook->GetPage(i);
    return nullptr;
}

bool EditorFrameTest::Checked(wxWindow* frame, int item)
{
    auto* top = dynamic_cast<wxFrame*>(frame);
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    return bar && bar->FindItem(item) && bar->IsChecked(item);
}

bool EditorFrameTest::Choose(wxWindow* frame, int item)
{
    auto* top = dynamic_cast<wxFrame*>(frame);
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    wxMenu* menu = nullptr;
    wxMenuItem* entry = bar ? bar->FindItem(item, &menu) : nullptr;
    if (!entry)
        return false;
    int checked = -1;
    if (entry->IsCheck()) {
        entry->Check(!entry->IsChecked());
        checked = entry->IsChecked();
    } else if (entry->IsRadio()) {
        entry->Check(true);
        checked = 1;
    }
    menu->SendEvent(item, checked);
    return true;
}

bool EditorFrameTest::Select(wxComboBox* choice, const wxString& text)
{
    const int at = choice->FindString(text, true);
    if (at == wxNOT_FOUND)
        return false;
    choice->SetSelection(at);
    wxCommandEvent event(wxEVT_COMBOBOX, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(at);
    event.SetString(text);
    choice->GetEventHandler()->ProcessEvent(event);
    return true;
}

void EditorFrameTest::Slide(wxSlider* slider, int position)
{
    slider->SetValue(position);
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetEventObject(slider);
    event.SetInt(position);
    slider->GetEventHandler()->ProcessEvent(event);
}

wxString EditorFrameTest::BoxText(wxDialog& box)
{
    wxString text;
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                text += (text.empty() ? "" : "\n") + label->GetLabel();
            collect(child);
        }
    };
    collect(&box);
    return text;
}

std::map<wxString, wxString> EditorFrameTest::EngineFile() const
{
    std::map<wxString, wxString> values;
    wxStringTokenizer lines(ReadText(EngineFilePath()), "\n");
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        values[line.BeforeFirst('=')] = line.AfterFirst('=');
    }
    return values;
}

wxString EditorFrameTest::StoreFile()
{
    return ReadText(settings().GetChosenPath());
}
