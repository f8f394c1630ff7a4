#include "serve/module_watch.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "base/text.h"
#include "loader/module_library.h"

namespace gaugehost::serve {
namespace {

bool isModuleName(const std::filesystem::path& file) {
    return sameIgnoringCase(file.extension().string(), ModuleLibrary::kFileExtension);
}

bool isPictureFolderName(const std::filesystem::path& folder) {
    return sameIgnoringCase(folder.extension().string(), ModuleLibrary::kPictureFolderExtension);
}

using FileTimes = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;

// Every module file and picture of the folders with its time and size.
FileTimes lookAt(const ModuleFolders& folders) {
    FileTimes times;
    const auto note = [&](const std::filesystem::directory_entry& entry) {
        std::error_code error;
        if (!entry.is_regular_file(error)) return;
        const auto time = entry.last_write_time(error);
        const auto size = entry.file_size(error);
        if (!error) times[entry.path()] = {time, size};
    };
    for (const auto& folder : folders) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (isModuleName(it->path())) note(*it);
            std::error_code notFolder;
            if (!isPictureFolderName(it->path()) || !it->is_directory(notFolder)) continue;
            std::error_code inner;
            for (std::filesystem::directory_iterator picture(it->path(), inner), last; !inner && picture != last; picture.increment(inner)) {
                note(*picture);
            }
        }
    }
    return times;
}

class PollingWatch final : public ModuleWatch {
public:
    explicit PollingWatch(ModuleFolders folders) : folders_(std::move(folders)), last_(lookAt(folders_)) {}

    std::set<std::filesystem::path> changes() override {
        FileTimes now = lookAt(folders_);
        std::set<std::filesystem::path> changed;
        for (const auto& [file, time] : now) {
            const auto before = last_.find(file);
            if (before == last_.end() || before->second != time) changed.insert(file);
        }
        for (const auto& [file, time] : last_) {
            if (!now.contains(file)) changed.insert(file);
        }
        last_ = std::move(now);
        return changed;
    }

private:
    ModuleFolders folders_;
    FileTimes last_;
};

#if defined(__linux__)
// A file closed after writing, moved in, made, removed or moved away, or its mode or times
// changed; and each write, so that a file still being written is seen to be. The kernel reports a
// change of the modification time alone (`touch -m`, a build tool setting it) as a write, not as
// IN_ATTRIB.
constexpr std::uint32_t kWatchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ATTRIB | IN_MODIFY | IN_DELETE | IN_MOVED_FROM;

class InotifyWatch final : public ModuleWatch {
public:
    // Watches every module folder there is and the picture folders in them; nullptr, with `why`,
    // when one cannot be watched. A module folder made later is not seen.
    static std::unique_ptr<InotifyWatch> open(const ModuleFolders& folders, std::string& why) {
        const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (descriptor < 0) {
            why = std::strerror(errno);
            return nullptr;
        }
        std::unique_ptr<InotifyWatch> watch(new InotifyWatch(descriptor));
        for (const auto& folder : folders) {
            std::error_code error;
            if (!std::filesystem::is_directory(folder, error)) continue;
            if (!watch->add(folder, false)) {
                why = "cannot watch " + folder.string() + ": " + std::strerror(errno);
                return nullptr;
            }
            for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
                std::error_code notFolder;
                if (!isPictureFolderName(it->path()) || !it->is_directory(notFolder)) continue;
                if (!watch->add(it->path(), true)) {
                    why = "cannot watch " + it->path().string() + ": " + std::strerror(errno);
                    return nullptr;
                }
            }
        }
        return watch;
    }

    ~InotifyWatch() override { ::close(descriptor_); }
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    std::set<std::filesystem::path> changes() override {
        std::set<std::filesystem::path> changed;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
            if (length <= 0) break;  // EAGAIN: nothing more to read
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char* name = buffer + at + sizeof event;
                at += static_cast<ssize_t>(sizeof event + event.len);
                take(event, event.len > 0 ? std::string(name, ::strnlen(name, event.len)) : std::string(), changed);
            }
        }
        return changed;
    }

private:
    struct Watched {
        std::filesystem::path folder;
        bool pictures;  // a `<Module>.bitmaps/` folder: every file in it counts
    };

    explicit InotifyWatch(int descriptor) : descriptor_(descriptor) {}

    bool add(const std::filesystem::path& folder, bool pictures) {
        const int watch = ::inotify_add_watch(descriptor_, folder.c_str(), kWatchedEvents);
        if (watch < 0) return false;
        watched_[watch] = {folder, pictures};
        return true;
    }

    void take(const inotify_event& event, const std::string& name, std::set<std::filesystem::path>& changed) {
        if (event.mask & IN_Q_OVERFLOW) {
            // Events were lost: every folder watched is taken as changed.
            for (const auto& [watch, each] : watched_) changed.insert(each.folder);
            return;
        }
        const auto watched = watched_.find(event.wd);
        if (watched == watched_.end()) return;
        if (event.mask & IN_IGNORED) {  // the folder went away; its parent's event says so
            watched_.erase(watched);
            return;
        }
        if (name.empty()) return;  // the folder's own time or mode
        const auto file = watched->second.folder / name;
        if (watched->second.pictures || isModuleName(file)) {
            changed.insert(file);
        } else if (isPictureFolderName(file)) {
            changed.insert(file);
            // A picture folder made or moved in is watched from now on; what was written into it
            // before is taken with it, as the module's whole picture folder is copied at a reload.
            if ((event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO))) add(file, true);
        }
    }

    int descriptor_;
    std::map<int, Watched> watched_;
};
#endif

}  // namespace

std::string changeName(const std::filesystem::path& file) {
    const auto folder = file.parent_path().filename();
    return isPictureFolderName(folder) ? (folder / file.filename()).string() : file.filename().string();
}

std::unique_ptr<ModuleWatch> pollModules(const ModuleFolders& folders) { return std::make_unique<PollingWatch>(folders); }

std::unique_ptr<ModuleWatch> watchModules(const ModuleFolders& folders) {
#if defined(__linux__)
    std::string why;
    if (auto watch = InotifyWatch::open(folders, why)) return watch;
    std::cerr << "gaugehost serve: module files are compared at each look, as the system does not report changes (" << why << ")"
              << std::endl;
#endif
    // Elsewhere the few module files are compared at each look, which costs a folder listing a tick.
    return pollModules(folders);
}

}  // namespace gaugehost::serve
