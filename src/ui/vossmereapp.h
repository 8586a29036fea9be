#ifndef VX_UI_VOSSMEREAPP_H
#define VX_UI_VOSSMEREAPP_H

// The lobby program's application object, as far as its windows call it.

#include <wx/app.h>

class wxTranslationHelper;

class VossmereApp : public wxApp
{
public:
    // The Help menu's language choice: lists the installed languages, lets the user choose
    // and stores the choice. True when one was chosen (it takes effect at the next start).
    bool SelectLanguage();

protected:
    // Made at start-up; none while the translations are not set up.
    wxTranslationHelper* m_translationhelper = nullptr;
};

#endif
