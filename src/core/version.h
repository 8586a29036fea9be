#ifndef VX_CORE_VERSION_H
#define VX_CORE_VERSION_H

// The program's built-in version text; its first word is the version number. Free of the
// toolkit, so that the demo server can announce versions beside it.
inline constexpr const char* kVersionText = "0.0.1.10446 on Linux";

#endif
