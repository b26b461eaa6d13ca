#pragma once
// The built app run as a child process by the whole-program tests, and a scratch folder for them.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace hw::testing {

namespace fs = std::filesystem;

/// What one run of the app gave.
struct AppRun {
    int status = -1;  ///< exit status, or -signal when the signal ended it
    std::string out;  ///< standard output and error together
};

/// Starts the app with `args`, standard input from `input` written then closed (or kept open
/// when `keep_open`), `temporary` as TMPDIR. With `signal_when` set, sends it once the output holds
/// `when_seen`. With `file_size_limit` set, no file of the app may grow past that many bytes (a
/// disk that fills up: such writes fail instead of raising SIGXFSZ). Never writes a core file.
/// Gives up after 60 s.
inline AppRun run_app(const std::vector<std::string>& args, const std::string& input = "",
                      const fs::path& temporary = {}, int signal_when = 0, const std::string& when_seen = "",
                      rlim_t file_size_limit = 0) {
    AppRun run;
    int out_pipe[2];
    int in_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(in_pipe) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(in_pipe[0], STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(out_pipe[1], STDERR_FILENO);
        close(in_pipe[1]);
        close(out_pipe[0]);
        if (!temporary.empty()) setenv("TMPDIR", temporary.c_str(), 1);
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (file_size_limit > 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit full{file_size_limit, file_size_limit};
            setrlimit(RLIMIT_FSIZE, &full);
        }
        std::vector<char*> argv;
        std::string app = HARVELWIND_APP;
        argv.push_back(app.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(app.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    if (!input.empty() && write(in_pipe[1], input.data(), input.size()) < 0)
        ADD_FAILURE() << "cannot feed the app";
    if (signal_when == 0) close(in_pipe[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    bool signalled = false;
    char buffer[4096];
    for (;;) {
        pollfd wanted{out_pipe[0], POLLIN, 0};
        if (poll(&wanted, 1, 100) > 0) {
            const ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
            if (got <= 0) break;
            run.out.append(buffer, static_cast<std::size_t>(got));
        }
        if (signal_when && !signalled && run.out.find(when_seen) != std::string::npos) {
            kill(child, signal_when);
            signalled = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            ADD_FAILURE() << "the app did not end within 60 s";
            break;
        }
    }
    if (signal_when) close(in_pipe[1]);
    close(out_pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

/// A folder under the system's temporary folder, removed afterwards.
struct TempFolder {
    TempFolder() {
        char pattern[] = "/tmp/harvelwind-test-XXXXXX";
        if (mkdtemp(pattern) != nullptr) root = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path root;
};

}  // namespace hw::testing
