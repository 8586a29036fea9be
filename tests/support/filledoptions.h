#ifndef VX_TESTS_SUPPORT_FILLEDOPTIONS_H
#define VX_TESTS_SUPPORT_FILLEDOPTIONS_H

// Options as loading puts them into a battle's wrapper, filled by the test.

#include "content/optionswrapper.h"

#include <wx/string.h>

class FilledOptions : public OptionsWrapper
{
public:
    FilledOptions& Put(int group, const wxString& key, const wxString& value)
    {
        m_groups[group].push_back({key, {key, value}});
        return *this;
    }
};

#endif
