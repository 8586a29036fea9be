#include "ui/vossmereapp.h"

#include "core/wxtranslationhelper.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

bool VossmereApp::SelectLanguage()
{
    if (m_translationhelper == nullptr)
        return false;
    wxArrayString names;
    wxArrayLong identifiers;
    int index = 0;
    m_translationhelper->GetInstalledLanguages(names, identifiers, index);
    if (!m_translationhelper->AskUserForLanguage(names, identifiers, index))
        return false;
    m_translationhelper->Save();
    return true;
}
