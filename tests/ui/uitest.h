#ifndef VX_TESTS_UI_UITEST_H
#define VX_TESTS_UI_UITEST_H

// Window tests of the shared dialogs: the process runs in a temporary HOME (the settings
// store lives there), and every test ends with no window left and the box slots empty.

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/string.h>

#include <initializer_list>

class UiTest : public testing::Test
{
protected:
    void TearDown() override;

    // A shown frame at a known place, as the main window would be.
    wxFrame* MakeFrame(const wxString& title = "Vossmere", const wxRect& rect = wxRect(100, 80, 640, 480));

    // Pumps the event loop until no top-level window but the listed ones is left.
    static bool WaitForWindowsGone();
};

// The top-level window of that class most recently opened, or null.
template <typename T>
T* FindTopLevel()
{
    T* found = nullptr;
    for (wxWindow* win : wxTopLevelWindows)
        if (T* t = dynamic_cast<T*>(win); t && !t->IsBeingDeleted())
            found = t;
    return found;
}

// The pixels of an icon or bitmap, for comparing pictures.
wxImage Pixels(const wxBitmap& bitmap);
// Whether two pictures show the same: equal sizes, transparency, and colours wherever
// they are not transparent.
bool SamePicture(const wxBitmap& a, const wxBitmap& b);

wxArrayString Strings(std::initializer_list<const char*> texts);

// A window's one icon; the null icon when it has none (or several).
wxIcon WindowIcon(const wxTopLevelWindow& window);

// The screen rectangle's centre.
wxPoint Centre(const wxRect& rect);

#endif
