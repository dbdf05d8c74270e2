// The settings store: persisted 32-bit integers by key.
//
// Reads and writes hit memory and are cheap enough for every frame. A changed value is written to
// disk at the end of that frame (flush), atomically: temporary file, flush, fsync, rename, so the
// file on disk always holds either the old or the new values. A missing file reads as empty; a
// corrupt one is set aside under a new name, reported in the log once, and the store starts empty.
//
// Two processes may share a data folder: a flush locks the folder, reads the file again and keeps
// what the other wrote for every key this store did not change since its last flush, so neither
// loses the other's updates (the last writer of one key wins).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace qt {

class SettingsStore {
  public:
    /// Reads `dir`/settings.json if present; creates nothing on disk. `report` receives one line
    /// about a file that could not be read or was set aside, and about failed flushes.
    explicit SettingsStore(std::filesystem::path dir,
                           std::function<void(const std::string&)> report = {});

    std::optional<std::int32_t> get(const std::string& key) const;
    std::int32_t get(const std::string& key, std::int32_t fallback) const {
        return get(key).value_or(fallback);
    }
    /// Writing the value already held changes nothing and touches no disk.
    void set(const std::string& key, std::int32_t value);
    bool dirty() const { return dirty_; }
    /// Write the values if anything changed since the last flush. Returns false (and reports) when
    /// the write failed; the memory values stay and the next flush tries again. A failure is
    /// reported once until a flush succeeds or a different failure occurs.
    bool flush();
    /// The last flush before the store goes: it waits longer for another process's lock (a few
    /// seconds, not half of one). A failure is reported and kept in lastUnsaved(), so that the
    /// command can say so and exit non-zero.
    bool flushBeforeExit();
    /// What the last failed flushBeforeExit() said; empty when none failed.
    const std::string& lastUnsaved() const { return lastUnsaved_; }
    /// Successful writes so far: a host that mirrors the folder elsewhere (the browser's storage)
    /// copies it when this moves.
    std::uint64_t writes() const { return writes_; }

    const std::filesystem::path& file() const { return file_; }
    const std::map<std::string, std::int32_t>& values() const { return values_; }

  private:
    void load();
    bool write(int lockTries);
    void mergeFromDisk();
    void setAside(const std::string& why);
    bool fail(const std::string& what, int err);
    std::filesystem::path folder() const { return dir_.empty() ? "." : dir_; }
    void say(const std::string& line) const {
        if (report_) report_(line);
    }

    std::filesystem::path dir_, file_;
    std::function<void(const std::string&)> report_;
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> changed_; // keys set since the last successful flush
    bool dirty_ = false;
    std::uint64_t writes_ = 0;
    std::string lastFailure_; // the flush failure already reported; empty after a success
    std::string lastUnsaved_;
};

/// Parse the text of a settings file: a JSON object whose values are all integers in int32 range.
/// nullopt for anything else (empty text, floats, strings, nesting, trailing garbage).
std::optional<std::map<std::string, std::int32_t>> parseSettings(const std::string& text);
/// The file text for `values`: a JSON object, keys sorted, ending in a newline. A key that is not
/// valid UTF-8 is written with replacement characters.
std::string formatSettings(const std::map<std::string, std::int32_t>& values);

/// The default data folder: $XDG_DATA_HOME/quarterturn (if absolute), else
/// $HOME/.local/share/quarterturn, else the relative folder ".quarterturn-data".
std::filesystem::path defaultDataDir();

} // namespace qt
