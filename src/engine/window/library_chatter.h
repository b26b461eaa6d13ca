#pragma once
// Keeping a library's own chatter on standard error (ALSA's "ALSA lib ..." lines) out of the
// terminal while the game calls into it.

#include <string>
#include <string_view>

namespace hw::window {

/// While alive, standard error (file descriptor 2) is collected instead of written; when it ends,
/// every collected line that does not start with `dropped_prefix` is written to standard error as
/// it came, and the dropped ones are counted. Without a place to collect (no temporary file), and
/// in the browser, it changes nothing. One at a time, on the thread that makes it.
class LibraryChatterFilter {
public:
    explicit LibraryChatterFilter(std::string dropped_prefix);
    ~LibraryChatterFilter();
    LibraryChatterFilter(const LibraryChatterFilter&) = delete;
    LibraryChatterFilter& operator=(const LibraryChatterFilter&) = delete;

    /// Ends the collection now (as the destructor does) and gives the number of lines dropped.
    int finish();

private:
    std::string prefix_;
    int saved_ = -1;
    int collected_ = -1;
    int dropped_ = 0;
};

}  // namespace hw::window
