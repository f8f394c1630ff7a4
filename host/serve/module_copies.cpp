/*
 * Loading works from numbered copies of the module folders kept under one temporary folder per
 * bench. The constructor first sweeps away folders left by processes that no longer run, then
 * claims a folder named from the prefix, this process's number and a per-process counter. make()
 * fills the subfolders 1, 2, 3 and so on in that folder, and removes the partial copy before it
 * rethrows any failure. runs() keeps the running copy until a different one replaces it, and the
 * destructor removes the whole folder.
 */
#include "serve/module_copies.h"

#include <atomic>
#include <set>
#include <system_error>

#include "base/host_error.h"
#include "base/text.h"
#include "loader/module_library.h"
#include "runtime/value_text.h"
#include "serve/serve_platform.h"

namespace gaugehost::serve {
namespace {

namespace fs = std::filesystem;

// The prefix names this bench's folder and also picks the temporary entries the sweep may remove,
// so both uses depend on it staying the same.
constexpr std::string_view kCopyPrefix = "gaugehost-serve-";

// What stands where a file is expected, when it is not one.
std::string notAFile(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow a link but status does, so a dangling link reads "is a link
    // to nothing, not to a file".
    const bool link = fs::is_symlink(fs::symlink_status(path, error));
    const fs::file_type type = fs::status(path, error).type();
    const std::string what = type == fs::file_type::not_found ? "nothing"
                             : type == fs::file_type::fifo ? "a FIFO"
                             : type == fs::file_type::directory ? "a folder"
                             : type == fs::file_type::character || type == fs::file_type::block ? "a device"
                             : type == fs::file_type::socket ? "a socket"
                                                              : "something other than a file";
    return link ? "is a link to " + what + ", not to a file" : "is " + what + ", not a file";
}

// One file of the user's, by the name the user knows it: the module's folder's name, then below.
std::string nameOf(const fs::path& file, const fs::path& under) { return file.lexically_relative(under).generic_string(); }

void copyFile(const fs::path& from, const fs::path& to, const fs::path& folder) {
    std::error_code error;
    // status follows links, so a link to a regular file passes this check and the target's
    // contents are copied.
    if (!fs::is_regular_file(fs::status(from, error))) throw HostError(nameOf(from, folder) + " " + notAFile(from));
    // With the default options copy_file fails when the target already exists; make() deduplicates
    // names so that this does not happen.
    if (!fs::copy_file(from, to, error) || error) throw HostError(nameOf(from, folder) + " cannot be copied: " + error.message());
}

// The module's pictures, beside it in a folder of their own (the native build's): folders and files only.
void copyPictures(const fs::path& pictures, const fs::path& to, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(to, error);
    if (error) throw HostError("cannot make the copy of " + nameOf(pictures, folder) + ": " + error.message());
    // By default the iterator does not descend through links to folders. Such a link goes to
    // copyFile, where it is refused by name.
    for (fs::recursive_directory_iterator it(pictures, error), end; it != end; it.increment(error)) {
        // A listing error stops the loop and leaves `error` set for the throw below.
        if (error) break;
        const fs::path target = to / it->path().lexically_relative(pictures);
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) {
            fs::create_directories(target, error);
            if (error) throw HostError("cannot make the copy of " + nameOf(it->path(), folder) + ": " + error.message());
        } else {
            copyFile(it->path(), target, folder);
        }
    }
    if (error) throw HostError(nameOf(pictures, folder) + " cannot be read: " + error.message());
}

}  // namespace

int removeCopiesOfEndedBenches(const fs::path& temporary) {
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(temporary, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kCopyPrefix)) continue;
        const auto dash = name.find('-', kCopyPrefix.size());
        // For "gaugehost-serve-123-4" the dash follows "123", so the number read is 123.
        const auto process = readWholeNumber(name.substr(kCopyPrefix.size(), dash - kCopyPrefix.size()));
        // Entries of this process are kept because other benches in it may still use them. A
        // process that cannot be inspected counts as running, so its folder stays.
        if (!process || *process <= 0 || *process == processId() || processRuns(static_cast<long>(*process))) continue;
        std::error_code ignored;
        // The count rises only when remove_all actually removed something; failures are ignored.
        if (fs::remove_all(it->path(), ignored) > 0) ++removed;
    }
    return removed;
}

ModuleCopies::ModuleCopies(ModuleFolders folders) : folders_(std::move(folders)) {
    // The static atomic gives every bench in the process its own folder name, even when benches
    // are built on different threads.
    static std::atomic<int> benches{0};
    const fs::path temporary = fs::temp_directory_path();
    removeCopiesOfEndedBenches(temporary);
    folder_ = temporary / (std::string(kCopyPrefix) + std::to_string(processId()) + "-" + std::to_string(++benches));
    std::error_code error;
    // This clears a leftover with the same name, as when an old process number is reused. Only the
    // error from create_directories is checked.
    fs::remove_all(folder_, error);
    fs::create_directories(folder_, error);
    if (error) throw HostError("cannot make the folder for the modules' copies, " + folder_.string() + ": " + error.message());
}

ModuleCopies::~ModuleCopies() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

fs::path ModuleCopies::make() {
    // made_ only grows, so a copy number is never given out twice, even after a discard.
    const fs::path copy = folder_ / std::to_string(++made_);
    try {
        std::error_code error;
        fs::create_directories(copy, error);
        if (error) throw HostError("cannot make the copy " + copy.string() + ": " + error.message());
        // Every entry named as a module file counts, whatever it is: one that is not a file is
        // refused by name rather than left out with its gauges.
        std::set<std::string> copied;
        for (const auto& folder : folders_) {
            // The constructor resets `error` on success. A missing or unreadable module folder
            // leaves it set and throws below.
            for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
                const fs::path& file = it->path();
                if (!sameIgnoringCase(file.extension().string(), ModuleLibrary::kFileExtension)) continue;
                // The stem is compared in upper case, so "Gauge.SO" in a later folder is skipped
                // once "gauge.so" has been copied.
                if (!copied.insert(upperCase(file.stem().string())).second) continue;  // the first folder's counts
                copyFile(file, copy / file.filename(), folder);
                fs::path pictures = file;
                pictures.replace_extension(ModuleLibrary::kPictureFolderExtension);
                std::error_code missing;
                // symlink_status counts a dangling link as present, so copyPictures reports it
                // instead of leaving it out.
                if (fs::exists(fs::symlink_status(pictures, missing))) copyPictures(pictures, copy / pictures.filename(), folder);
            }
            if (error) throw HostError("the module folder " + folder.string() + " cannot be read: " + error.message());
        }
    } catch (...) {
        discard(copy);
        throw;
    }
    return copy;
}

void ModuleCopies::runs(const fs::path& copy) {
    // Passing the running copy again does not remove it.
    if (!running_.empty() && running_ != copy) discard(running_);
    running_ = copy;
}

void ModuleCopies::discard(const fs::path& copy) {
    std::error_code ignored;
    fs::remove_all(copy, ignored);
}

std::string ModuleCopies::userText(const fs::path& copy, std::string text) const {
    // Both the native and the generic spelling are stripped, each with a trailing separator. For
    // copy "/tmp/gaugehost-serve-42-1/3", "/tmp/gaugehost-serve-42-1/3/A.so is truncated" becomes
    // "A.so is truncated".
    for (const std::string& prefix : {(copy / "").string(), (copy / "").generic_string()}) {
        // The search resumes at `at` because the erase shifts the rest of the text there.
        for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) text.erase(at, prefix.size());
    }
    return text;
}

}  // namespace gaugehost::serve
