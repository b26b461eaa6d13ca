// `harvelwind play` as a newcomer meets it: one exit status for every usage mistake, numbers
// checked against their stated ranges, failures shown under --quiet, the advert network's chatter
// kept off the screen, --scene opening the console, and the --fresh store gone after Ctrl-C or a
// SIGTERM.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/app_process.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using testing::AppRun;
using testing::run_app;

/// A fresh folder for one test.
struct Folder {
    // The path depends on the test's name alone, so a test may hold only one Folder at a time.
    // Anything an earlier run left there is removed first.
    Folder() {
        path = fs::path(::testing::TempDir()) /
               ("app-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    bool empty() const { return fs::is_empty(path); }
    fs::path path;
};

// One faulty command line and how the answer to it must begin.
struct UsageCase {
    std::vector<std::string> args;
    const char* message;  ///< the start of the first line printed
};

TEST(AppCommandLine, EveryUsageMistakeEndsWithStatusTwoAndNamesTheOptionAndItsRange) {
    // The numbers sit at the edges of the ranges: 0 and 1e-300 lie below the smallest frame, "nan"
    // is no usable number at all, and 18446744073709551616 is 2^64, one more than the largest
    // seed. The message must repeat the text as it was typed.
    const std::vector<UsageCase> cases = {
        {{"play", "--bogus"}, "The following argument was not expected: --bogus"},
        {{"play", "--frame", "0"}, "--frame: must be a number of seconds from 0.001 to 1, got \"0\""},
        {{"play", "--frame", "1e-300"},
         "--frame: must be a number of seconds from 0.001 to 1, got \"1e-300\""},
        {{"play", "--frame", "nan"}, "--frame: must be a number of seconds from 0.001 to 1, got \"nan\""},
        {{"play", "--seed", "-3"},
         "--seed: must be a whole number from 0 to 18446744073709551615, got \"-3\""},
        {{"play", "--seed", "18446744073709551616"},
         "--seed: must be a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
        {{"play", "--seconds", "1e9"}, "--seconds: must be a number of seconds from 0 to 3600, got \"1e9\""},
        {{"play", "--frame"}, "--frame: 1 required"},
        {{"prefs", "frob"}, "A subcommand is required"},
        {{"nonsense"}, "The following argument was not expected: nonsense"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        const AppRun run = run_app(c.args);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_EQ(run.out.rfind(c.message, 0), 0u) << run.out;
        // Bounds the whole output, so a number such as 1e-300 must not be written out digit by
        // digit.
        EXPECT_LT(run.out.size(), 400u) << "a short message, no long number: " << run.out;
    }
    // Asking for help is no mistake and ends with 0.
    EXPECT_EQ(run_app({"play", "--help"}).status, 0);
}

TEST(AppCommandLine, QuietStillPrintsFailuresAndTheStatusTellsOfThem) {
    Folder folder;
    // The wait fails on its range, and that failure alone turns the exit status to 1; the status
    // command after it works but must not be echoed.
    const AppRun console = run_app({"play", "--fresh", "--quiet", "--scene", "garage"}, "wait 1e9\nstatus\n");
    EXPECT_EQ(console.status, 1);
    EXPECT_NE(console.out.find("wait: SECONDS must be a number from 0 to 3600, got \"1e9\""),
              std::string::npos)
        << console.out;
    EXPECT_EQ(console.out.find("> status"), std::string::npos) << "quiet: no echo";

    // A regular file stands where a folder is needed, so nothing can be created below it. Unlike
    // missing permissions, this also holds when the tests run as root.
    const fs::path blocker = folder.path / "blocker";
    std::ofstream(blocker) << "a file where the store's folder should be";
    const fs::path unusable = blocker / "progress.db";
    const AppRun store = run_app({"play", "--prefs", unusable.string(), "--quiet", "--console"}, "quit\n");
    // An unusable store has a status of its own, 3, apart from 2 for usage and 1 for a failed
    // command.
    EXPECT_EQ(store.status, 3) << store.out;
    EXPECT_NE(store.out.find("[error] preference store \"" + unusable.string() + "\" cannot be used"),
              std::string::npos)
        << store.out;
    // The file in the way must come through unchanged: it is neither replaced by a folder nor
    // written to.
    std::ifstream kept(blocker);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
              "a file where the store's folder should be");
}

TEST(AppCommandLine, ADamagedStoreIsKeptAsideAndTheGamePlaysOnANewOneThatSaves) {
    Folder folder;
    const fs::path damaged = folder.path / "progress.db";
    // Plain text under the store's name, which cannot be opened as a database.
    std::ofstream(damaged) << "this is not a database";
    const AppRun run =
        run_app({"play", "--prefs", damaged.string(), "--quiet", "--console"}, "store\nquit\n");
    EXPECT_EQ(run.status, 0) << "the new store saves: " << run.out;
    EXPECT_NE(run.out.find("[error] preference store \"" + damaged.string() + "\" was damaged"),
              std::string::npos)
        << "told under --quiet too: " << run.out;
    // The old file is looked for by the start of its new name, since the rest of that name is not
    // fixed. Exactly one copy must exist, with its content intact.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder.path))
        if (entry.path().filename().string().starts_with("progress.db.damaged-"))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << run.out;
    std::ifstream copy(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "this is not a database");
    // Opened again by a separate run, which shows that what now lies under the old name is a
    // working store and not just an empty place.
    const AppRun again = run_app({"prefs", "list", "--prefs", damaged.string()});
    EXPECT_EQ(again.status, 0) << "a sound store is in its place: " << again.out;
}

// A build list whose first scene is not there is named by its name, not by its index.
TEST(AppCommandLine, AFirstSceneThatCannotBeLoadedIsNamed) {
    Folder folder;
    const fs::path settings = folder.path / "settings.toml";
    // Works on a copy of the bundled settings, so that all other values stay as the game ships
    // them.
    std::ifstream bundled(HARVELWIND_SOURCE_DIR "/content/settings.toml");
    std::string text(std::istreambuf_iterator<char>(bundled), {});
    const std::size_t build = text.find("build = [\"start\"");
    ASSERT_NE(build, std::string::npos);
    // The text "build = [" is 9 characters long, so the insertion lands right behind the bracket
    // and the list becomes "nowhere", "start" and so on.
    text.insert(build + 9, "\"nowhere\", ");
    std::ofstream(settings) << text;
    const AppRun run = run_app({"play", "--fresh", "--settings", settings.string()});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("play: the first scene of the build list, \"nowhere\", could not be loaded (the "
                           "build list: \"nowhere\", \"start\""),
              std::string::npos)
        << run.out;
    // The scene must not be named by its place in the list, which would tell the player nothing.
    EXPECT_EQ(run.out.find("#0"), std::string::npos) << run.out;
}

// No --console is given here; the commands are obeyed only because --scene opens the console by
// itself.
TEST(AppCommandLine, SceneAloneOpensTheConsoleThere) {
    const AppRun run = run_app({"play", "--fresh", "--scene", "garage"}, "say hello\nquit\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("## hello"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ending in \"garage\""), std::string::npos) << run.out;
}

TEST(AppCommandLine, ControlCharactersTypedAtTheConsoleAreShownEscaped) {
    // These are the bytes an up arrow sends. Here they must be taken as an unknown command and
    // shown as the visible text \x1b[A, so that they cannot move the cursor on the screen.
    const AppRun run = run_app({"play", "--fresh", "--scene", "garage"}, "\x1b[A\nquit\n");
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no raw escape byte reaches the screen";
    EXPECT_NE(run.out.find("unknown command \"\\x1b[A\""), std::string::npos) << run.out;
}

TEST(AppCommandLine, TheAdNetworksOwnLinesStayOffTheScreenUnlessAskedFor) {
    const std::string commands = "wait 3\nquit\n";
    const AppRun plain = run_app({"play", "--fresh", "--console"}, commands);
    EXPECT_EQ(plain.status, 0) << plain.out;
    // The leading newline ties the match to the start of a line, so text that merely contains
    // "ads: " further in does not count. With --trace the same message appears behind "trace: ".
    EXPECT_EQ(plain.out.find("\nads: "), std::string::npos) << plain.out;
    const AppRun asked = run_app({"play", "--fresh", "--console", "--ads-log"}, commands);
    EXPECT_NE(asked.out.find("\nads: started"), std::string::npos) << asked.out;
    const AppRun traced = run_app({"play", "--fresh", "--console", "--trace"}, commands);
    EXPECT_NE(traced.out.find("\ntrace: ads: started"), std::string::npos) << traced.out;
}

TEST(AppCommandLine, EverySignalThatEndsTheGameDuringFreshRemovesTheTemporaryStore) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal_number);
        // Made anew for each signal, so what one run leaves behind cannot fail the next.
        Folder folder;
        const AppRun run =
            run_app({"play", "--fresh", "--console"}, "wait 0.5\n", folder.path, signal_number, "> wait 0.5");
        // A run ended by a signal is reported as the negative signal number, so SIGTERM gives -15.
        // An ordinary exit status here would mean that the app had swallowed the signal.
        EXPECT_EQ(run.status, -signal_number) << run.out;
        EXPECT_TRUE(folder.empty()) << "the temporary store was left behind";
    }
    Folder folder;
    // The ordinary way out for comparison: leaving with quit must clear the folder as well.
    const AppRun run = run_app({"play", "--fresh", "--console"}, "quit\n", folder.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(folder.empty());
}

// A disk that fills up during the bundled route: the game plays on, tells the player once that
// progress is not being saved, logs each key once, and ends with exit 3 naming the keys not saved,
// while the file keeps what was saved before.
TEST(AppCommandLine, ADiskThatFillsUpDuringPlayEndsWithExitThreeNamingTheUnsavedKeys) {
    Folder folder;
    const fs::path store = folder.path / "progress.db";
    // Creates the store and saves one key while there is still room, so that the run below opens
    // an existing file.
    ASSERT_EQ(run_app({"prefs", "set", "--prefs", store.string(), "CarID", "0"}).status, 0);
    // Room for the store's shared-memory index (32 KiB) and a few journal frames, then full.
    const AppRun run = run_app({"play", "--prefs", store.string(), "--trace"}, "", {}, 0, "", 40000);
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_NE(run.out.find("play: some progress was not saved (the store refused its writes): AllScore, "),
              std::string::npos)
        << run.out;
    // Counts how often a text occurs in the output, moving on by one character after each find.
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = run.out.find(text); at != std::string::npos; at = run.out.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("could not save \"AllScore\""), 1u) << run.out;
    // Each refused write is marked in the trace, but a key's failure is logged only the first
    // time. The log must therefore hold strictly fewer lines than the trace has marks, which also
    // requires at least one key to be refused twice.
    EXPECT_LT(count("could not save"), count(" (not saved)\n")) << "a key refused again is not logged again";
    const std::size_t told = count("   notice: your progress is not being saved right now");
    EXPECT_GE(told, 1u);
    // The notice may come again only after saving has recovered: with no recovery it is shown
    // once, with two at most three times.
    EXPECT_LE(told, count("   notice: your progress is being saved again") + 1) << "told once per time";
    EXPECT_NE(run.out.find("   coins: 81500"), std::string::npos) << "the session still played through";
    const AppRun listed = run_app({"prefs", "get", "--prefs", store.string(), "AllScore"});
    // The balance reached in play must not be in the file. If it were, the disk would not have
    // been full when it mattered, and the checks above would prove little.
    EXPECT_NE(listed.out, "81500\n") << "the full disk took the balance after all";
    const std::size_t first_unsaved = run.out.find(" (not saved)\n");
    ASSERT_NE(first_unsaved, std::string::npos) << "the trace marks no write as not saved";
    const std::size_t first_write = run.out.find("trace: store ");
    // Compares the end of the first write's line with the first mark. Were that first write itself
    // unsaved, the mark would stand before the line's end and the check would fail.
    EXPECT_LT(run.out.find('\n', first_write), first_unsaved) << "the first write was saved, unmarked";
}

