#ifndef VX_TESTS_SUPPORT_PROGRAMRUN_H
#define VX_TESTS_SUPPORT_PROGRAMRUN_H

// For tests that run a program of the project as a process of its own: whole files as
// bytes, the environment to hand on, and the started process.

#include "support/loopback.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <thread>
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

// The lines of a program's output that hold one of the marks, in order.
inline std::vector<std::string> LinesMarked(const std::string& output, std::initializer_list<const char*> marks)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        for (const char* mark : marks)
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
    return found;
}

// The lines GTK writes about faults in how a program uses it, from a program's output.
inline std::vector<std::string> ToolkitComplaints(const std::string& output)
{
    return LinesMarked(output, {"Gtk-CRITICAL", "Gtk-WARNING", "GLib-GObject-CRITICAL", "GLib-GObject-WARNING"});
}

// A started process with its output in a file.
class Process
{
public:
    ~Process()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    void Start(const std::vector<std::string>& args, const EnvironmentMap& env, const std::string& output,
               bool own_group = false)
    {
        m_output = output;
        m_pid = StartProgram(args, env, output, [own_group] { return !own_group || setpgid(0, 0) == 0; });
        ASSERT_GE(m_pid, 0);
        if (own_group)
            setpgid(m_pid, m_pid);
    }

    pid_t Pid() const { return m_pid; }

    // The exit status (128 + signal when killed), -1 on a time-out.
    int Finish(int timeout_ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        int status = 0;
        while (m_pid > 0) {
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    std::string Output() const { return ReadFile(m_output); }

    bool WaitForOutput(const std::string& text, int timeout_ms = 10000) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (Output().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    pid_t m_pid = 0;
    std::string m_output;
};

// A port nobody listens on now.
inline unsigned short FreePort()
{
    unsigned short port = 0;
    const int fd = BindLoopback(SOCK_STREAM, 0, 1, port);
    if (fd >= 0)
        close(fd);
    return port;
}

#endif
