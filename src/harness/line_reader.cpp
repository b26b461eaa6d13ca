// Reading console lines, with libedit at a terminal.

#include "harness/line_reader.h"

#include <unistd.h>

#ifdef HARVELWIND_HAS_LIBEDIT
#include <histedit.h>
#endif

namespace hw {

#ifdef HARVELWIND_HAS_LIBEDIT
namespace {

/// Most lines the history keeps.
constexpr int kHistoryLines = 500;

// libedit calls this whenever it draws the prompt; read() stores the text as client data before
// each line, and until then the prompt is empty.
const char* prompt_of(EditLine* editor) {
    const char* prompt = nullptr;
    el_get(editor, EL_CLIENTDATA, &prompt);
    return prompt ? prompt : "";
}

}  // namespace
#endif

LineReader::LineReader(std::FILE* in, std::FILE* out) : in_(in), out_(out) {
    interactive_ = isatty(fileno(in_)) != 0;
#ifdef HARVELWIND_HAS_LIBEDIT
    if (!interactive_) return;
    EditLine* editor = el_init("harvelwind", in_, out_, stderr);
    History* lines = history_init();
    // If either half fails, the other is freed and both members stay null; interactive_ stays
    // true, so read() falls back to the plain loop and prints the prompt itself.
    if (!editor || !lines) {
        if (editor) el_end(editor);
        if (lines) history_end(lines);
        return;
    }
    HistEvent event;
    history(lines, &event, H_SETSIZE, kHistoryLines);
    history(lines, &event, H_SETUNIQUE, 1);
    el_set(editor, EL_EDITOR, "emacs");
    el_set(editor, EL_HIST, history, lines);
    el_set(editor, EL_PROMPT, prompt_of);
    el_set(editor, EL_SIGNAL, 1);
    el_source(editor, nullptr);
    // Set only once both exist, so read() may use history_ whenever editor_ is set.
    editor_ = editor;
    history_ = lines;
#endif
}

LineReader::~LineReader() {
#ifdef HARVELWIND_HAS_LIBEDIT
    if (editor_) el_end(static_cast<EditLine*>(editor_));
    if (history_) history_end(static_cast<History*>(history_));
#endif
}

bool LineReader::read(const char* prompt, std::string& line) {
    line.clear();
#ifdef HARVELWIND_HAS_LIBEDIT
    if (editor_) {
        auto* editor = static_cast<EditLine*>(editor_);
        el_set(editor, EL_CLIENTDATA, prompt);
        int length = 0;
        const char* text = el_gets(editor, &length);
        if (!text || length <= 0) return false;
        line.assign(text, static_cast<std::size_t>(length));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // Blank lines are returned to the caller but kept out of the history.
        if (line.find_first_not_of(" \t") != std::string::npos) {
            HistEvent event;
            history(static_cast<History*>(history_), &event, H_ENTER, line.c_str());
        }
        return true;
    }
#endif
    if (interactive_) {
        std::fputs(prompt, out_);
        std::fflush(out_);
    }
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(in_)) != EOF) {
        // Tells an empty line from the end of input: "\n" returns true with an empty line, and a
        // last line without a newline is still returned.
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

}  // namespace hw