/// The app at a terminal: a pseudo-terminal is its standard input, output and error.
class AtTerminal {
public:
    // If the pseudo-terminal cannot be set up, no process is started and child_ stays -1; the test
    // then fails at its first wait_for.
    explicit AtTerminal(const std::vector<std::string>& args) {
        // O_NOCTTY keeps the test's own process from taking this as its controlling terminal.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        // Copied at once, because ptsname returns a buffer that a later call may overwrite.
        const std::string slave_name = ptsname(master_);
        child_ = fork();
        if (child_ == 0) {
            // Starts a new session without a controlling terminal, so that on Linux the terminal
            // opened next becomes the app's own.
            setsid();
            const int slave = open(slave_name.c_str(), O_RDWR);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            dup2(slave, STDERR_FILENO);
            std::string app = HARVELWIND_APP;
            // execv wants pointers to writable characters, so the arguments are copied. The copies
            // must not change once their addresses are in argv, which has to end with a null
            // pointer.
            std::vector<std::string> copies = args;
            std::vector<char*> argv{app.data()};
            for (std::string& arg : copies)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(app.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and output buffers
            // inherited from the test process, which would otherwise run or be written twice; 127
            // is the shell's usual status for a command that could not be run.
            _exit(127);
        }
    }
    ~AtTerminal() {
        // The check matters: kill with -1 would signal every process the user may reach. The wait
        // afterwards keeps the killed child from staying behind as a zombie.
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    /// Reads until the output since the last wait holds `text` (10 s at most).
    bool wait_for(const std::string& text) {
        // Uses the steady clock, so a change of the system time neither shortens nor stretches the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[4096];
        while (out_.find(text, seen_) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd wanted{master_, POLLIN, 0};
            // Waits at most 100 ms at a time so that the deadline is looked at even when the app
            // prints nothing.
            if (poll(&wanted, 1, 100) <= 0) continue;
            const ssize_t got = read(master_, buffer, sizeof buffer);
            // Once the app has ended and its side is closed, reading fails; giving up here saves
            // waiting out the full ten seconds.
            if (got <= 0) return false;
            out_.append(buffer, static_cast<std::size_t>(got));
        }
        // Moves past the text just found, so waiting for "> " again needs a new prompt and is not
        // satisfied by the old one.
        seen_ = out_.find(text, seen_) + text.size();
        return true;
    }
    void type(const std::string& keys) {
        EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    /// Waits for the app to end; its exit status.
    int end() {
        int status = 0;
        waitpid(child_, &status, 0);
        // Once waited for, the process number may be given to another process, so the destructor
        // must no longer signal it.
        child_ = -1;
        // Gives -1 when a signal ended the app, which cannot be confused with an exit status of 0
        // to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& out() const { return out_; }

private:
    int master_ = -1;
    pid_t child_ = -1;
    std::string out_;
    // Where the next search in out_ begins. The earlier output is kept for failure messages and
    // for checks over the whole session.
    std::size_t seen_ = 0;
};

TEST(AppCommandLine, AtATerminalTheLineCanBeEditedAndEarlierLinesComeBack) {
    AtTerminal terminal({"play", "--fresh", "--scene", "garage"});
    ASSERT_TRUE(terminal.wait_for("> ")) << terminal.out();
    const std::string left = "\x1b[D";
    // "sy hello" has 8 characters, so seven steps to the left put the cursor behind the "s"; the
    // "a" typed there makes it "say hello". Enter is sent as a carriage return, as a keyboard
    // does.
    terminal.type("sy hello" + left + left + left + left + left + left + left + "a\r");
    // Waits for "## hello" because the typed word "hello" is echoed as well and would match before
    // the command had run.
    ASSERT_TRUE(terminal.wait_for("## hello")) << terminal.out();
    ASSERT_TRUE(terminal.wait_for("> ")) << terminal.out();
    // Up arrow, then Enter: the earlier line is run again without being typed.
    terminal.type("\x1b[A\r");
    ASSERT_TRUE(terminal.wait_for("## hello")) << "the up arrow brings the line back: " << terminal.out();
    ASSERT_TRUE(terminal.wait_for("> ")) << terminal.out();
    terminal.type("quit\r");
    // Reads on to the summary printed at the end, so the app is known to be finishing before its
    // exit status is waited for.
    ASSERT_TRUE(terminal.wait_for("-- progress store")) << terminal.out();
    EXPECT_EQ(terminal.end(), 0);
    // Covers the whole session: a key that landed in the wrong place would have produced a
    // misspelt command and this message.
    EXPECT_EQ(terminal.out().find("unknown command"), std::string::npos) << terminal.out();
}

}  // namespace
}  // namespace hw
