/*
 * Runs one download from start to outcome on a worker thread. The constructor copies the request
 * into the thread and starts it; Entry splits the URL, fetches to disk, unpacks if the caller
 * wants to be notified, and posts one event with the text to show. The worker reaches the rest of
 * the program through the shared post target, which it co-owns, so the target outlives the
 * HttpDownloader if need be.
 */
#include "downloads/httpdownloader.h"

#include "core/globalevthandler.h"
#include "downloads/httpfetch.h"
#include "downloads/zipunpack.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <exception>
#include <utility>

void PostFromThread(EventPostTarget& target, wxEventType type, int id, int code, const wxString& text)
{
    auto* event = new wxCommandEvent(type, id);
    event->SetInt(code);
    // The string's own copy: the worker thread's one must not be shared with the queue.
    event->SetString(wxString(text.wc_str()));
    target.Post(event);
}

HttpDownloader::HttpDownloader(const wxString& url, const wxString& destination, bool notify,
                               const wxString& failure_text, const wxString& success_text, int port)
    : m_thread(new HttpDownloaderThread(url, destination, notify, failure_text, success_text, port,
                                        globalevthandler().PostTarget()))
{
    // A detached thread deletes itself when it ends, but one that never started does not, so it is
    // deleted here. Once Run has succeeded the object may vanish at any moment and the pointer
    // must not be used.
    if (m_thread->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("The download thread of %s could not be started.", url);
        delete m_thread;
        m_thread = nullptr;
    }
}

// Each string is rebuilt from its characters, so the thread shares no string buffer with the
// caller, who may go on using its own.
HttpDownloader::HttpDownloaderThread::HttpDownloaderThread(const wxString& url, const wxString& destination,
                                                           bool notify, const wxString& failure_text,
                                                           const wxString& success_text, int port,
                                                           std::shared_ptr<EventPostTarget> target)
    : wxThread(wxTHREAD_DETACHED), m_destination(destination.wc_str()), m_url(url.wc_str()), m_notify(notify),
      m_failure_text(failure_text.wc_str()), m_success_text(success_text.wc_str()), m_port(port),
      m_target(std::move(target))
{
}

wxThread::ExitCode HttpDownloader::HttpDownloaderThread::Entry()
{
    // "host/maps/a.zip" gives the host "host" and the path "/maps/a.zip"; without a slash the
    // whole text is the host and the path is "/".
    const wxString host = m_url.BeforeFirst('/');
    const wxString path = "/" + m_url.AfterFirst('/');
    // Stands if the fetch throws before it returns a code, so the failure text then shows 99.
    int code = HTTP_FETCH_OTHER;
    try {
        // Of any size: it only goes to disk.
        code = HttpFetchToFile(host, m_port, path, m_destination, kHttpNoLimit);
        if (code == HTTP_FETCH_OK) {
            // Without notification the file is left as it came: the unpacking below is skipped
            // too.
            if (!m_notify)
                return 0;
            wxString text = m_success_text;
            if (text.empty()) {
                if (UnpackArchive())
                    text = m_url + _("\nsuccessfully unzipped in:\n") + m_destination;
                else
                    text = m_url + _("\nsuccessfully saved to:\n") + m_destination +
                           _("\n unzipping failed, please correct manually");
            } else {
                UnpackArchive();
            }
            PostFromThread(*m_target, DownloadCompleteEvt, static_cast<int>(GetId()), 0, text);
            return 0;
        }
    } catch (const std::exception&) {
        wxLogMessage("%s", "exception on download of" + m_url);
    }
    if (!m_notify)
        return 0;
    wxString text = m_failure_text;
    if (text.empty())
        text = _("Could not save\n") + m_url + _("\nto:\n") + m_destination;
    // The code goes into the text and also into the event's integer, so a handler need not parse
    // the message: a 404 answer gives 6 in both.
    text += _("\nError number: ") + wxString::Format("%d", code);
    PostFromThread(*m_target, DownloadFailedEvt, static_cast<int>(GetId()), code, text);
    return 0;
}

// The contents land in the folder that holds the archive. On false, Entry's default text says that
// the file was saved but not unzipped.
bool HttpDownloader::HttpDownloaderThread::UnpackArchive()
{
    return UnpackZipArchive(m_destination, FolderOfFile(m_destination), false);
}
