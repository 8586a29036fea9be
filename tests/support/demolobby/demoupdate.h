#ifndef VX_TESTS_SUPPORT_DEMOLOBBY_DEMOUPDATE_H
#define VX_TESTS_SUPPORT_DEMOLOBBY_DEMOUPDATE_H

// The demo's version host and release, as routes of its web source. By default
// "/latest.txt" holds the program's own version, so a check ends silently. Offering an
// update, it announces a higher version and serves that release: a ZIP archive of the
// built program ("vossmere.exe") and its catalogues ("locale/"), and the archive's
// detached signature by the build folder's demo key.

#include <string>

class FakeHttpServer;

struct DemoUpdate
{
    bool offer = false;
    std::string program;     // the built executable
    std::string locale;      // its "locale" folder
    std::string key_file;    // the demo key pair (PEM)
};

// The own version number, and the higher one an offered update announces.
std::string DemoOwnVersion();
std::string DemoNewerVersion();

// False (with the reason on standard error) when the release cannot be made: the own
// version is announced then. Making the release of a large program takes a while; the
// higher version is announced only once it is served.
bool ServeDemoUpdate(FakeHttpServer& http, const DemoUpdate& update);

#endif
