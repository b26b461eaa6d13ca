// The progress store of a soak world: the game's SQLite store, killed and reopened now and then.

#include "soak/soak_store.h"

#include <system_error>
#include <vector>

#include "engine/prefs/preference_listing.h"

namespace hw {

namespace {

std::filesystem::path generation_file(const std::filesystem::path& folder, int generation) {
    return folder / ("progress-" + std::to_string(generation) + ".db");
}

void remove_store_files(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ignored);
}

/// The first key whose value differs between `want` and `got` (both sorted by key), or "".
std::string first_difference(const std::vector<PreferenceEntry>& want,
                             const std::vector<PreferenceEntry>& got) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < want.size() || j < got.size()) {
        if (j >= got.size() || (i < want.size() && want[i].key < got[j].key))
            return "key " + format_preference_key(want[i].key) + " was lost (it held " +
                   format_preference_value(want[i].value) + ")";
        if (i >= want.size() || got[j].key < want[i].key)
            return "key " + format_preference_key(got[j].key) + " appeared with " +
                   format_preference_value(got[j].value);
        if (!(want[i].value == got[j].value))
            return "key " + format_preference_key(want[i].key) + " holds " +
                   format_preference_value(got[j].value) + " instead of " +
                   format_preference_value(want[i].value);
        ++i;
        ++j;
    }
    return "";
}

}  // namespace

SoakStore::SoakStore(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path file = generation_file(folder_, 0);
    remove_store_files(file);
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::open(file, log_);
    if (opened.store)
        inner_ = std::move(opened.store);
    else
        error_ = "cannot open the store " + file.string() + ": " + opened.error;
}

SoakStore::~SoakStore() {
    if (inner_) {
        const std::filesystem::path file = inner_->path();
        inner_.reset();
        remove_store_files(file);
    }
}

std::filesystem::path SoakStore::file() const {
    return inner_ ? inner_->path() : std::filesystem::path();
}

std::int32_t SoakStore::get_int(std::string_view key) const {
    return inner_ ? inner_->get_int(key) : 0;
}

void SoakStore::set_int(std::string_view key, std::int32_t value) {
    if (!inner_) return;
    const std::int32_t before = inner_->get_int(key);
    inner_->set_int(key, value);
    if (observer_) observer_(key, before, value);
}

std::string SoakStore::get_string(std::string_view key) const {
    return inner_ ? inner_->get_string(key) : std::string();
}

void SoakStore::set_string(std::string_view key, std::string_view value) {
    if (inner_) inner_->set_string(key, value);
}

bool SoakStore::set_many(const std::vector<PreferenceWrite>& writes) {
    if (!inner_) return false;
    std::vector<std::int32_t> before;
    for (const PreferenceWrite& write : writes)
        before.push_back(inner_->get_int(write.key));
    const bool durable = inner_->set_many(writes);
    if (observer_)
        for (std::size_t i = 0; i < writes.size(); ++i)
            if (const auto* number = std::get_if<std::int32_t>(&writes[i].value))
                observer_(writes[i].key, before[i], *number);
    return durable;
}

bool SoakStore::kill_and_reopen() {
    if (!inner_) return false;
    const std::filesystem::path from = inner_->path();
    const std::filesystem::path to = generation_file(folder_, kills_ + 1);
    remove_store_files(to);
    std::error_code error;
    std::filesystem::copy_file(from, to, error);
    if (!error && std::filesystem::exists(from.string() + "-wal"))
        std::filesystem::copy_file(from.string() + "-wal", to.string() + "-wal", error);
    if (error) {
        error_ = "kill: cannot copy the store files to " + to.string() + " (" + error.message() + ")";
        remove_store_files(to);
        return false;
    }
    if (std::string problem = store_integrity_problem(to); !problem.empty()) {
        error_ = "after a kill: " + problem;
        remove_store_files(to);
        return false;
    }
    SqlitePreferenceStore::OpenResult reopened = SqlitePreferenceStore::open(to, log_);
    if (!reopened.store) {
        error_ = "after a kill the store does not open again: " + reopened.error;
        remove_store_files(to);
        return false;
    }
    if (std::string lost = first_difference(inner_->entries(), reopened.store->entries()); !lost.empty()) {
        error_ = "after a kill: " + lost;
        reopened.store.reset();
        remove_store_files(to);
        return false;
    }
    inner_ = std::move(reopened.store);
    remove_store_files(from);
    ++kills_;
    return true;
}

}  // namespace hw
