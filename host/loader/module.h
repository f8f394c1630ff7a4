// loader/: a module file becomes a checked Module. The platform's library loader (module_library),
// the pictures it carries (bitmap), the checks its exported data passes before any of its code runs
// (module_checks, mouse_map), module files found by name in folders (module_files), and the reader of a
// Windows module file that checks it before the system's loader maps it (pe_image).
// Uses base/ and the frame's headers only; it knows nothing of the host that runs the modules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "gauge.h"
#include "loader/bitmap.h"
#include "loader/module_checks.h"
#include "loader/module_library.h"

namespace gaugehost::inline loader {

class Module {
public:
    // Opens the module file and checks its exports, Linkage and gauges; none of its code runs.
    // Throws HostError naming what is wrong, and nothing of the module stays loaded.
    explicit Module(const std::filesystem::path& file);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Hands the module the host's services, then runs its initialisation: the services must be in
    // place before any module code runs.
    void start(const gauge::PanelServices& services);
    // Runs the module's deinitialisation.
    void stop();

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return library_->file(); }
    const std::vector<gauge::GaugeHeader*>& gauges() const { return gauges_; }
    const gauge::ModuleLinkage& linkage() const { return *linkage_; }
    gauge::GaugeHeader* gauge(const std::string& name) const;  // in any case; nullptr when there is none
    const Bitmap& picture(std::uint32_t id) const;              // throws when missing
    bool hasPicture(std::uint32_t id) const;
    // Every picture id the gauge's tree draws (icon series, strips and masks included).
    std::vector<std::uint32_t> pictureIds(const gauge::GaugeHeader& header) const;
    // The picture ids one element draws, by its kind: none for a string, an icon's series, a
    // strip's or sprite's picture and its mask, every other kind's one picture.
    std::vector<std::uint32_t> elementPictureIds(const gauge::Element& element) const;
    // The icon's pictures by index: its resource id and the ids after it, one a picture. Where the
    // module lacks one id inside the series, neither its first nor its last, the series passes over
    // it and ends one id later, as the trim wheels hold theirs at base and base + 2 … base + 5.
    std::vector<std::uint32_t> iconPictureIds(const gauge::IconElement& icon) const;

private:
    std::string name_;
    std::unique_ptr<ModuleLibrary> library_;
    gauge::ImportTable* importTable_ = nullptr;
    gauge::ModuleLinkage* linkage_ = nullptr;
    std::vector<gauge::GaugeHeader*> gauges_;
    mutable std::map<std::uint32_t, std::shared_ptr<const Bitmap>> pictures_;
};

}  // namespace gaugehost::loader
