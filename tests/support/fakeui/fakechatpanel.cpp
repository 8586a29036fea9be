// The recording chat panel: binding and unbinding as a real panel keeps them, for the
// suites below the chat (a suite linking the real chat library must not take it). Its
// panels are windows never created: nothing but the binding is reached.
#include "support/fakeui/fakechatpanel.h"

#include "support/fakeui/fakeui.h"

#include "chat/chatpanel.h"
#include "model/channel.h"
#include "model/user.h"
#include "ui/ui.h"


wxBEGIN_EVENT_TABLE(ChatPanel, wxPanel)
wxEND_EVENT_TABLE()

ChatPanel::ChatPanel(wxWindow*, Ui& ui, User&, wxImageList*)
    : m_has_nick_list(false), m_notebook(nullptr), m_ui(ui), m_kind(PanelKindPrivate)
{
}

// As the real panel: what is still bound here no longer points at the panel.
ChatPanel::~ChatPanel()
{
    if (m_channel != nullptr && m_channel->uidata.panel == this)
        m_channel->uidata.panel = nullptr;
    if (m_user != nullptr && m_user->uidata.panel == this)
        m_user->uidata.panel = nullptr;
}

std::unique_ptr<ChatPanel> NewFakeChatPanel()
{
    static User nobody("fake-panel-owner");
    return std::make_unique<ChatPanel>(nullptr, ui(), nobody, nullptr);
}

// `number` is 1 for a server, 0 for unbinding.
void ChatPanel::SetServer(Server* server)
{
    FakeUi::Record({"ChatPanel::SetServer", {}, {}, 0, server != nullptr ? 1 : 0});
}

namespace {

// Binding records the name with `number` 1. Unbinding reads the name of what the panel
// was bound to and clears its link, as the real panel does, with `number` 0: so an
// unbinding from something already gone shows under the sanitizers.
template <class T, class Name>
void BindPanel(const char* what, ChatPanel* panel, T*& bound, T* target, Name name)
{
    if (target != nullptr) {
        bound = target;
        target->uidata.panel = panel;
        FakeUi::Record({what, name(*target), {}, 0, 1});
        return;
    }
    wxString old;
    if (bound != nullptr) {
        old = name(*bound);
        bound->uidata.panel = nullptr;
        bound = nullptr;
    }
    FakeUi::Record({what, old, {}, 0, 0});
}

} // namespace

void ChatPanel::SetUser(User* user)
{
    BindPanel("ChatPanel::SetUser", this, m_user, user, [](const User& u) { return u.GetNick(); });
}

void ChatPanel::SetChannel(Channel* channel)
{
    BindPanel("ChatPanel::SetChannel", this, m_channel, channel, [](const Channel& c) { return c.GetName(); });
}

void ChatPanel::FocusInputBox()
{
    FakeUi::Record({"ChatPanel::FocusInputBox", {}, {}, 0, 0});
}
