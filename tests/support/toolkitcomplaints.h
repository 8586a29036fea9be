/*
 * Installs a GLib log handler for the "Gtk" domain with the object itself as user data, so each
 * message it receives is appended to the list that Lines() returns.
 */
#ifndef VX_TESTS_SUPPORT_TOOLKITCOMPLAINTS_H
#define VX_TESTS_SUPPORT_TOOLKITCOMPLAINTS_H

// GTK's complaints about how the program uses it (its criticals and warnings), kept while
// the object lives.

#include <gtk/gtk.h>

#include <string>
#include <vector>

class ToolkitComplaintCount
{
public:
    ToolkitComplaintCount()
        : m_handler(g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), Count, this))
    {
    }
    ~ToolkitComplaintCount() { g_log_remove_handler("Gtk", m_handler); }
    // A copy would remove the same handler id a second time, and the handler would still write to
    // the first object.
    ToolkitComplaintCount(const ToolkitComplaintCount&) = delete;
    ToolkitComplaintCount& operator=(const ToolkitComplaintCount&) = delete;
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    static void Count(const gchar*, GLogLevelFlags, const gchar* message, gpointer self)
    {
        static_cast<ToolkitComplaintCount*>(self)->m_lines.push_back(message);
    }

    guint m_handler;
    std::vector<std::string> m_lines;
};

#endif
