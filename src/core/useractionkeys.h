#ifndef VX_CORE_USERACTIONKEYS_H
#define VX_CORE_USERACTIONKEYS_H

// The actions a user group can carry, one bit each, and the store key under which a group
// marks each of them. The store walks the keys; the group model takes the bits as its own
// names (UserActions::ActionHighlight, ...).

struct UserActionBits
{
    enum ActionFlag {
        ActionNone = 1,
        ActionHighlight = 2,
        ActionNotifyLogin = 4,
        ActionIgnoreChat = 8,
        ActionIgnorePm = 16,
        ActionAutokick = 32,
        ActionNotifyHosted = 64,
        ActionNotifyStatus = 128,
    };

    static constexpr int ActionCount = 8;
    // Entry i is the key of bit 2^i; only these low 8 bits are stored.
    static constexpr const char* ActionKeys[ActionCount] = {
        "none", "highlight", "notify_login", "ignore_chat", "ignore_pm", "autokick", "notify_hosted", "notify_status",
    };
};

#endif
