// The bench's private copies of the module folders. The modules are loaded from copies, so that a
// rebuild that rewrites a module file in place cannot take pages from under the loaded one, and the
// copy that runs stays for a failed reload to fall back on. A copy is made whole (every module file
// and every picture, each a regular file) or not at all; the copy that ran before is removed only
// once its successor runs; and copies left by benches no longer running are removed at start.
#pragma once

#include <filesystem>
#include <string>

#include "loader/module_files.h"

namespace gaugehost::serve {

class ModuleCopies {
public:
    // Removes the copies of benches that no longer run, then makes this bench's folder of copies.
    explicit ModuleCopies(ModuleFolders folders);
    // Removes every copy this bench made.
    ~ModuleCopies();
    ModuleCopies(const ModuleCopies&) = delete;
    ModuleCopies& operator=(const ModuleCopies&) = delete;

    // A new copy of every module file and its pictures. Throws HostError naming the user's file when
    // one cannot be copied, a FIFO, a device, a folder or a link to nothing in place of a file
    // included; what was copied of it by then is removed, and nothing else is touched.
    std::filesystem::path make();
    // The copy runs: the copy that ran before it is removed.
    void runs(const std::filesystem::path& copy);
    // A copy that did not load.
    void discard(const std::filesystem::path& copy);
    // The copy running now; empty before the first.
    const std::filesystem::path& running() const { return running_; }
    // The folder holding this bench's copies, one numbered folder each.
    const std::filesystem::path& folder() const { return folder_; }
    // A message about a copy's files as the user knows them: "VeskarZ3VM.so is truncated", not the copy's path.
    std::string userText(const std::filesystem::path& copy, std::string text) const;

private:
    ModuleFolders folders_;
    std::filesystem::path folder_, running_;
    int made_ = 0;
};

// The folder's entries named gaugehost-serve-<process>-<n>: copies of benches; those whose process
// no longer runs are removed. Returns how many were.
int removeCopiesOfEndedBenches(const std::filesystem::path& temporary);

}  // namespace gaugehost::serve
