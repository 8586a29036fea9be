#ifndef VX_CHAT_CHATPANEL_H
#define VX_CHAT_CHATPANEL_H

// The chat panel, as far as the lower layers call it.

#include <wx/string.h>

class Channel;
class Server;
class User;

class ChatPanel
{
public:
    // Binds the panel to the server (it stores itself in the server's user-interface data);
    // with null it unbinds: shows "Chat closed." and closes its log.
    void SetServer(Server* server);
    // The same for a private conversation, stored in the user's UserUiData.
    void SetUser(User* user);
    // The same for a channel, stored in the channel's UiChannelData.
    void SetChannel(Channel* channel);
    // Moves the keyboard focus to the input line.
    void FocusInputBox();
    // A status line of the client in the view and the log.
    void StatusMessage(const wxString& message);
};

#endif
