// Engine settings: one "Name=Value" per line, rewritten in full on every change so
// that a second process (the settings editor, the lobby) sees it at once.
#include "standin.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace standin {

void EngineConfig::SetFile(const std::string& path)
{
    if (path != m_file)
        Forget();
    m_file = path;
}

void EngineConfig::Forget()
{
    m_read = false;
    m_values.clear();
}

void EngineConfig::EnsureRead()
{
    if (m_read)
        return;
    m_read = true;
    m_values.clear();
    std::string text;
    if (!ReadWholeFile(m_file, text))
        return;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A line ends at its carriage returns too: a value never ends in one, as a value
        // that did would lose it on the next write and read.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        m_values[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

bool EngineConfig::Get(const std::string& name, std::string& value)
{
    EnsureRead();
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return false;
    value = it->second;
    return true;
}

void EngineConfig::Set(const std::string& name, const std::string& value)
{
    EnsureRead();
    // A name or value with a line break would corrupt the file; keep the first line.
    const std::string key = name.substr(0, name.find_first_of("\r\n="));
    if (key.empty())
        return;
    m_values[key] = value.substr(0, value.find_first_of("\r\n"));
    Write();
}

void EngineConfig::Write()
{
    if (m_file.empty())
        return;
    // The folder too, the first time (one level, as the engine's own folder is).
    const size_t slash = m_file.rfind('/');
    if (slash != std::string::npos && slash > 0)
        mkdir(m_file.substr(0, slash).c_str(), 0755);
    // Write beside the file and rename, so a reader never sees half a file.
    const std::string temp = m_file + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        for (const auto& v : m_values)
            out << v.first << '=' << v.second << '\n';
        if (!out)
            return;
    }
    std::rename(temp.c_str(), m_file.c_str());
}

}  // namespace standin
