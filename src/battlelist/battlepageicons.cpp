/*
 * Hands out the notebook tab pictures, which are compiled into the program as XPM text, so no
 * image file is read at run time. BattlePageBitmap picks the array for a page and builds a new
 * wxBitmap from it on each call; the arrays themselves are constant and shared.
 */
#include "battlelist/battlepageicons.h"

namespace {

// Blade, its outline, the guard and the grip.
const char* const kSword[] = {
    "12 12 5 1",
    ". c None",
    "d c #404050",
    "g c #C8CCD8",
    "y c #D0A020",
    "b c #7A4A20",
    "..........dd",
    ".........dgd",
    "........dgd.",
    ".......dgd..",
    "......dgd...",
    ".....dgd....",
    ".y..dgd.....",
    "..yygd......",
    "...yy.......",
    "..byyy......",
    ".bb..y......",
    "bb..........",
};

// The first string gives width, height, colours and characters per pixel: here 12 by 12, five
// colours, one character. Five colour lines and twelve rows of twelve characters must follow, or
// the picture cannot be parsed.
const char* const kCrossedSwords[] = {
    "12 12 5 1",
    ". c None",
    "d c #404050",
    "g c #C8CCD8",
    "y c #D0A020",
    "b c #7A4A20",
    "dd........dd",
    "dgd......dgd",
    ".dgd....dgd.",
    "..dgd..dgd..",
    "...dgddgd...",
    "....dggd....",
    "....dggd....",
    "...yddddy...",
    "..yy....yy..",
    ".by......yb.",
    "bb........bb",
    "b..........b",
};

// With three colours the rows start right after the third colour line; adding a colour means
// raising the 3 as well.
const char* const kMap[] = {
    "12 12 3 1",
    ". c None",
    "k c #101010",
    "r c #E02020",
    "............",
    ".k.....k....",
    "............",
    "....k.....k.",
    "..r...r.....",
    "...r.r......",
    "....r...k...",
    "...r.r......",
    "..r...r.....",
    ".k.......k..",
    "............",
    "....k.......",
};

const char* const kClipboard[] = {
    "12 12 5 1",
    ". c None",
    "d c #505050",
    "g c #909090",
    "w c #F4F4F4",
    "l c #A0A0A0",
    "....dddd....",
    "..ggdggdgg..",
    ".gggddddggg.",
    ".gwwwwwwwwg.",
    ".gwllllllwg.",
    ".gwwwwwwwwg.",
    ".gwllllllwg.",
    ".gwwwwwwwwg.",
    ".gwllllwwwg.",
    ".gwwwwwwwwg.",
    ".gggggggggg.",
    "............",
};

} // namespace

wxBitmap BattlePageBitmap(BattlePageIcon icon)
{
    switch (icon) {
    case BATTLE_PAGE_ICON_LIST:
        return wxBitmap(kSword);
    case BATTLE_PAGE_ICON_ROOM:
        return wxBitmap(kCrossedSwords);
    case BATTLE_PAGE_ICON_MAP:
        return wxBitmap(kMap);
    case BATTLE_PAGE_ICON_OPTIONS:
        return wxBitmap(kClipboard);
    }
    // Reached just for a value outside the enumeration; the caller then gets an invalid bitmap,
    // for which IsOk() is false.
    return wxBitmap();
}
