#pragma once
// Problems found in scene and template files, each with its file, line, column and value path.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/scene/json_document.h"

namespace hw {

/// One problem of a content file: `<file>:<line>:<column>: <path>: <message>`, where the path
/// names the value in the document (`objects[3].scripts[0].dorOPEN`). A problem of the whole file
/// (it cannot be read) has no position and no path.
struct SceneProblem {
    std::string file;
    bool has_position = false;
    TextPosition position;
    std::size_t offset = 0;  ///< byte offset in the file, for ordering
    std::string path;
    std::string message;

    /// The problem as one line of text.
    std::string text() const;
};

/// Every problem found while checking or loading, without repeats, ordered by file (in the order
/// the files were first met) and by place in the file. Keeps at most kMaxProblems; the rest are
/// counted in one closing line.
class ProblemList {
public:
    /// Problems kept in one list.
    static constexpr std::size_t kMaxProblems = 200;

    /// Adds `problem` unless the same text is already listed.
    void add(SceneProblem problem);
    /// True when nothing was found.
    bool empty() const { return problems_.empty(); }
    /// Number of problems (those dropped past the limit included).
    std::size_t size() const { return problems_.size() + dropped_; }
    /// The problems, ordered by file and by offset.
    std::vector<SceneProblem> sorted() const;
    /// The lines of sorted().
    std::vector<std::string> lines() const;
    /// Moves every problem of `other` into this list.
    void merge(const ProblemList& other);

private:
    std::vector<SceneProblem> problems_;
    std::vector<std::string> files_;
    std::unordered_set<std::string> seen_;
    std::size_t dropped_ = 0;
};

}  // namespace hw
