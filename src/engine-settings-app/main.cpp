// The program entry of kelvane; the toolkit checks its build options and creates the
// application.
#include "engine-settings-app/kelvane.h"

wxIMPLEMENT_APP(Kelvane);
