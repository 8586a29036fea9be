/*
 * Builds a signed update release in memory and publishes it as routes of the fake web server.
 * ServeDemoUpdate raises the program's own version, packs the program with the catalogues
 * AddFolder collects, and signs the archive. The version text is switched last, so a client may
 * ask at any moment.
 */
#include "support/demolobby/demoupdate.h"

#include "core/version.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/releasekey/releasekey.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The catalogues below the folder, as "locale/..." members with their folders first.
void AddFolder(const wxString& folder, const std::string& prefix, std::vector<ZipMember>& members)
{
    // Added before the folder is opened, so an unreadable folder still leaves its entry. The
    // prefix must end in a slash, since names are appended directly.
    members.push_back({prefix, std::string()});
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString name;
    // Without wxDIR_DOTDOT the listing omits "." and "..", which would make the recursion endless.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        const wxString path = folder + "/" + name;
        const std::string member = prefix + std::string(name.utf8_str());
        if (wxDirExists(path))
            AddFolder(path, member + "/", members);
        else
            members.push_back({member, ReadFileBytes(path)});
    }
}

} // namespace

std::string DemoOwnVersion()
{
    // Without a space, find gives npos and substr keeps the whole text.
    const std::string text = kVersionText;
    return text.substr(0, text.find(' '));
}

std::string DemoNewerVersion()
{
    const std::string own = DemoOwnVersion();
    // Only the last part is raised, as a number: 1.4.9 gives 1.4.10. Without a dot the head stays
    // empty, so 7 gives 8.
    const size_t dot = own.rfind('.');
    const std::string last = own.substr(dot == std::string::npos ? 0 : dot + 1);
    const std::string head = dot == std::string::npos ? std::string() : own.substr(0, dot + 1);
    return head + std::to_string(std::strtol(last.c_str(), nullptr, 10) + 1);
}

bool ServeDemoUpdate(FakeHttpServer& http, const DemoUpdate& update)
{
    if (!update.offer) {
        http.SetBody("/latest.txt", DemoOwnVersion() + "\n");
        return true;
    }
    // Until the release is ready the host announces the own version, so an early check
    // ends silently instead of failing on a missing archive.
    http.SetBody("/latest.txt", DemoOwnVersion() + "\n");
    const std::string version = DemoNewerVersion();
    const std::string program = ReadFileBytes(wxString::FromUTF8(update.program));
    const std::string key = ReadReleasePrivateKey(update.key_file);
    // An empty read counts as missing; a missing catalogue folder does not stop the release.
    if (program.empty() || key.empty()) {
        std::fprintf(stderr, "demo server: no update to offer (%s)\n",
                     program.empty() ? "the program is not built" : "no demo release key");
        return false;
    }
    std::vector<ZipMember> members = {{"vossmere.exe", program}};
    AddFolder(wxString::FromUTF8(update.locale), "locale/", members);
    const std::string archive = BuildZip(members);
    const std::string path = "/windows/vossmere-" + version + "-win32.zip";
    http.SetBody(path, archive);
    // The signature covers the exact bytes served at the path above.
    http.SetBody(path + ".sig", SignRelease(archive, key));
    http.SetBody("/latest.txt", version + "\n");
    return true;
}
