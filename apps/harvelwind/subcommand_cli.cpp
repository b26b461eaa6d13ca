/*
 * Runs one command through the full parser and turns CLI11's exceptions into an exit status.
 */
#include "subcommand_cli.h"

#include <algorithm>

namespace hw {

std::optional<int> parse_subcommand(CLI::App& app, const std::string& name,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    app.failure_message(CLI::FailureMessage::help);
    std::vector<std::string> reversed = {name};
    reversed.insert(reversed.end(), args.begin(), args.end());
    // CLI11 consumes this vector from the back: records --prefs p is passed as p, --prefs,
    // records.
    std::reverse(reversed.begin(), reversed.end());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Folds CLI11's various nonzero error codes into 2.
        return app.exit(error, out, err) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

}  // namespace hw
