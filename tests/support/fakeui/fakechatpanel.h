#ifndef VX_TESTS_FAKECHATPANEL_H
#define VX_TESTS_FAKECHATPANEL_H

// A chat panel of the recording fake: its binding records and keeps the back pointers as
// a real panel does.

#include <memory>

class ChatPanel;

std::unique_ptr<ChatPanel> NewFakeChatPanel();

#endif
