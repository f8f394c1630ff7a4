/*
 * Finds module files and folder entries by name in any case, lists module names, picks a module's
 * gauge by name and reads a size-bounded regular file whole. Every folder scan uses one walker. It
 * goes through the folders in order, takes only regular files with the module extension, and stops
 * as soon as its visitor returns true. A folder that cannot be read is skipped without throwing.
 */
#include "loader/module_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "base/nearest_names.h"
#include "base/text.h"

namespace gaugehost::inline loader {
namespace {

// With the error_code overload, an entry whose status cannot be read counts as no module file
// instead of throwing.
bool isModuleFile(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error) && sameIgnoringCase(entry.path().extension().string(), ModuleLibrary::kFileExtension);
}

template <class Visit>
void forEachModuleFile(const ModuleFolders& folders, Visit&& visit) {
    for (const auto& folder : folders) {
        std::error_code error;
        // An unreadable folder sets error at once and is skipped. An error during the scan ends
        // that folder only, and the next folder is still walked.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (isModuleFile(*it) && visit(it->path())) return;
        }
    }
}

}  // namespace

std::optional<std::filesystem::path> entryInAnyCase(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    if (std::filesystem::exists(folder / name, error)) return folder / name;
    // The scan runs only when the exact name is missing, and the first entry in directory order
    // that matches in any case wins.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (sameIgnoringCase(it->path().filename().string(), name)) return it->path();
    }
    return std::nullopt;
}

std::vector<std::string> modulesIn(const ModuleFolders& folders) {
    std::vector<std::string> names;
    forEachModuleFile(folders, [&](const std::filesystem::path& file) {
        const std::string name = file.stem().string();
        // Each name is kept once in any case, with the first spelling met: Foo.so in the first
        // folder and FOO.so in the second list only Foo.
        if (std::none_of(names.begin(), names.end(), [&](const std::string& known) { return sameIgnoringCase(known, name); })) {
            names.push_back(name);
        }
        return false;
    });
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::filesystem::path> findModuleFile(const ModuleFolders& folders, const std::string& name) {
    std::optional<std::filesystem::path> found;
    // An exact name first, as a folder may hold files differing only in case.
    for (const auto& folder : folders) {
        const auto exact = folder / (name + ModuleLibrary::kFileExtension);
        std::error_code error;
        // An exact file in a later folder beats a case-only match in an earlier folder, because
        // every folder is tried for the exact name before any scan.
        if (std::filesystem::is_regular_file(exact, error)) return exact;
    }
    forEachModuleFile(folders, [&](const std::filesystem::path& file) {
        if (sameIgnoringCase(file.stem().string(), name)) found = file;
        // Returning true at the first match ends the whole walk, so earlier folders win.
        return found.has_value();
    });
    return found;
}

const gauge::GaugeHeader& gaugeNamed(const Module& module, const std::string& name) {
    std::vector<std::string> names;
    for (const gauge::GaugeHeader* header : module.gauges()) {
        // The first gauge in Linkage order that matches wins; the names passed over feed the
        // suggestion when none matches.
        if (sameIgnoringCase(header->gaugeName, name)) return *header;
        names.emplace_back(header->gaugeName);
    }
    throw HostError("module " + module.name() + " has no gauge " + name + didYouMean(name, names));
}

std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& file, std::uintmax_t limit, const char* kind,
                                          const std::function<HostError(const std::string&)>& refuse) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw refuse("not a regular file");
    const auto size = std::filesystem::file_size(file, error);
    if (error) throw refuse("cannot be read: " + error.message());
    if (size > limit) {
        throw refuse("a file of " + std::to_string(size) + " bytes; a " + kind + " has at most " + std::to_string(limit));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken leaves the read short, and it is refused.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) throw refuse("cannot be read");
    return bytes;
}

}  // namespace gaugehost::loader
