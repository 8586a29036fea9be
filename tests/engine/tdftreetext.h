#ifndef VX_TESTS_ENGINE_TDFTREETEXT_H
#define VX_TESTS_ENGINE_TDFTREETEXT_H

// What the TDF tests compare of a tree: its children's names in order and its saved text.

#include "engine/tdfcontainer.h"

#include <vector>

inline std::vector<wxString> Names(const PDataList& list)
{
    std::vector<wxString> names;
    for (PNode node = list->First(); node != list->End(); node = list->Next(node))
        names.push_back(node->GetName());
    return names;
}

inline wxString Saved(const PDataList& list)
{
    wxString text;
    TDFWriter writer(text);
    list->Save(writer);
    return text;
}

#endif
