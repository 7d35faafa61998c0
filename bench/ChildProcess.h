// Running the program as a child process for the benchmarks that measure it whole: its stdout's JSON
// records (one per autoplay run), the wall time to the last record and the child's peak resident memory
// from the kernel's accounting (wait4), and reading number and text fields of a flat record.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

namespace sb::bench {

struct ChildRun {
    bool ok = false;
    std::string error;
    std::vector<std::string> lines;  // the JSON records, one per run
    double wallToLastRecord = 0;     // seconds from the spawn to the last record read
    long peakKiB = 0;                // the child's ru_maxrss
};

// Runs the program with `args`, collects the lines of its stdout that are JSON records.
inline ChildRun RunProgram(const std::vector<std::string>& args) {
    ChildRun run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(SKYBEAT_PROGRAM));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        run.error = "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SKYBEAT_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        run.error = std::string("cannot start ") + SKYBEAT_PROGRAM;
        return run;
    }
    std::FILE* in = fdopen(out[0], "r");
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        if (!line.empty() && line.front() == '{') {
            run.lines.push_back(line);
            run.wallToLastRecord =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        line.clear();
    }
    std::fclose(in);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        run.error = "wait4 failed";
        return run;
    }
    run.peakKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = "the program failed (status " + std::to_string(status) + ")";
        return run;
    }
    run.ok = !run.lines.empty();
    if (!run.ok) run.error = "no run record";
    return run;
}

// A number field of a flat JSON record ("virtualSeconds", "residentKiB"); NaN when missing.
inline double Field(const std::string& record, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = record.find(key);
    if (at == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
    return std::strtod(record.c_str() + at + key.size(), nullptr);
}

inline std::string StringField(const std::string& record, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const size_t at = record.find(key);
    if (at == std::string::npos) return {};
    const size_t end = record.find('"', at + key.size());
    return record.substr(at + key.size(), end - at - key.size());
}

inline std::filesystem::path FreshDataFolder(const char* name) {
    const auto dir =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::vector<std::string> AutoplayArgs(const std::filesystem::path& data, int runs) {
    return {"--headless", "--autoplay",  "--json",   "--seed",           "1", "--runs", std::to_string(runs),
            "--data-dir", data.string(), "--assets", SKYBEAT_TEST_ASSETS};
}

}  // namespace sb::bench
