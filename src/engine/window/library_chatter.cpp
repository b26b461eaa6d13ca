/*
 * Collects standard error in a temporary file by swapping the file behind descriptor 2, which also
 * catches text that C libraries write directly. The constructor makes the swap; finish() undoes
 * it, then replays the kept lines. A saved_ of -1 means no collection is running, so a repeated
 * finish() just returns the count.
 */
#include "engine/window/library_chatter.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace hw::window {

namespace {

// One write may take only part of the text, so the rest is retried until a write fails.
void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

}  // namespace

LibraryChatterFilter::LibraryChatterFilter(std::string dropped_prefix) : prefix_(std::move(dropped_prefix)) {
#ifndef __EMSCRIPTEN__
    // Text buffered earlier must reach the real standard error, not the file.
    std::fflush(stderr);
    const char* folder = std::getenv("TMPDIR");
    std::string pattern =
        std::string(folder && folder[0] == '/' ? folder : "/tmp") + "/harvelwind-stderr-XXXXXX";
    collected_ = ::mkstemp(pattern.data());
    if (collected_ < 0) return;
    ::unlink(pattern.c_str());
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(collected_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        ::close(collected_);
        collected_ = -1;
    }
#endif
}

LibraryChatterFilter::~LibraryChatterFilter() {
    finish();
}

int LibraryChatterFilter::finish() {
    if (saved_ < 0) return dropped_;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    std::string text;
    char buffer[4096];
    if (::lseek(collected_, 0, SEEK_SET) == 0)
        for (ssize_t got; (got = ::read(collected_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
    ::close(collected_);
    collected_ = -1;
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + start, next - start);
        if (line.starts_with(prefix_))
            ++dropped_;
        else
            kept.append(line);
        start = next;
    }
    write_all(STDERR_FILENO, kept);
    return dropped_;
}

}  // namespace hw::window
