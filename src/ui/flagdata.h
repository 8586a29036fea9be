#ifndef VX_UI_FLAGDATA_H
#define VX_UI_FLAGDATA_H

// The flag table: one 16x16 XPM picture per country code, sorted by code, ended by a row
// of nulls. A row's position is its flag index.

struct FlagData {
    const char* code; // UTF-8
    const char* const* xpm;
};

extern const FlagData kFlags[];

#endif
