/*
 * Moves whole buffers through descriptors and replaces files by way of a synced temporary file.
 */
#include "core/safefile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadFully(int fd, void* data, size_t size)
{
    unsigned char* bytes = static_cast<unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before size bytes is a failure too; data may then be partly filled.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteFully(int fd, const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes also fails, or the loop might never end.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReplaceFile(const wxString& path, const void* data, size_t size, wxString& error, int mode)
{
    // A symbolic link stays a link: the file it points at is the one replaced.
    std::string target = static_cast<const char*>(path.fn_str());
    // Fails when the file does not exist yet; the path is then used as given.
    if (char* real = realpath(target.c_str(), nullptr)) {
        target = real;
        free(real);
    }
    // Stays in the target's folder because rename cannot cross file systems.
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        error = strerror(errno);
        return false;
    }
    // Keep the old file's permissions; without one, the temporary file's owner-only ones.
    struct stat old_stat;
    if (mode < 0)
        mode = stat(target.c_str(), &old_stat) == 0 ? static_cast<int>(old_stat.st_mode & 07777) : 0600;
    // The sync comes before the rename, so that after a crash the final name does not stand for
    // unwritten data.
    bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteFully(fd, data, size) && fsync(fd) == 0;
    if (!ok)
        error = strerror(errno);
    // The descriptor is closed even after a failure, but the first error is the one reported.
    if (close(fd) != 0 && ok) {
        error = strerror(errno);
        ok = false;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        error = strerror(errno);
        ok = false;
    }
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    const size_t slash = target.rfind('/');
    // Keeps the slash, so "/a" gives "/" and not an empty name.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        // Makes the rename itself durable; the file is already in place, so a failure here is not
        // reported.
        fsync(dir);
        close(dir);
    }
    return true;
}

