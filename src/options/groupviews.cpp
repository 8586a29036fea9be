// The views that show user groups, told after every change of the groups.
#include "options/groupviews.h"

#include "battlelist/battlelisttab.h"
#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleroomtab.h"
#include "chat/mainchattab.h"
#include "options/groupoptionspanel.h"
#include "options/mainoptionstab.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <exception>
#include <functional>

namespace {

// Each view on its own: one that is missing (no battle joined, no main window) raises,
// and the next is still told.
void Refresh(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

void RefreshGroupViews()
{
    Refresh([] { ui().mw().GetJoinTab().GetBattleListTab().UpdateHighlights(); });
    Refresh([] { ui().mw().GetChatTab().UpdateNicklistHighlights(); });
    Refresh([] {
        // Outside a battle there is no room to tell.
        if (BattleRoomTab* room = ui().mw().GetJoinTab().FindBattleRoomTab())
            room->UpdateHighlights();
    });
    Refresh([] { ui().mw().GetOptionsTab().GetGroupOptionsPanel().Update(); });
}
