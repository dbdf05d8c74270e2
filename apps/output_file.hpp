// A file a command writes for the user (`play --record`, `solve --out`): never one of the run's
// own inputs, made as a fresh temporary file in the target's folder (a name nobody planted) and
// renamed into place, so a link at the final name is replaced, never written through. Both faults
// a careless name can cause (the game file overwritten, a missing folder found only at the end)
// are found when the file is opened, before the work starts.
#pragma once

#include "content/game_file.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace qt::runner {

class OutputFile {
  public:
    /// Checks `target` against `inputs` (the same file by device and inode, through links too)
    /// and makes the temporary file next to it. Throws LoadError naming what is wrong.
    OutputFile(std::filesystem::path target, const std::vector<std::filesystem::path>& inputs,
               const std::string& what);
    /// An unfinished file is removed: its temporary file, or nothing once it was put in place.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Append `text` to the file now (it reaches the disk, not a buffer). False on failure.
    bool write(const std::string& text);
    /// Make the file so far the one at the target's name (atomically, replacing what was there);
    /// later writes append to it there. False on failure.
    bool place();
    /// Write the last text, put the file in place and close it. False on failure.
    bool finish(const std::string& text);

    const std::filesystem::path& target() const { return target_; }
    /// Why the last write, place or finish failed ("" if none did).
    const std::string& error() const { return error_; }

  private:
    bool failed(const std::string& why);

    std::filesystem::path target_, temp_;
    std::string what_, error_;
    int fd_ = -1;
    bool placed_ = false;
};

/// The files a run of `game` reads: the game file and every scene of its build list.
std::vector<std::filesystem::path> gameInputs(const GameFile& game);

} // namespace qt::runner
