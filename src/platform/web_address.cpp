// External web addresses: the filter and the opener's start.
#include "platform/web_address.hpp"

#include <cctype>
#include <spawn.h>
#include <string_view>
#include <vector>

extern char** environ;

namespace qt {

namespace {
bool startsWithNoCase(std::string_view s, std::string_view head) {
    if (s.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != head[i]) return false;
    return true;
}

bool asciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// host: dot-separated labels of letters, digits and '-'; then an optional :port.
bool goodAuthority(std::string_view a) {
    const std::size_t colon = a.find(':');
    const std::string_view host = a.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = a.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
    }
    if (host.empty() || host.front() == '.' || host.back() == '.') return false;
    char prev = '.';
    for (char c : host) {
        if (c == '.' && prev == '.') return false;
        if (!asciiAlnum(c) && c != '-' && c != '.') return false;
        prev = c;
    }
    return true;
}

// What may follow the host: the unreserved characters and the URL's own separators, nothing a
// shell treats specially.
bool goodRest(std::string_view rest) {
    for (char c : rest)
        if (!asciiAlnum(c) && std::string_view("-._~/?#%=+,:@").find(c) == std::string_view::npos)
            return false;
    return true;
}
} // namespace

bool isSafeWebAddress(const std::string& address) {
    std::size_t at;
    if (startsWithNoCase(address, "https://"))
        at = 8;
    else if (startsWithNoCase(address, "http://"))
        at = 7;
    else
        return false;
    const std::string_view rest = std::string_view(address).substr(at);
    const std::size_t end = rest.find_first_of("/?#");
    return goodAuthority(rest.substr(0, end)) &&
           (end == std::string_view::npos || goodRest(rest.substr(end)));
}

pid_t spawnOpener(const std::string& program, const std::string& address) {
#ifdef __EMSCRIPTEN__
    // The browser opens pages itself (window.open); there is no program to start.
    (void)program;
    (void)address;
    return -1;
#else
    std::string prog = program, arg = address;
    std::vector<char*> argv{prog.data(), arg.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
#endif
}

} // namespace qt
