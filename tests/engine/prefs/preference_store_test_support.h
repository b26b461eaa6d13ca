#pragma once
// Helpers shared by the preference store tests: a log that keeps its lines, scratch folders, file
// bytes, and running a check in a forked child.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace hw::test {

/// One line written to a CapturedLog.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// A Log whose lines are kept for inspection.
class CapturedLog {
public:
    CapturedLog() {
        struct Sink final : LogSink {
            explicit Sink(std::vector<LogLine>& out) : lines(out) {}
            void write(LogLevel level, std::string_view text) override {
                lines.push_back({level, std::string(text)});
            }
            std::vector<LogLine>& lines;
        };
        log.add_sink(std::make_shared<Sink>(lines_));
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    /// Every line written so far, in order.
    const std::vector<LogLine>& lines() const { return lines_; }
    /// The texts of the lines at `level`.
    std::vector<std::string> at(LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& line : lines_) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }

    Log log;

private:
    std::vector<LogLine> lines_;
};

/// A fresh folder (mode 0755) under the system temp folder, removed with everything in it on destruction.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hw-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        ::chmod(path_.c_str(), 0755);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// The whole content of `path` (empty when it cannot be read).
inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes `bytes` as the whole content of `path`.
inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Runs `check` in a forked child and returns what it returned: "" for success, else what went
/// wrong. The child reports through a pipe and its exit status; a child that dies is reported too.
inline std::string run_in_child(const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        const std::string failure = check();
        std::size_t sent = 0;
        while (sent < failure.size()) {
            const ssize_t n = ::write(fds[1], failure.data() + sent, failure.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return report.empty() ? "" : "child passed but said: " + report;
    if (WIFSIGNALED(status)) return "child died of signal " + std::to_string(WTERMSIG(status)) + " " + report;
    return report.empty() ? "child failed without a report" : report;
}

}  // namespace hw::test
