// External web addresses: which ones the game may hand to the desktop's opener, and the opener's
// start itself (the address as one argument, no shell in between).
#pragma once

#include <string>
#include <sys/types.h>

namespace qt {

/// An http or https address whose host is plain ASCII (letters, digits, '-', dots, an optional
/// port) with no user part, and whose rest holds no character a shell or the opener could read as
/// more than text: no spaces or control bytes, nothing outside ASCII, none of $ ` ; & | < > ( )
/// ' " { } [ ] * ! ^ or a backslash.
bool isSafeWebAddress(const std::string& address);

/// Start `program` (looked up on PATH) with `address` as its one argument. Returns the child's
/// pid, or -1 when it could not be started.
pid_t spawnOpener(const std::string& program, const std::string& address);

} // namespace qt
