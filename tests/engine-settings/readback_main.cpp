// Loads the engine settings through the library at argv[1] with the settings file argv[2]
// and prints every stored value as "key=value", the decimal one with 9 digits.

#include "content/tarnelcorvanelib.h"
#include "engine-settings/enginevalues.h"

#include <wx/init.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    wxInitializer init;
    try {
        corvanelib().Load(wxString::FromUTF8(argv[1]), wxString::FromUTF8(argv[2]));
    } catch (...) {
        return 3;
    }
    if (!LoadEngineSettings())
        return 4;
    for (const auto& entry : engine_int_values)
        std::printf("%s=%d\n", entry.first.utf8_string().c_str(), entry.second);
    for (const auto& entry : engine_float_values)
        std::printf("%s=%.9g\n", entry.first.utf8_string().c_str(), static_cast<double>(entry.second));
    corvanelib().Unload();
    return 0;
}
