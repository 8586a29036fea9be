#include "downloads/exedownloader.h"

#include "core/globalevthandler.h"
#include "downloads/httpdownloader.h"
#include "downloads/httpfetch.h"
#include "downloads/releasesignature.h"
#include "downloads/updateversion.h"
#include "downloads/zipunpack.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <exception>

namespace {

bool ReadWholeFile(const wxString& path, std::string& data)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    data.clear();
    char buffer[65536];
    size_t got = 0;
    while ((got = file.Read(buffer, sizeof(buffer))) > 0)
        data.append(buffer, got);
    return !file.Error();
}

} // namespace

ExeDownloader::ExeDownloader(const wxString& host, int port, const wxString& path, const wxString& archive,
                             const wxString& public_key)
    : m_thread(new ExeDownloaderThread(host, port, path, archive, public_key, globalevthandler()))
{
    if (m_thread->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("The update download thread could not be started.");
        delete m_thread;
        m_thread = nullptr;
        PostFromThread(globalevthandler(), ExeDownloadEvt, 0, kNotInstallable, wxEmptyString);
    }
}

ExeDownloader::ExeDownloaderThread::ExeDownloaderThread(const wxString& host, int port, const wxString& path,
                                                        const wxString& archive, const wxString& public_key,
                                                        wxEvtHandler& target)
    : wxThread(wxTHREAD_DETACHED), m_archive(archive.wc_str()), m_host(host.wc_str()), m_port(port),
      m_path(path.wc_str()), m_public_key(public_key.wc_str()), m_target(target)
{
}

int ExeDownloader::ExeDownloaderThread::FetchSigned()
{
    const int code = HttpFetchToFile(m_host, m_port, m_path, m_archive);
    if (code != HTTP_FETCH_OK)
        return code;
    std::string signature;
    const int signature_code = HttpFetchToMemory(m_host, m_port, m_path + kReleaseSignatureSuffix, signature);
    if (signature_code != HTTP_FETCH_OK) {
        wxLogError("The release's signature could not be fetched (error %d).", signature_code);
        return signature_code;
    }
    std::string data;
    if (!ReadWholeFile(m_archive, data)) {
        wxLogError("%s", "The release archive could not be read: " + m_archive);
        return kNotInstallable;
    }
    wxString why;
    if (!VerifyReleaseSignature(data, signature, m_public_key, why)) {
        wxLogError("%s", "The release is not installed: " + why + ".");
        return kNotInstallable;
    }
    return HTTP_FETCH_OK;
}

wxThread::ExitCode ExeDownloader::ExeDownloaderThread::Entry()
{
    int code = HTTP_FETCH_OTHER;
    try {
        code = FetchSigned();
        // A release unpacked only in part is never installed.
        if (code == HTTP_FETCH_OK && !UnpackArchive()) {
            wxLogError("%s", "The release archive could not be unpacked whole: " + m_archive);
            code = kNotInstallable;
        }
    } catch (const std::exception&) {
        wxLogMessage("%s", "exception on download of" + m_host + m_path);
        if (code == HTTP_FETCH_OK)
            code = kNotInstallable;
    }
    PostFromThread(m_target, ExeDownloadEvt, static_cast<int>(GetId()), code, wxEmptyString);
    return 0;
}

bool ExeDownloader::ExeDownloaderThread::UnpackArchive()
{
    return UnpackZipArchive(m_archive, FolderOfFile(m_archive), true);
}
