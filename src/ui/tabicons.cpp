/*
 * Looks up a page's embedded PNG data in a table and decodes it into a bitmap on each call.
 */
#include "ui/tabicons.h"

#include "ui/uiutils.h"

#include "tabiconimages.h"

#include <cstddef>

namespace {

struct EmbeddedPicture
{
    const unsigned char* data;
    const size_t& size;
};

// The rows must keep the order of TabIconPage, since the page number is the index.
const EmbeddedPicture kPictures[TAB_ICON_COUNT] = {
    {chat_png, chat_png_size},       {multiplayer_png, multiplayer_png_size}, {singleplayer_png, singleplayer_png_size},
    {options_png, options_png_size}, {replays_png, replays_png_size},         {downloads_png, downloads_png_size},
};

} // namespace

wxBitmap TabIcon(int page)
{
    if (page < 0 || page >= TAB_ICON_COUNT)
        return wxNullBitmap;
    return BitmapFromMemory(kPictures[page].data, kPictures[page].size);
}
