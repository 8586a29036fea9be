#ifndef VX_TESTS_SUPPORT_FINDNAMED_H
#define VX_TESTS_SUPPORT_FINDNAMED_H

#include <wx/string.h>
#include <wx/window.h>

// The first window of the class under the parent (itself included) with that name.
template <class W>
W* FindNamed(wxWindow& parent, const wxString& name)
{
    if (auto* own = dynamic_cast<W*>(&parent); own != nullptr && parent.GetName() == name)
        return own;
    for (wxWindow* child : parent.GetChildren())
        if (W* found = FindNamed<W>(*child, name))
            return found;
    return nullptr;
}

#endif
