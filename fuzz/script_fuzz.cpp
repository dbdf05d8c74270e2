// Fuzz harness: the runner's script parser. A ScriptError naming file and line is the parser
// refusing a bad line; any other exception, a crash or a sanitizer report is a finding.
#include "script.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const qt::runner::Script s = qt::runner::parseScript(text, "fuzz.script");
        // Every command remembers a real line of the text.
        for (const auto& c : s.commands)
            if (c.line < 1) __builtin_trap();
    } catch (const qt::runner::ScriptError&) {
    }
    return 0;
}
