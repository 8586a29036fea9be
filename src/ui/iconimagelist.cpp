#include "ui/iconimagelist.h"

#include <wx/bitmap.h>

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

const char* const kSortDownXpm[] = {
    "16 16 2 1",
    "  c None",
    ". c #000000",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "    ........    ",
    "     ......     ",
    "      ....      ",
    "       ..       ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
};

const char* const kBlankXpm[] = {
    "16 16 1 1",
    "  c None",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
};

} // namespace

IconImageList::IconImageList() : wxImageList(16, 16, true, 1)
{
    IconSortUp = Add(wxBitmap(kSortUpXpm));
    IconSortDown = Add(wxBitmap(kSortDownXpm));
    IconBlank = Add(wxBitmap(kBlankXpm));
}

IconImageList& icons()
{
    static GlobalObjectHolder<IconImageList> holder;
    return holder.GetInstance();
}
