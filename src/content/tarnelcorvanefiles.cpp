// Archives, the files inside them and the library's virtual file system.

#include "content/tarnelcorvanelib.h"

#include "content/tarnelcorvaneframe.h"

namespace {

// The library writes one name into 1024 bytes; the byte behind them stays zero, so
// a name that fills them all ends there.
const int kNameBufferSize = 1024;

} // namespace

wxString TarnelCorvaneLib::GetArchivePath(const wxString& name)
{
    CORVANE_FRAME(GetArchivePath);
    // The answer becomes a wxString while the lock is still held, so no other wrapper can call
    // into the library before its text is copied.
    return CorvaneToString(m_GetArchivePath(CorvaneUtf8Text(name).c_str()));
}

// The caller keeps the handle and gives it back through CloseArchive; nothing here closes it on
// its own. The lock covers single calls, so a handle must not be used after the library was
// unloaded in between.
int TarnelCorvaneLib::OpenArchive(const wxString& name)
{
    CORVANE_FRAME(OpenArchive);
    return m_OpenArchive(CorvaneUtf8Text(name).c_str());
}

void TarnelCorvaneLib::CloseArchive(int archive)
{
    CORVANE_FRAME(CloseArchive);
    m_CloseArchive(archive);
}

int TarnelCorvaneLib::OpenArchiveFile(int archive, const wxString& name)
{
    CORVANE_FRAME(OpenArchiveFile);
    return m_OpenArchiveFile(archive, CorvaneUtf8Text(name).c_str());
}

// The buffer is the caller's and must have room for numBytes, which is not checked here. The
// library's result is returned unchanged.
int TarnelCorvaneLib::ReadArchiveFile(int archive, int handle, void* buffer, int numBytes)
{
    CORVANE_FRAME(ReadArchiveFile);
    return m_ReadArchiveFile(archive, handle, buffer, numBytes);
}

int TarnelCorvaneLib::SizeArchiveFile(int archive, int handle)
{
    CORVANE_FRAME(SizeArchiveFile);
    return m_SizeArchiveFile(archive, handle);
}

void TarnelCorvaneLib::CloseArchiveFile(int archive, int handle)
{
    CORVANE_FRAME(CloseArchiveFile);
    m_CloseArchiveFile(archive, handle);
}

// Starts a search: the handle goes to FindFilesVFS, and each handle that returns goes into the
// next call until it is 0.
int TarnelCorvaneLib::InitFindVFS(const wxString& pattern)
{
    CORVANE_FRAME(InitFindVFS);
    return m_InitFindVFS(CorvaneUtf8Text(pattern).c_str());
}

int TarnelCorvaneLib::FindFilesVFS(int handle, wxString& name)
{
    CORVANE_FRAME(FindFilesVFS);
    // Cleared before each call: a call that writes no name gives the empty name.
    char buffer[kNameBufferSize + 1] = {};
    const int next = m_FindFilesVFS(handle, buffer, kNameBufferSize);
    // The library may fill indexes 0 to 1023; index 1024 is set again so that the conversion below
    // stops inside the array.
    buffer[kNameBufferSize] = '\0';
    name = CorvaneToString(buffer);
    return next;
}

// Test for 0 before passing the handle on, and pair each successful open with CloseFileVFS.
int TarnelCorvaneLib::OpenFileVFS(const wxString& name)
{
    CORVANE_FRAME(OpenFileVFS);
    return m_OpenFileVFS(CorvaneUtf8Text(name).c_str());
}

int TarnelCorvaneLib::FileSizeVFS(int handle)
{
    CORVANE_FRAME(FileSizeVFS);
    return m_FileSizeVFS(handle);
}

int TarnelCorvaneLib::ReadFileVFS(int handle, void* buffer, int bufferLength)
{
    CORVANE_FRAME(ReadFileVFS);
    return m_ReadFileVFS(handle, buffer, bufferLength);
}

void TarnelCorvaneLib::CloseFileVFS(int handle)
{
    CORVANE_FRAME(CloseFileVFS);
    m_CloseFileVFS(handle);
}

bool TarnelCorvaneLib::FindFilesArchive(int archive, int file, wxString& name)
{
    CORVANE_FRAME(FindFilesArchive);
    char buffer[kNameBufferSize + 1] = {};
    // Passed by address, so the library can change it; a fresh local gives each call the full 1024
    // again.
    int size = kNameBufferSize;
    const bool found = m_FindFilesArchive(archive, file, buffer, &size) != 0;
    buffer[kNameBufferSize] = '\0';
    // The name is replaced even when nothing was found, so callers must look at the result first.
    name = CorvaneToString(buffer);
    return found;
}
