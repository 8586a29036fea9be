// The program entry of vossmere; the toolkit checks its build options and creates the
// application.
#include "ui/vossmereapp.h"

wxIMPLEMENT_APP(VossmereApp);
