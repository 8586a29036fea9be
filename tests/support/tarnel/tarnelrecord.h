/*
 * Parses the record with one cursor that moves through the whole file: key=value lines in a fixed
 * order, then raw bytes up to the end. A file that is absent or cannot be opened leaves the
 * caller's record untouched, while a parse that returns false leaves the fields read so far.
 */
#ifndef VX_TESTS_SUPPORT_TARNEL_TARNELRECORD_H
#define VX_TESTS_SUPPORT_TARNEL_TARNELRECORD_H

// Reads back what the stand-in engine recorded of its start (see tarnel.cpp).

#include <wx/arrstr.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <string>

struct TarnelRecord
{
    wxString workdir;
    wxString program;
    wxArrayString args;
    wxString file;
    bool readable = false;
    bool bom = false;
    std::string bytes; // the file's bytes as they were
};

// False while the record does not exist or is malformed.
inline bool ReadTarnelRecord(const wxString& path, TarnelRecord& record)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxFFile file(path, "rb");
    std::string all;
    if (!file.IsOpened())
        return false;
    char buffer[4096];
    size_t got;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
        all.append(buffer, got);

    record = TarnelRecord();
    size_t pos = 0;
    // Takes the line at pos if it has the expected key, and moves pos past its newline; otherwise
    // pos stays. With "argc=2" at pos 10, the newline is at 16, the value is the one character at
    // 15, and pos becomes 17.
    auto line = [&](const char* key, std::string& value) {
        const std::string prefix = std::string(key) + "=";
        const size_t end = all.find('\n', pos);
        if (end == std::string::npos || all.compare(pos, prefix.size(), prefix) != 0)
            return false;
        value = all.substr(pos + prefix.size(), end - pos - prefix.size());
        pos = end + 1;
        return true;
    };
    std::string value;
    if (!line("workdir", value))
        return false;
    record.workdir = wxString::FromUTF8(value);
    if (!line("program", value))
        return false;
    record.program = wxString::FromUTF8(value);
    if (!line("argc", value))
        return false;
    const int argc = std::stoi(value);
    for (int i = 0; i < argc; ++i) {
        if (!line("arg", value))
            return false;
        record.args.Add(wxString::FromUTF8(value));
    }
    // Without arguments the record ends after argc, so leftover bytes make it malformed.
    if (argc == 0)
        return pos == all.size();
    if (!line("file", value))
        return false;
    record.file = wxString::FromUTF8(value);
    if (!line("readable", value))
        return false;
    record.readable = value == "1";
    if (!line("bom", value))
        return false;
    record.bom = value == "1";
    if (!line("size", value))
        return false;
    const size_t size = std::stoul(value);
    // The bytes may hold newlines themselves, so their end is checked by the count: too few or too
    // many both fail.
    if (all.size() - pos != size)
        return false;
    record.bytes = all.substr(pos);
    return true;
}

#endif
