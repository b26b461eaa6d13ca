#pragma once
// Read access to the content folder (scenes, templates, materials, audio), on disk or in memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

/// True when `name` may name a scene or a template file: not empty, at most 128 bytes, no path
/// separator, no control character, not starting with a dot. Keeps every name inside its folder.
bool is_safe_content_name(std::string_view name);

/// The content files a scene loader reads, by path relative to the content folder
/// ("scenes/garage.json"). Paths come from the loader, never straight from a scene file.
class ContentFiles {
public:
    virtual ~ContentFiles() = default;
    /// The file's bytes. Nothing (and `error` set) when it is missing, unreadable or larger than
    /// `max_bytes`.
    virtual std::optional<std::string> read(const std::string& relative, std::size_t max_bytes,
                                            std::string& error) const = 0;
    /// True when the file exists.
    virtual bool exists(const std::string& relative) const = 0;
    /// Names of the files directly in `folder` ("templates"), sorted.
    virtual std::vector<std::string> list(const std::string& folder) const = 0;
    /// How messages name the file at `relative` (the relative path itself by default).
    virtual std::string display_name(const std::string& relative) const { return relative; }
    /// A text that changes whenever the file's bytes may have changed, so a parse of it can be
    /// reused while it stays the same; empty when the file is missing or the source cannot tell
    /// (then the file is read at every use).
    virtual std::string version(const std::string&) const { return {}; }
};

/// Content files under a folder on disk.
class DiskContentFiles final : public ContentFiles {
public:
    /// Files under `root`.
    explicit DiskContentFiles(std::filesystem::path root) : root_(std::move(root)) {}
    /// ContentFiles, on disk.
    std::optional<std::string> read(const std::string& relative, std::size_t max_bytes,
                                    std::string& error) const override;
    bool exists(const std::string& relative) const override;
    std::vector<std::string> list(const std::string& folder) const override;
    /// The file's modification time and size.
    std::string version(const std::string& relative) const override;
    /// The folder the paths are relative to.
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

/// Content files of a folder plus single files from elsewhere standing in for content paths
/// (`harvelwind check some/where/level.json`); those are named by their real path in messages.
class OverlayContentFiles final : public ContentFiles {
public:
    /// The files of `base`, until `map` adds others.
    explicit OverlayContentFiles(std::shared_ptr<const ContentFiles> base) : base_(std::move(base)) {}
    /// Makes `relative` read the file at `path`.
    void map(std::string relative, std::filesystem::path path) {
        mapped_[std::move(relative)] = std::move(path);
    }
    /// ContentFiles, the mapped files first.
    std::optional<std::string> read(const std::string& relative, std::size_t max_bytes,
                                    std::string& error) const override;
    bool exists(const std::string& relative) const override;
    std::vector<std::string> list(const std::string& folder) const override { return base_->list(folder); }
    std::string display_name(const std::string& relative) const override;
    /// The version of the mapped file (its path, time and size), else the base's.
    std::string version(const std::string& relative) const override;

private:
    std::shared_ptr<const ContentFiles> base_;
    std::map<std::string, std::filesystem::path> mapped_;
};

/// Content files held in memory (tests, the fuzz target).
class MemoryContentFiles final : public ContentFiles {
public:
    /// Adds or replaces a file.
    void put(std::string relative, std::string bytes) {
        files_[std::move(relative)] = std::move(bytes);
        ++revision_;
    }
    /// ContentFiles, in memory.
    std::optional<std::string> read(const std::string& relative, std::size_t max_bytes,
                                    std::string& error) const override;
    bool exists(const std::string& relative) const override { return files_.count(relative) != 0; }
    std::vector<std::string> list(const std::string& folder) const override;
    /// The number of puts so far (any put may have replaced the file).
    std::string version(const std::string& relative) const override;

private:
    std::map<std::string, std::string> files_;
    std::uint64_t revision_ = 0;
};

}  // namespace hw
