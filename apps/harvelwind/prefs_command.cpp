/*
 * Lists, reads or changes single entries of the progress store from the command line. Parsing only
 * records the chosen action and its arguments in PrefsOptions; run_prefs_command then does the
 * work in a fixed order: check the arguments, decide the type of a new value, open the store, act.
 * Results go to `out`, complaints and the store's own log lines to `err`, and the return value is
 * the exit status.
 */
#include "prefs_command.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/prefs/open_preference_store.h"
#include "engine/prefs/preference_listing.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "platform/log.h"
#include "subcommand_cli.h"

namespace hw {
namespace {

/// Writes log lines of the store to the command's error stream.
class StreamLineSink final : public LogSink {
public:
    // Keeps a reference, so the stream must outlive the log that holds this sink.
    explicit StreamLineSink(std::ostream& stream) : stream_(stream) {}
    void write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::kInfo) stream_ << '[' << log_level_name(level) << "] ";
        stream_ << text << '\n';
    }

private:
    std::ostream& stream_;
};

/// The whole text as an int32, or nullopt when it is anything else.
std::optional<std::int32_t> whole_number(const std::string& text) {
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so "+5" and " 5" are not numbers
    // here. "12a" stops before the end and 2147483648 is out of range; both give nullopt, and
    // `set` then stores them as texts unless --int is given.
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return number;
}

const char* type_name(const PreferenceValue& value) {
    return std::holds_alternative<std::int32_t>(value) ? "an integer" : "a text";
}

}  // namespace

CLI::App* add_prefs_command(CLI::App& app, PrefsOptions& options) {
    CLI::App* prefs = app.add_subcommand("prefs", "list, read or change the progress store");
    prefs->require_subcommand(1);
    // Lets --prefs also stand after the inner command, as in `prefs list --prefs FILE`. It must
    // precede the add_subcommand calls below, because subcommands inherit this setting when they
    // are created.
    prefs->fallthrough();
    prefs->add_option("--prefs", options.store_path,
                      "progress store file (default: the user's data directory)");

    CLI::App* list =
        prefs->add_subcommand("list", "print every key as `key = value` (texts quoted), in key order");
    list->callback([&options] { options.action = PrefsOptions::Action::kList; });

    CLI::App* get = prefs->add_subcommand("get", "print the value of one key (exit 1 when absent)");
    get->add_option("key", options.key, "the key")->required();
    get->callback([&options] { options.action = PrefsOptions::Action::kGet; });

    CLI::App* set = prefs->add_subcommand(
        "set", "store a value: an integer when it is a whole number in int32 range, else a text");
    set->add_option("key", options.key, "the key")->required();
    set->add_option("value", options.value, "the value")->required();
    CLI::Option* as_int = set->add_flag("--int", options.as_int, "the value must be an integer");
    CLI::Option* as_text = set->add_flag("--text", options.as_text, "store the value as a text");
    as_int->excludes(as_text);
    set->callback([&options] { options.action = PrefsOptions::Action::kSet; });
    return prefs;
}

int run_prefs_command(const PrefsOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path path =
        options.store_path.empty() ? default_store_path() : std::filesystem::path(options.store_path);
    if (options.action == PrefsOptions::Action::kNone) {
        err << "harvelwind prefs: say list, get KEY or set KEY VALUE\n";
        return 1;
    }
    if (options.action != PrefsOptions::Action::kList && options.key.empty()) {
        err << "harvelwind prefs: the key is empty\n";
        return 1;
    }

    // Settled before the store is opened, so a value that --int refuses leaves the file untouched.
    std::optional<PreferenceValue> value;
    if (options.action == PrefsOptions::Action::kSet) {
        // --text skips the number test, so "5" stays a text; without it "5" becomes the integer 5.
        const std::optional<std::int32_t> number =
            options.as_text ? std::nullopt : whole_number(options.value);
        if (options.as_int && !number) {
            err << "harvelwind prefs: --int needs a whole number from -2147483648 to 2147483647, not "
                << quote_text(options.value) << '\n';
            return 1;
        }
        value = number ? PreferenceValue(*number) : PreferenceValue(options.value);
    }

    // `set` is exempt because it may be the first to save something. With the error_code form, a
    // path that cannot be examined does not throw but counts as absent.
    std::error_code missing;
    if (options.action != PrefsOptions::Action::kSet && !std::filesystem::exists(path, missing)) {
        err << "harvelwind prefs: no progress store at " << quote_text(path.string())
            << " (nothing was saved there yet)\n";
        return 1;
    }

    Log log;
    log.add_sink(std::make_shared<StreamLineSink>(err));
    bool read = false;
    std::unique_ptr<PreferenceStore> store =
        open_preference_store(path, log, DamagedStore::kLeaveAlone, &read);
    // Only an SQLite store counts as one that can write to the file; with another kind `set` stops
    // before changing anything.
    const bool usable = dynamic_cast<SqlitePreferenceStore*>(store.get()) != nullptr;
    // A store that cannot be listed counts as empty here; the exit status of `list` and `get`
    // still depends on `read`.
    const std::vector<PreferenceEntry> entries =
        list_preferences(*store).value_or(std::vector<PreferenceEntry>{});
    const auto held = std::find_if(entries.begin(), entries.end(),
                                   [&](const PreferenceEntry& entry) { return entry.key == options.key; });

    switch (options.action) {
        case PrefsOptions::Action::kList:
            for (const PreferenceEntry& entry : entries)
                out << format_preference_entry(entry) << '\n';
            // Whatever could be listed is printed, but the status is 1 when the store was not
            // read, so scripts can tell that from an empty one.
            return read ? 0 : 1;
        case PrefsOptions::Action::kGet:
            if (held == entries.end()) {
                err << "harvelwind prefs: no key " << quote_text(options.key) << " in "
                    << quote_text(path.string()) << '\n';
                return 1;
            }
            out << format_preference_value(held->value) << '\n';
            return read ? 0 : 1;
        case PrefsOptions::Action::kSet:
            if (!usable) {
                err << "harvelwind prefs: nothing was written to " << quote_text(path.string()) << '\n';
                return read ? kPrefsNotSaved : 1;
            }
            // Compares the kinds, not the values: a text "5" replaced by `set KEY 5` turns into an
            // integer and is warned about. The write goes ahead all the same.
            if (held != entries.end() && held->value.index() != value->index())
                err << "warning: " << format_preference_key(options.key) << " held " << type_name(held->value)
                    << " and now holds " << type_name(*value)
                    << (std::holds_alternative<std::int32_t>(*value) ? " (use --text to keep it a text)\n"
                                                                     : "\n");
            if (const auto* number = std::get_if<std::int32_t>(&*value))
                store->set_int(options.key, *number);
            else
                store->set_string(options.key, std::get<std::string>(*value));
            // The setters return no result that is checked here, so success is judged by the list
            // of unsaved keys. The new entry is printed only once that list is empty.
            if (!store->unsaved_keys().empty()) {
                err << "harvelwind prefs: " << format_preference_key(options.key) << " was not saved to "
                    << quote_text(path.string()) << '\n';
                return kPrefsNotSaved;
            }
            out << format_preference_entry({options.key, *value}) << '\n';
            return 0;
        case PrefsOptions::Action::kNone:
            break;
    }
    return 1;
}

int prefs_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"harvelwind"};
    PrefsOptions options;
    add_prefs_command(app, options);
    // A value here means parsing already ended the run, and it is the exit status to return.
    if (const auto ended = parse_subcommand(app, "prefs", args, out, err)) return *ended;
    return run_prefs_command(options, out, err);
}

}  // namespace hw
