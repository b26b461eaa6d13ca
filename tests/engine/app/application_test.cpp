// The application service: which addresses may be opened, how headless runs record them, and how
// the desktop hands them to its opener.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/desktop_application.h"
#include "engine/app/headless_application.h"
#include "engine/app/install_application.h"
#include "engine/app/web_address.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// An empty text from web_address_problem means the address may be opened. The accepted rows show
// that the scheme is matched in either case and that shell characters are allowed. The refused
// rows fail on a missing host, another scheme, text before the scheme, or a space or control
// character.
TEST(WebAddress, OnlyHttpAndHttpsWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://www.instagram.com/drostak.games/", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/path?q=1#top", true},
        {"https://example.com/a?q=$(touch)&b=`id`;c|d", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"myket://comment?id=x", false},
        {"ftp://example.com", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x7f", false},
    };
    // The address is streamed into the message so a failure names its row.
    for (const Case& c : cases)
        EXPECT_EQ(web_address_problem(c.url).empty(), c.accepted) << c.url;
}

TEST(HeadlessApplication, RecordsAndLogsAcceptedAddressesOnly) {
    TestWorld t;
    Application& app =
        install_application(t.world, true, AppInfo{"com.example.game", "https://social.example/p"});
    EXPECT_EQ(app.package_id(), "com.example.game");
    EXPECT_EQ(app.social_page_url(), "https://social.example/p");
    app.open_url("https://social.example/p");
    app.open_url("file:///home/player/.ssh/id_rsa");
    app.open_url("https://a.example/\nforged line");
    // The reference cast throws std::bad_cast if the installed service is of another kind, so this
    // also checks that passing true selects the headless one.
    auto& headless = dynamic_cast<HeadlessApplication&>(app);
    EXPECT_EQ(headless.opened_urls(), std::vector<std::string>{"https://social.example/p"});
    EXPECT_EQ(t.log->texts(LogLevel::kInfo),
              std::vector<std::string>{"open url https://social.example/p (headless)"});
    // The newline in the third address is logged as "?", which keeps a refused address from
    // starting a log line of its own.
    EXPECT_EQ(
        t.log->texts(LogLevel::kWarning),
        (std::vector<std::string>{
            "open url refused \"file:///home/player/.ssh/id_rsa\": only http and https addresses are opened",
            "open url refused \"https://a.example/?forged line\": the address holds a space or a control "
            "character"}));
}

TEST(Application, QuitAsksTheWorldToStop) {
    TestWorld t;
    Application& app = install_application(t.world, true);
    EXPECT_FALSE(t.world.quit_requested());
    app.quit();
    EXPECT_TRUE(t.world.quit_requested());
}

// Installing without an AppInfo must give the same page as a default GarageSettings, so the two
// defaults cannot drift apart unnoticed.
TEST(Application, TheDefaultIdentityIsTheGamesOwn) {
    TestWorld t;
    Application& app = install_application(t.world, true);
    EXPECT_EQ(app.package_id(), "com.drostak.Harvelwind");
    EXPECT_EQ(app.social_page_url(), GarageSettings{}.social_page_url);
    // The second call asks for the other kind of service, yet it returns the first object and logs
    // one warning. References handed out earlier therefore stay good.
    Application& again = install_application(t.world, false);
    EXPECT_EQ(&again, &app) << "a second install keeps the first service";
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u);
}

/// A temporary directory with a fake opener that writes its argument count and arguments to
/// "args.txt" there.
struct FakeOpener {
    FakeOpener() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/harvelwind-opener-XXXXXX";
        dir = mkdtemp(pattern);
        program = dir / "opener";
        std::ofstream script(program);
        // The script prints $# first and then one argument per line, because printf repeats its
        // format. It writes to args.tmp and renames that to args.txt, so a waiting reader cannot
        // see half the output. /bin/mv is named in full because one test replaces PATH.
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$#\" \"$@\" > '" << (dir / "args.tmp").string() << "'\n"
               << "/bin/mv '" << (dir / "args.tmp").string() << "' '" << (dir / "args.txt").string() << "'\n";
        // Closing flushes the script, and Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        chmod(program.c_str(), 0700);
    }
    ~FakeOpener() { std::filesystem::remove_all(dir); }
    /// The lines the opener wrote, waiting up to 10 s for it to run.
    std::vector<std::string> lines() const {
        const auto path = dir / "args.txt";
        // The file arrives by rename, so once it exists its content is complete.
        for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the opener did not run in time, the stream fails to open and the result is empty, so
        // the caller's comparison fails instead of hanging.
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    std::filesystem::path dir;
    std::filesystem::path program;
};

TEST(DesktopApplication, HandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
    FakeOpener opener;
    TestWorld t;
    DesktopApplication app(t.world, AppInfo{}, opener.program.string());
    // A shell would act on the $(...), the backquotes, the semicolon and the pipe. ${IFS} stands
    // in for a space, since an address with a real space would be refused before it reached the
    // opener.
    const std::string url =
        "https://example.com/a?q=$(touch${IFS}" + (opener.dir / "pwned").string() + ")&b=`id`;c|d'e\"f";
    app.open_url(url);
    // "1" is the argument count. lines() also waits for the opener to run, so the check for the
    // "pwned" file has to come after it.
    EXPECT_EQ(opener.lines(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(std::filesystem::exists(opener.dir / "pwned"));
    EXPECT_EQ(t.log->texts(), std::vector<std::string>{"open url " + url});
}

TEST(DesktopApplication, RefusedAddressesAndAMissingOpenerAreWarnings) {
    FakeOpener opener;
    TestWorld t;
    DesktopApplication refusing(t.world, AppInfo{}, opener.program.string());
    refusing.open_url("file:///etc/passwd");
    DesktopApplication missing(t.world, AppInfo{}, (opener.dir / "no-such-opener").string());
    missing.open_url("https://example.com");
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{
                  "open url refused \"file:///etc/passwd\": only http and https addresses are opened",
                  "open url https://example.com: no program \"" + (opener.dir / "no-such-opener").string() +
                      "\" to open it with"}));
    // The opener is a separate process, so it gets 100 ms in which it could have written its file
    // before the absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(opener.dir / "args.txt"))
        << "the refused address never ran the opener";
}

TEST(DesktopApplication, FindsTheOpenerOnThePath) {
    FakeOpener opener;
    const char* old_path = std::getenv("PATH");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old_path ? old_path : "";
    // The search has to get past a missing directory and an empty entry before it reaches the
    // opener's directory.
    setenv("PATH", ("/nonexistent::" + opener.dir.string()).c_str(), 1);
    TestWorld t;
    DesktopApplication app(t.world, AppInfo{}, "opener");
    app.open_url("https://example.com/x");
    // Construction and open_url both ran under the changed PATH, so the test does not depend on
    // which of them looks the program up.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(opener.lines(), (std::vector<std::string>{"1", "https://example.com/x"}));
}

}  // namespace
}  // namespace hw
