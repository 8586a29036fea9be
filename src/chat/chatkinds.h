#ifndef VX_CHAT_CHATKINDS_H
#define VX_CHAT_CHATKINDS_H

// The kinds of chat panel and of the highlights that raise a panel's tab icon.

enum PanelKind {
    PanelKindChannel = 0,
    PanelKindServer = 1,
    PanelKindPrivate = 2,
    PanelKindBattle = 3,
};

enum HighlightKind {
    HighlightMessage = 0,
    HighlightJoinLeave = 1,
    HighlightImportant = 2,
};

#endif
