/*
 * Builds each options icon from image bytes embedded in the program; every call passes the array
 * and its size to BitmapFromMemory, caching nothing here.
 */
#include "options/optionsicons.h"

#include "ui/uiutils.h"

#include "optionsiconimages.h"

wxBitmap TarnelOptionsIcon() { return BitmapFromMemory(options_tarnel_png, options_tarnel_png_size); }

wxBitmap P2POptionsIcon() { return BitmapFromMemory(options_p2p_png, options_p2p_png_size); }

wxBitmap ChatOptionsIcon() { return BitmapFromMemory(options_chat_png, options_chat_png_size); }

wxBitmap GeneralOptionsIcon() { return BitmapFromMemory(options_general_png, options_general_png_size); }
