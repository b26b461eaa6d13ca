// Content files on disk and in memory.

#include "engine/scene/content_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace hw {

// Supplies file contents, listings and change stamps from a disk folder, from memory, or from a
// base source with single files mapped over it. Reads check the size limit before handing out
// bytes and report failure through an empty optional plus an error text. The overlay looks in its
// map first and passes unmapped paths to its base, while mapped files go through the same disk
// code. Version stamps are opaque texts to compare for equality, with an empty one for a missing
// file.
bool is_safe_content_name(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters below 0x20. The cast avoids that, so names with UTF-8 letters pass.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

namespace {

std::string too_large(std::size_t max_bytes) {
    return "the file is larger than the limit of " + std::to_string(max_bytes) + " bytes";
}

/// The modification time and size of the file at `path`, or "" when it is not a readable file.
std::string disk_version(const std::filesystem::path& path) {
    std::error_code code;
    const auto size = std::filesystem::file_size(path, code);
    if (code) return {};
    // The file can vanish between the two queries, so this call has its own check; either failure
    // gives the empty stamp. The error_code overloads keep such failures from throwing.
    const auto time = std::filesystem::last_write_time(path, code);
    if (code) return {};
    return std::to_string(static_cast<long long>(time.time_since_epoch().count())) + ":" +
           std::to_string(size);
}

}  // namespace

std::optional<std::string> DiskContentFiles::read(const std::string& relative, std::size_t max_bytes,
                                                  std::string& error) const {
    const std::filesystem::path path = root_ / relative;
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        error = "no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        error = "cannot read the file: " + code.message();
        return std::nullopt;
    }
    // Tested before the buffer is allocated, so the limit also bounds memory use. A file of
    // exactly max_bytes is accepted.
    if (size > max_bytes) {
        error = too_large(max_bytes);
        return std::nullopt;
    }
    // Binary mode matters on Windows, where text mode would shorten line endings and make the
    // count below differ from the file size.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    stream.read(bytes.data(), static_cast<std::streamsize>(size));
    // Catches a file that shrank after its size was taken. If 100 bytes were expected and 60
    // arrived, the other 40 would still be the zero filler. An empty file passes with 0 equal to 0
    // and returns an empty string, not a failure.
    if (static_cast<std::uintmax_t>(stream.gcount()) != size) {
        error = "cannot read the whole file";
        return std::nullopt;
    }
    return bytes;
}

bool DiskContentFiles::exists(const std::string& relative) const {
    std::error_code code;
    return std::filesystem::is_regular_file(root_ / relative, code);
}

std::string DiskContentFiles::version(const std::string& relative) const {
    return disk_version(root_ / relative);
}

std::vector<std::string> DiskContentFiles::list(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code code;
    // A missing folder sets code at once and yields an empty list. increment overwrites code, so a
    // failed query on one entry merely skips that entry, while a failed step ends the loop with
    // the names gathered so far.
    for (std::filesystem::directory_iterator it(root_ / folder, code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file(code)) names.push_back(it->path().filename().string());
    }
    // Directory iteration has no specified order, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> OverlayContentFiles::read(const std::string& relative, std::size_t max_bytes,
                                                     std::string& error) const {
    auto it = mapped_.find(relative);
    if (it == mapped_.end()) return base_->read(relative, max_bytes, error);
    // Splits the mapped path so that the disk reader's checks and messages apply here too:
    // "some/level.json" becomes folder "some" and file "level.json". A mapped file that is missing
    // is an error; the base is not tried instead.
    DiskContentFiles folder(it->second.parent_path());
    return folder.read(it->second.filename().string(), max_bytes, error);
}

bool OverlayContentFiles::exists(const std::string& relative) const {
    auto it = mapped_.find(relative);
    if (it == mapped_.end()) return base_->exists(relative);
    std::error_code code;
    return std::filesystem::is_regular_file(it->second, code);
}

std::string OverlayContentFiles::version(const std::string& relative) const {
    auto it = mapped_.find(relative);
    if (it == mapped_.end()) return base_->version(relative);
    const std::string stamp = disk_version(it->second);
    // The path prefix separates files that happen to share a time and size. An empty stamp stays
    // empty, because adding the path would make a missing file look present.
    return stamp.empty() ? stamp : it->second.string() + "@" + stamp;
}

std::string OverlayContentFiles::display_name(const std::string& relative) const {
    auto it = mapped_.find(relative);
    return it == mapped_.end() ? base_->display_name(relative) : it->second.string();
}

std::optional<std::string> MemoryContentFiles::read(const std::string& relative, std::size_t max_bytes,
                                                    std::string& error) const {
    auto it = files_.find(relative);
    if (it == files_.end()) {
        error = "no such file";
        return std::nullopt;
    }
    if (it->second.size() > max_bytes) {
        error = too_large(max_bytes);
        return std::nullopt;
    }
    return it->second;
}

std::string MemoryContentFiles::version(const std::string& relative) const {
    if (files_.count(relative) == 0) return {};
    // One counter serves all files, so a put of one file also changes the stamp of the others.
    // After three puts each stored file reports "3".
    return std::to_string(revision_);
}

std::vector<std::string> MemoryContentFiles::list(const std::string& folder) const {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    // For folder "templates", "templates/a.json" gives "a.json"; "templates/old/b.json" is dropped
    // for its further slash, and "templates2/c.json" fails on the slash in the prefix. The map
    // iterates in key order, so the names come out sorted.
    for (const auto& [path, bytes] : files_)
        if (path.compare(0, prefix.size(), prefix) == 0 && path.find('/', prefix.size()) == std::string::npos)
            names.push_back(path.substr(prefix.size()));
    return names;
}

}  // namespace hw
