/*
 * Downloads a release, checks it and unpacks it on a detached thread. The constructor starts the
 * thread, whose Entry calls FetchSigned, then UnpackArchive, and finally posts one event with the
 * resulting code. FetchSigned leaves the archive's bytes in m_release, and UnpackArchive works
 * from that memory, not from the file.
 */
#include "downloads/exedownloader.h"

#include "core/globalevthandler.h"
#include "downloads/httpdownloader.h"
#include "downloads/httpfetch.h"
#include "downloads/releasesignature.h"
#include "downloads/updateversion.h"
#include "downloads/zipunpack.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <cstdint>
#include <exception>
#include <utility>

namespace {

// The whole file, when it holds no more than limit bytes.
bool ReadBoundedFile(const wxString& path, std::uint64_t limit, std::string& data)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    // Checked before the resize, so the limit also bounds the memory taken.
    if (length < 0 || static_cast<std::uint64_t>(length) > limit)
        return false;
    data.resize(static_cast<size_t>(length));
    if (file.Read(&data[0], data.size()) != data.size())
        return false;
    // A file grown since its length was taken is not what was fetched.
    char more = 0;
    // If 10 bytes were measured and the file now has 12, this extra read returns 1 and the file is
    // refused.
    return file.Read(&more, 1) == 0 && !file.Error();
}

} // namespace

ExeDownloader::ExeDownloader(const wxString& host, int port, const wxString& path, const wxString& archive,
                             const wxString& public_key)
    : m_thread(new ExeDownloaderThread(host, port, path, archive, public_key, globalevthandler().PostTarget()))
{
    // A detached thread deletes itself only once it has run, so after a failed start the object
    // must be deleted here.
    if (m_thread->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("The update download thread could not be started.");
        delete m_thread;
        m_thread = nullptr;
        // The listener gets an outcome in this case too, with 0 in place of a thread id.
        PostFromThread(*globalevthandler().PostTarget(), ExeDownloadEvt, 0, kNotInstallable, wxEmptyString);
    }
}

// Building the strings from wc_str() gives the thread character buffers of its own, not shared
// with the caller's strings.
ExeDownloader::ExeDownloaderThread::ExeDownloaderThread(const wxString& host, int port, const wxString& path,
                                                        const wxString& archive, const wxString& public_key,
                                                        std::shared_ptr<EventPostTarget> target)
    : wxThread(wxTHREAD_DETACHED), m_archive(archive.wc_str()), m_host(host.wc_str()), m_port(port),
      m_path(path.wc_str()), m_public_key(public_key.wc_str()), m_target(std::move(target))
{
}

int ExeDownloader::ExeDownloaderThread::FetchSigned()
{
    const int code = HttpFetchToFile(m_host, m_port, m_path, m_archive, kReleaseArchiveLimit);
    if (code != HTTP_FETCH_OK)
        return code;
    std::string signature;
    const int signature_code =
        HttpFetchToMemory(m_host, m_port, m_path + kReleaseSignatureSuffix, signature, kReleaseSignatureLimit);
    // The fetch's own code is passed on, so a missing signature is reported as a failed request
    // and not as kNotInstallable.
    if (signature_code != HTTP_FETCH_OK) {
        wxLogError("The release's signature could not be fetched (error %d).", signature_code);
        return signature_code;
    }
    if (!ReadBoundedFile(m_archive, kReleaseArchiveLimit, m_release)) {
        wxLogError("%s", "The release archive could not be read: " + m_archive);
        return kNotInstallable;
    }
    wxString why;
    if (!VerifyReleaseSignature(m_release, signature, m_public_key, why)) {
        // The text goes through "%s" so that a percent sign in it is not taken for a format.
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
        // The code tells where the exception arose: from FetchSigned it is still HTTP_FETCH_OTHER
        // and stays so, while from the unpacking it is HTTP_FETCH_OK and must not be reported as
        // success.
        if (code == HTTP_FETCH_OK)
            code = kNotInstallable;
    }
    // Swapping with an empty string releases the archive's memory, which clear() need not do.
    std::string().swap(m_release);
    // Posted last, so the unpacking is over when the handler learns of it.
    PostFromThread(*m_target, ExeDownloadEvt, static_cast<int>(GetId()), code, wxEmptyString);
    return 0;
}

bool ExeDownloader::ExeDownloaderThread::UnpackArchive()
{
    return UnpackZipData(m_release, FolderOfFile(m_archive), true);
}
