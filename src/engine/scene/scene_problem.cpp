// Problem lines and their order.

#include "engine/scene/scene_problem.h"

#include <algorithm>

namespace hw {

// Renders problems as single lines and collects them in a list without repeats. add() compares
// finished lines, so two problems count as the same only when file, position, path and message all
// agree. sorted() orders a copy by first-met file and then by offset, and lines() renders that
// copy with the dropped count last.
std::string SceneProblem::text() const {
    std::string line = file;
    if (has_position) line += ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
    line += ": ";
    if (!path.empty()) line += path + ": ";
    line += message;
    return line;
}

void ProblemList::add(SceneProblem problem) {
    std::string line = problem.text();
    if (seen_.count(line)) return;
    // A line refused here never enters seen_, so the same problem met again past the limit raises
    // dropped_ again.
    if (problems_.size() >= kMaxProblems) {
        ++dropped_;
        return;
    }
    seen_.insert(std::move(line));
    if (std::find(files_.begin(), files_.end(), problem.file) == files_.end()) files_.push_back(problem.file);
    problems_.push_back(std::move(problem));
}

std::vector<SceneProblem> ProblemList::sorted() const {
    std::vector<SceneProblem> ordered = problems_;
    auto file_rank = [this](const std::string& file) {
        return static_cast<std::size_t>(std::find(files_.begin(), files_.end(), file) - files_.begin());
    };
    // Stable, so problems at one offset stay in the order they were added.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const SceneProblem& a, const SceneProblem& b) {
        const std::size_t ra = file_rank(a.file);
        const std::size_t rb = file_rank(b.file);
        if (ra != rb) return ra < rb;
        return a.offset < b.offset;
    });
    return ordered;
}

std::vector<std::string> ProblemList::lines() const {
    std::vector<std::string> result;
    for (const SceneProblem& problem : sorted())
        result.push_back(problem.text());
    if (dropped_ > 0) result.push_back("... and " + std::to_string(dropped_) + " more problems");
    return result;
}

void ProblemList::merge(const ProblemList& other) {
    for (const SceneProblem& problem : other.problems_)
        add(problem);
    dropped_ += other.dropped_;
}

}  // namespace hw
