#include "ui/iconimagelist.h"

#include <cstring>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "core/globalobjectholder.h"

namespace {

const char* const kSortUpXpm[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "       ..       ",
    "      ....      ",
    "     ......     ",
    "    ........    ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
};

// Nothing at all: every pixel transparent.
wxBitmap BlankPicture()
{
    wxImage blank(16, 16);
    blank.InitAlpha();
    memset(blank.GetAlpha(), 0, 16 * 16);
    return wxBitmap(blank);
}

} // namespace

IconImageList::IconImageList() : wxImageList(16, 16, true, 1)
{
    const wxImage up(kSortUpXpm);
    IconSortUp = Add(wxBitmap(up));
    IconSortDown = Add(wxBitmap(up.Mirror(false)));
    IconBlank = Add(BlankPicture());
}

IconImageList& icons()
{
    static GlobalObjectHolder<IconImageList> holder;
    return holder.GetInstance();
}
