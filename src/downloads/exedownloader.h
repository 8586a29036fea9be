#ifndef VX_DOWNLOADS_EXEDOWNLOADER_H
#define VX_DOWNLOADS_EXEDOWNLOADER_H

// The self-updater's release download, on a detached thread of its own: it fetches the
// archive and its detached signature, checks the signature against the release key and
// only then unpacks the very bytes it checked into its folder. No answer larger than its
// limit is read. The outcome goes to the global event handler as ExeDownloadEvt (dropped
// when the handler is gone): 0 ready to install, the fetch's error number when a request
// failed, -1 when what was fetched cannot be installed.

#include "core/eventposttarget.h"

#include <wx/string.h>
#include <wx/thread.h>

#include <memory>
#include <string>

class ExeDownloader
{
public:
    // The release at path on host:port, saved as archive; public_key as the store holds it.
    ExeDownloader(const wxString& host, int port, const wxString& path, const wxString& archive,
                  const wxString& public_key);

    ExeDownloader(const ExeDownloader&) = delete;
    ExeDownloader& operator=(const ExeDownloader&) = delete;

    class ExeDownloaderThread : public wxThread
    {
    public:
        ExeDownloaderThread(const wxString& host, int port, const wxString& path, const wxString& archive,
                            const wxString& public_key, std::shared_ptr<EventPostTarget> target);

        ExitCode Entry() override;
        bool UnpackArchive();

    private:
        // 0 when the archive is fetched whole and signed by the release key.
        int FetchSigned();

        const wxString m_archive;
        const wxString m_host;
        const int m_port;
        const wxString m_path;
        const wxString m_public_key;
        const std::shared_ptr<EventPostTarget> m_target;
        // The archive as it was checked: what is unpacked.
        std::string m_release;
    };

    static constexpr int kNotInstallable = -1;

private:
    ExeDownloaderThread* m_thread;
};

#endif
