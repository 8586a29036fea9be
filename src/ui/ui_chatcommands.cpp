// The chat commands every chat panel offers to the controller first.
#include "ui/ui.h"

// None yet: every line goes on to the panel's own commands.
bool Ui::ExecuteSayCommand(const wxString& /*cmd*/)
{
    return false;
}
