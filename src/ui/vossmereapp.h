#ifndef VX_UI_VOSSMEREAPP_H
#define VX_UI_VOSSMEREAPP_H

// The lobby program's application object: the start-up (log, sockets, image and archive
// handlers, translations, the configuration, the content-cache wipe and the settings
// upgrades, the controller and its main window, the first-start set-up, the download
// system's auto start, the main timer, the replay list), the controller's 100 ms tick and
// the shutdown. It takes no command-line options. User-interface thread only.

#include <wx/app.h>

class wxTimer;
class wxTimerEvent;
class wxTranslationHelper;

class VossmereApp : public wxApp
{
public:
    // The main timer's id; its events come to the application.
    static constexpr int kTimerId = 101;

    VossmereApp();
    ~VossmereApp() override;

    // The start-up sequence; always true. Nothing is caught: a failing step ends the
    // program.
    bool OnInit() override;
    // The shutdown after the main loop; always 0.
    int OnExit() override;

    // The Help menu's language choice: lists the installed languages, lets the user choose
    // and stores the choice. True when one was chosen (it takes effect at the next start).
    bool SelectLanguage();

    // The first start's data-folder wizard: leaves the engine's data folder as it is, makes
    // a folder tree of the user's choice, or takes a folder the user has.
    void FirstTimeWizard();

protected:
    void OnTimer(wxTimerEvent& event);

    // The first start after the main window is shown: welcome, data folder, defaults,
    // notices, key bindings, the older client's settings and the options page.
    void FirstStartSetUp();
    // Made when missing, for the user alone.
    static void MakeUserDataFolder();

    wxTimer* m_timer = nullptr;
    // Made at start-up; none while the translations are not set up.
    wxTranslationHelper* m_translationhelper = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// wxGetApp(): the running application, defined by the program's entry (main.cpp).
wxDECLARE_APP(VossmereApp);

#endif
