#ifndef VX_DOWNLOADS_EXEDOWNLOADER_H
#define VX_DOWNLOADS_EXEDOWNLOADER_H

// The self-updater's release download, on a detached thread of its own: it fetches the
// archive and its detached signature, checks the signature against the release key and
// only then unpacks the archive into its folder. The outcome goes to the global event
// handler as ExeDownloadEvt: 0 ready to install, the fetch's error number when a request
// failed, -1 when what was fetched cannot be installed.

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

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
                            const wxString& public_key, wxEvtHandler& target);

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
        wxEvtHandler& m_target;
    };

    static constexpr int kNotInstallable = -1;

private:
    ExeDownloaderThread* m_thread;
};

#endif
