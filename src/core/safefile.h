#ifndef VX_CORE_SAFEFILE_H
#define VX_CORE_SAFEFILE_H

// Writing the files the program owns so that a failure never leaves a damaged file.

#include <wx/string.h>

#include <cstddef>

// Whole reads and writes on a descriptor, retried after interruptions.
bool ReadFully(int fd, void* data, size_t size);
bool WriteFully(int fd, const void* data, size_t size);

// Replaces the file at path by data: written to a temporary file in the same folder,
// synced, then renamed over. On failure the old file stays and false is returned with
// the reason in error. The new file gets the permission bits given, or (with -1) the old
// file's, owner-only ones when there was none.
bool ReplaceFile(const wxString& path, const void* data, size_t size, wxString& error, int mode = -1);

#endif
