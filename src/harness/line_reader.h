#pragma once
// Reading console lines: line editing and history at a terminal, plain lines from a pipe or file.

#include <cstdio>
#include <string>

namespace hw {

/// Reads the console's command lines from `in`. When `in` is a terminal the line can be edited
/// (arrow keys, Home/End, Ctrl-A/E...) and earlier lines come back with the up arrow (libedit,
/// when the build found it);
/// the prompt goes to `out`. Otherwise (playthroughs and tests read pipes) lines are read as they
/// come and no prompt is shown. Owned by the console session; one per process at a time.
class LineReader {
public:
    LineReader(std::FILE* in, std::FILE* out);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    /// Reads the next line (without its end) into `line`; false at the end of the input.
    bool read(const char* prompt, std::string& line);
    /// True when lines come from a terminal.
    bool interactive() const { return interactive_; }

private:
    std::FILE* in_;
    std::FILE* out_;
    bool interactive_ = false;
    void* editor_ = nullptr;   ///< libedit's EditLine, when interactive
    void* history_ = nullptr;  ///< libedit's History, when interactive
};

}  // namespace hw
