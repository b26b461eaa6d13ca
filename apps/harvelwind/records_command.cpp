/*
 * Prints the best-times table from a progress store, going from command line to options to store
 * to rows. records_cli builds a throwaway parser, and run_records_command runs only if parsing did
 * not already end the command. Table rows go to one stream, while notes and the store's log lines
 * go to the other, so the table can be piped alone.
 */
#include "records_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/open_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "platform/log.h"
#include "records/record_book.h"
#include "subcommand_cli.h"

namespace hw {
namespace {

/// Writes the store's log lines to the command's error stream.
class ErrorLineSink final : public LogSink {
public:
    explicit ErrorLineSink(std::ostream& stream) : stream_(stream) {}
    void write(LogLevel level, std::string_view text) override {
        // Info lines pass through bare; other levels get their name in brackets first.
        if (level != LogLevel::kInfo) stream_ << '[' << log_level_name(level) << "] ";
        stream_ << text << '\n';
    }

private:
    std::ostream& stream_;
};

}  // namespace

CLI::App* add_records_command(CLI::App& app, RecordsOptions& options) {
    CLI::App* records =
        app.add_subcommand("records", "print the best time of every mission stage and parking level");
    records->add_option("--prefs", options.store_path,
                        "progress store file (default: the user's data directory)");
    return records;
}

int run_records_command(const RecordsOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path path =
        options.store_path.empty() ? default_store_path() : std::filesystem::path(options.store_path);
    std::error_code missing;
    // The error_code overload returns false instead of throwing, so a path that cannot be checked
    // also counts as missing.
    if (!std::filesystem::exists(path, missing)) {
        err << "harvelwind records: no progress store at \"" << path.string()
            << "\" (nothing was saved there yet)\n";
        // An in-memory store feeds the same table code without opening the path.
        MemoryPreferenceStore empty;
        for (const std::string& line : records::records_table(empty))
            out << line << '\n';
        return 0;
    }
    Log log;
    log.add_sink(std::make_shared<ErrorLineSink>(err));
    std::unique_ptr<PreferenceStore> store = open_preference_store(path, log, DamagedStore::kLeaveAlone);
    for (const std::string& line : records::records_table(*store))
        out << line << '\n';
    // The store's concrete type tells the outcome: anything but the SQLite store gives 1, after
    // its rows are printed.
    return dynamic_cast<SqlitePreferenceStore*>(store.get()) != nullptr ? 0 : 1;
}

int records_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"harvelwind"};
    RecordsOptions options;
    add_records_command(app, options);
    if (const auto ended = parse_subcommand(app, "records", args, out, err)) return *ended;
    return run_records_command(options, out, err);
}

}  // namespace hw
