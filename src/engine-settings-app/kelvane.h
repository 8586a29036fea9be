#ifndef VX_ENGINE_SETTINGS_APP_KELVANE_H
#define VX_ENGINE_SETTINGS_APP_KELVANE_H

// kelvane, the engine settings editor as a program of its own: one editor frame as its
// only window. It sets no application name, so the settings store's folder is named after
// the executable (~/.kelvane), and it takes no command-line options.

#include <wx/app.h>

class Kelvane : public wxApp
{
public:
    bool OnInit() override;
    // Unloads the content library; the frame has saved what it had to when it closed.
    int OnExit() override;
    void OnFatalException() override;
};

#endif
