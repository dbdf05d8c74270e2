// External addresses: only plain http and https addresses pass the filter, and the opener gets the
// address as one argument, byte for byte (shown with a stand-in opener on PATH).
#include "platform/web_address.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace qt {
namespace {

namespace fs = std::filesystem;

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
    // The scheme may be in capitals, and an @ is accepted in the path, though the list below
    // refuses it before the host's end.
    for (const char* good :
         {"https://photo.example.org/studio", "HTTP://example.org", "http://a.b:8080/x/y?q=1#top",
          "https://example.org/%E2%82%AC/~me/a,b+c=d@e", "https://xn--bcher-kva.example"})
        EXPECT_TRUE(isSafeWebAddress(good)) << good;
    // Covers other schemes, a missing host, white space, shell characters, bytes outside ASCII,
    // user parts, empty host labels and malformed ports: empty, six digits long or with a letter.
    // The split literal is needed because a hex escape takes in as many hex digits as follow, so
    // the c of "cher" would join \xBC.
    for (const char* bad :
         {"file:///etc/passwd",
          "javascript:alert(1)",
          "https://",
          "-x https://a",
          "",
          "https://a b",
          "https://a\n",
          "https://a\t/b",
          "https://$(touch${IFS}x)",
          "https://a/`id`",
          "https://a/;rm",
          "https://a/x|y",
          "https://a/x&y",
          "https://a/<b>",
          "https://a/'q'",
          "https://a/\"q\"",
          "https://a/\\",
          "https://a/{x}",
          "https://a/[x]",
          "https://a/*",
          "https://a/!x",
          "https://example.org\xC2\xA0/x",    // no-break space
          "https://\xE2\x80\xAEgro.elpmaxe/", // right-to-left override
          "https://b\xC3\xBC"
          "cher.example/",                           // a non-ASCII host
          "https://photo.example.org@evil.example/", // a user part that reads as the host
          "https://user:pw@example.org/",
          "https://.example.org",
          "https://a..b",
          "https://a:/",
          "https://a:123456",
          "https://a:8x"})
        EXPECT_FALSE(isSafeWebAddress(bad)) << bad;
}

TEST(WebAddress, TheOpenerGetsTheAddressAsOneArgumentUnchanged) {
    std::string tmpl = (fs::temp_directory_path() / "qt-opener-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl, record = dir / "record";
    {
        // The block closes the script before it is run; Linux refuses to execute a file that is
        // still open for writing.
        std::ofstream opener(dir / "stand-in-opener");
        // The script records its argument count and then its first argument, so an address split
        // in two would show as a count above 1.
        opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
    }
    fs::permissions(dir / "stand-in-opener", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    // Contains ?, %20, + and #, which would come out different if something decoded or cut the
    // address on the way.
    const std::string address = "https://example.org/a/b?c=d%20e+f#g";
    ASSERT_TRUE(isSafeWebAddress(address));
    const pid_t pid = spawnOpener("stand-in-opener", address);
    ::setenv("PATH", saved.c_str(), 1);
    // Must stop the test here on failure: waitpid with -1 would wait for any child instead.
    ASSERT_GT(pid, 0);
    int status = 0;
    // Waiting for the opener to exit ensures the record is complete before it is read.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(record);
    std::ostringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + address + "\n");
    // A program that cannot be found is reported to the caller as -1, not as a child that fails
    // later.
    EXPECT_EQ(spawnOpener("no-such-opener-anywhere", address), -1);
    fs::remove_all(dir);
}

} // namespace
} // namespace qt
