#ifndef VX_DOWNLOADS_HTTPDOWNLOADER_H
#define VX_DOWNLOADS_HTTPDOWNLOADER_H

// Fetches one file over HTTP on a detached thread of its own and, when asked to notify,
// unpacks it as a ZIP archive beside the destination and tells the user through the
// global event handler ("Download complete" or "Download failed"). There is no cancel;
// destroying the owner leaves the thread running to its end, which deletes itself; an
// outcome that comes after the handler is gone is dropped.

#include "core/eventposttarget.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <memory>

// Hands an event to the target's handler from a worker thread, as its own copy.
void PostFromThread(EventPostTarget& target, wxEventType type, int id, int code, const wxString& text);

class HttpDownloader
{
public:
    // url: host, "/", path, without a scheme. Empty texts mean the default messages.
    HttpDownloader(const wxString& url, const wxString& destination, bool notify,
                   const wxString& failure_text = wxEmptyString, const wxString& success_text = wxEmptyString,
                   int port = 80);

    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    class HttpDownloaderThread : public wxThread
    {
    public:
        HttpDownloaderThread(const wxString& url, const wxString& destination, bool notify,
                             const wxString& failure_text, const wxString& success_text, int port,
                             std::shared_ptr<EventPostTarget> target);

        ExitCode Entry() override;
        bool UnpackArchive();

    private:
        const wxString m_destination;
        const wxString m_url;
        const bool m_notify;
        const wxString m_failure_text;
        const wxString m_success_text;
        const int m_port;
        const std::shared_ptr<EventPostTarget> m_target;
    };

private:
    HttpDownloaderThread* m_thread;
};

#endif
