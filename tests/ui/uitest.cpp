/*
 * Supplies what window tests share: a teardown that closes what a test left open, a frame that is
 * given time to appear, and helpers for comparing pictures. Showing and destroying windows finish
 * only as events are processed, so both MakeFrame and the teardown pump the event loop.
 * SamePicture reads its pixels through Pixels, which turns an invalid bitmap into an invalid
 * image.
 */
#include "ui/uitest.h"

#include "support/eventloop.h"
#include "support/temporaryhome.h"
#include "ui/customdialogs.h"



void UiTest::TearDown()
{
    CloseGlobalMessageBoxes();
    SetLobbyBoxParent(nullptr);
    SetEditorBoxParent(nullptr);
    // Destroy only schedules a top-level window for deletion, so the list can be walked here. The
    // windows leave it while WaitForWindowsGone pumps events.
    for (wxWindow* win : wxTopLevelWindows)
        win->Destroy();
    EXPECT_TRUE(WaitForWindowsGone());
}

wxFrame* UiTest::MakeFrame(const wxString& title, const wxRect& rect)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, title, rect.GetPosition(), rect.GetSize());
    frame->Show();
    PumpUntil([frame] { return frame->IsShownOnScreen(); });
    return frame;
}

bool UiTest::WaitForWindowsGone()
{
    return PumpUntil([] { return wxTopLevelWindows.empty(); });
}

wxImage Pixels(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

bool SamePicture(const wxBitmap& a, const wxBitmap& b)
{
    wxImage x = Pixels(a);
    wxImage y = Pixels(b);
    // Two invalid bitmaps do not count as equal. Comparing sizes first also keeps the loops below
    // inside both images.
    if (!x.IsOk() || !y.IsOk() || x.GetSize() != y.GetSize())
        return false;
    // A mask colour is chosen anew for every conversion: compare transparency instead.
    for (wxImage* image : {&x, &y})
        if (!image->HasAlpha())
            image->InitAlpha();
    for (int py = 0; py < x.GetHeight(); ++py)
        for (int px = 0; px < x.GetWidth(); ++px) {
            if (x.GetAlpha(px, py) != y.GetAlpha(px, py))
                return false;
            if (x.GetAlpha(px, py) != 0 && (x.GetRed(px, py) != y.GetRed(px, py) ||
                                            x.GetGreen(px, py) != y.GetGreen(px, py) ||
                                            x.GetBlue(px, py) != y.GetBlue(px, py)))
                return false;
        }
    return true;
}

wxIcon WindowIcon(const wxTopLevelWindow& window)
{
    const wxIconBundle& icons = window.GetIcons();
    return icons.GetIconCount() == 1 ? icons.GetIconByIndex(0) : wxIcon();
}

wxPoint Centre(const wxRect& rect)
{
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

wxArrayString Strings(std::initializer_list<const char*> texts)
{
    wxArrayString strings;
    for (const char* text : texts)
        strings.push_back(wxString::FromUTF8(text));
    return strings;
}
