// What every entry point of the command does around its work: standard streams checked, and
// whatever escapes reported as one message rather than an abort.
#pragma once

namespace qt {

/// Runs `dispatch(argc, argv)` and returns its exit code; 2 when a standard stream is unusable,
/// what it printed could not be written, or an exception escapes (named on stderr after stdout is
/// flushed).
int guardedMain(int argc, char** argv, int (*dispatch)(int, char**));

} // namespace qt
