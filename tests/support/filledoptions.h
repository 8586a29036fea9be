#ifndef VX_TESTS_SUPPORT_FILLEDOPTIONS_H
#define VX_TESTS_SUPPORT_FILLEDOPTIONS_H

// Text options, as a game or map would declare them, put into a battle's wrapper by the
// test beside the built-in ones.

#include "content/optionswrapper.h"

#include <wx/string.h>

class FilledOptions : public OptionsWrapper
{
public:
    FilledOptions& Put(int group, const wxString& key, const wxString& value)
    {
        OwnGroup(group).strings[key] = StringOption(key, key, wxString(), value, 0, wxString(), wxString());
        return *this;
    }
};

#endif
