#ifndef VX_TESTS_SUPPORT_PROGRAMRUN_H
#define VX_TESTS_SUPPORT_PROGRAMRUN_H

// For tests that run a program of the project as a process of its own: whole files as
// bytes, and the environment to hand on.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// Starts the program args[0] with the arguments and exactly that environment, its standard
// output and error going to the file (standard output to `stdout_fd` instead when one is
// given). In the child, `prepare` runs first (false ends the child with 126). The process
// id, -1 when no process could be made.
inline pid_t StartProgram(const std::vector<std::string>& args, const EnvironmentMap& env, const std::string& output,
                          const std::function<bool()>& prepare = {}, int stdout_fd = -1)
{
    // Built before the fork: the child of a threaded process should not allocate.
    std::vector<std::string> env_texts;
    for (const auto& [name, value] : env)
        env_texts.push_back(name + "=" + value);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& text : env_texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (prepare && !prepare())
        _exit(126);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (stdout_fd >= 0)
        dup2(stdout_fd, 1);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

#endif
