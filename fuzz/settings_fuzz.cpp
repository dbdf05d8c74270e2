// Fuzz harness: the settings file reader. The text is parsed directly, and also placed as the
// settings file of a store on a scratch folder. Checked: what parses survives a write and re-read
// unchanged; what does not parse is set aside with its bytes intact and the store starts empty.
#include "fuzz_support.hpp"

#include "platform/settings.hpp"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = qt::parseSettings(text);
    if (parsed && qt::parseSettings(qt::formatSettings(*parsed)) != parsed) __builtin_trap();

    const auto dir = qt::fuzz::scratchDir() / "settings";
    qt::fuzz::resetDir(dir);
    std::ofstream(dir / "settings.json", std::ios::binary) << text;
    int reports = 0;
    {
        qt::SettingsStore store(dir, [&](const std::string&) { ++reports; });
        if (parsed) {
            if (store.values() != *parsed || reports != 0) __builtin_trap();
        } else {
            if (!store.values().empty() || reports != 1) __builtin_trap();
            if (std::filesystem::exists(dir / "settings.json")) __builtin_trap();
            if (slurp(dir / "settings.json.corrupt-1") != text) __builtin_trap();
        }
        store.set("fuzz.probe", 7);
        if (!store.flush()) __builtin_trap();
    }
    qt::SettingsStore again(dir);
    auto want = parsed.value_or(std::map<std::string, std::int32_t>{});
    want["fuzz.probe"] = 7;
    if (again.values() != want) __builtin_trap();
    return 0;
}
