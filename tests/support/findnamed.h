#ifndef VX_TESTS_SUPPORT_FINDNAMED_H
#define VX_TESTS_SUPPORT_FINDNAMED_H

#include "widgets/deferredchildren.h"

#include <wx/string.h>
#include <wx/window.h>

// The first window of the class under the parent (itself included) with that name; a
// window that builds children later builds them all first.
template <class W>
W* FindNamed(wxWindow& parent, const wxString& name)
{
    if (auto* deferred = dynamic_cast<DeferredChildren*>(&parent))
        deferred->CreateDeferredChildren();
    if (auto* own = dynamic_cast<W*>(&parent); own != nullptr && parent.GetName() == name)
        return own;
    for (wxWindow* child : parent.GetChildren())
        if (W* found = FindNamed<W>(*child, name))
            return found;
    return nullptr;
}

#endif
