// The recording chat panel: binding and unbinding as a real panel keeps them. A library
// of its own, so that suites linking the real controller can take it too.
#include "support/fakeui/fakeui.h"

#include "chat/chatpanel.h"
#include "model/channel.h"
#include "model/user.h"

#include <map>

// `number` is 1 for a server, 0 for unbinding.
void ChatPanel::SetServer(Server* server)
{
    FakeUi::Record({"ChatPanel::SetServer", {}, {}, 0, server != nullptr ? 1 : 0});
}

void ChatPanel::StatusMessage(const wxString& message)
{
    FakeUi::Record({"ChatPanel::StatusMessage", message, {}, 0, 0});
}

namespace {

// What each panel is bound to, as a real panel keeps it. Binding records the name with
// `number` 1. Unbinding reads the name of what it was bound to and clears its link, as the
// real panel does, with `number` 0: so an unbinding from something already gone shows
// under the sanitizers.
template <class T, class Name>
void BindPanel(const char* what, ChatPanel* panel, T* target, Name name)
{
    static std::map<ChatPanel*, T*> bound;
    if (target != nullptr) {
        bound[panel] = target;
        target->uidata.panel = panel;
        FakeUi::Record({what, name(*target), {}, 0, 1});
        return;
    }
    wxString old;
    const auto found = bound.find(panel);
    if (found != bound.end()) {
        old = name(*found->second);
        found->second->uidata.panel = nullptr;
        bound.erase(found);
    }
    FakeUi::Record({what, old, {}, 0, 0});
}

} // namespace

void ChatPanel::SetUser(User* user)
{
    BindPanel("ChatPanel::SetUser", this, user, [](const User& u) { return u.GetNick(); });
}

void ChatPanel::SetChannel(Channel* channel)
{
    BindPanel("ChatPanel::SetChannel", this, channel, [](const Channel& c) { return c.GetName(); });
}

void ChatPanel::FocusInputBox()
{
    FakeUi::Record({"ChatPanel::FocusInputBox", {}, {}, 0, 0});
}
