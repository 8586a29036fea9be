#ifndef VX_TESTS_SUPPORT_PROGRAMRUN_H
#define VX_TESTS_SUPPORT_PROGRAMRUN_H

// For tests that run a program of the project as a process of its own: whole files as
// bytes, and the environment to hand on.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

extern char** environ;

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the bytes, making the folders on the way.
inline void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

using EnvironmentMap = std::map<std::string, std::string>;

// This process's environment, by name.
inline EnvironmentMap CurrentEnvironment()
{
    EnvironmentMap env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t eq = text.find('=');
        if (eq != std::string::npos)
            env[text.substr(0, eq)] = text.substr(eq + 1);
    }
    return env;
}

#endif
