// Loading modules and checking them before any of their code runs: the exports, Linkage, each gauge
// header, element tree and mouse list, and the pictures a gauge draws. A module that fails a check
// is refused with a message naming what is wrong, and nothing of it stays loaded.
#include <algorithm>

#include "base/hex_text.h"
#include "base/text.h"
#include "loader/element_kinds.h"
#include "loader/module.h"
#include "loader/module_checks.h"
#include "loader/mouse_map.h"

namespace gaugehost::inline loader {
namespace {

// Deeper trees or longer lists than these are taken for a corrupted module.
constexpr int kDeepestTree = 32;
// Both limits apply per gauge: the counter starts at 0 for each header's walk and is shared by
// reference through the whole recursion, so it counts every element of the tree, not one branch.
constexpr int kMostElements = 1024;

// Visits a tree in drawing order: a parent before its children, the children in list order.
template <class Visit>
void walkTree(gauge::Element* element, int depth, int& count, const std::string& where, Visit&& visit) {
    // The limits are checked before the visit, so no visitor sees an element past them: with the
    // root at depth 0, depth 33 throws, and so does the 1025th element. The visit runs before
    // children is read, which lets validateHeader's visitor check an element's bytes before this
    // walk reads its children list.
    if (depth > kDeepestTree || ++count > kMostElements) throw HostError(where + ": element tree is too deep or too large");
    visit(element, depth);
    if (element->children == nullptr) return;
    for (gauge::Element* const* child = element->children; *child != nullptr; ++child) {
        walkTree(*child, depth + 1, count, where, visit);
    }
}

template <class Visit>
void walkTree(const gauge::GaugeHeader& header, Visit&& visit) {
    int count = 0;
    // Only elementList[0] is walked; validateHeader refuses a list that does not hold exactly one
    // root.
    walkTree(header.elementList[0], 0, count, std::string("gauge ") + header.gaugeName, visit);
}

// A text of the module up to its NUL, which must lie within the image.
std::string imageText(const char* text, const ModuleImage& image, const std::string& where) {
    // Each byte's address is checked before it is read, so a text with no NUL inside the image
    // throws instead of being read past the image. The NUL is not part of the result, so a text
    // that starts with NUL gives an empty string.
    for (const char* character = text;; ++character) {
        if (!image.holds(character)) throw HostError(where + ": a text runs past the module's image");
        if (*character == '\0') return {text, character};
    }
}

// The element, all of its kind's fields and its children list up to the NULL lie within the image.
void checkElementInImage(const gauge::Element* element, const ModuleImage& image, const std::string& where) {
    const auto refuse = [&] { return HostError(where + ": an element or its children list runs past the module's image"); };
    // The common Element fields are checked first, since kind is read next; only a known kind
    // reaches withKind, which sizes the element by its own struct.
    if (!image.holds(element)) throw refuse();
    if (element->kind > gauge::kSprite) throw HostError(where + ": element of unknown kind " + std::to_string(element->kind));
    const std::size_t size = withKind(*element, [](const auto& typed) { return sizeof typed; });
    if (!image.holds(reinterpret_cast<const std::byte*>(element), size)) throw refuse();
    if (element->children == nullptr) return;
    // Each slot of the children list is checked before it is read, and each child's address is
    // checked before the list moves on; a child's full size is checked when walkTree visits it.
    for (gauge::Element* const* child = element->children;; ++child) {
        if (!image.holds(child)) throw refuse();
        if (*child == nullptr) return;
        if (!image.holds(*child)) throw refuse();
    }
}

// A null list means the gauge has no mouse areas. No count limit applies here: the walk is bounded
// by the image, since each entry is checked before its kind is read.
void checkMouseListInImage(const gauge::MouseArea* list, const ModuleImage& image, const std::string& where) {
    if (list == nullptr) return;
    for (const gauge::MouseArea* entry = list;; ++entry) {
        if (!image.holds(entry)) throw HostError(where + ": mouse area list runs past the module's image");
        if (entry->kind == gauge::kEndOfList) return;
    }
}

// Returns the gauge's name.
std::string validateHeader(const gauge::GaugeHeader& header, const std::string& module, const ModuleImage& image) {
    // The name is read first because every later message names the gauge. The checks run so that
    // each read is covered by the check before it: the root slot pair, then the root's bytes, then
    // the root's kind.
    if (header.gaugeName == nullptr) throw HostError("module " + module + ": a gauge header has no name");
    const auto name = imageText(header.gaugeName, image, "module " + module);
    const auto where = "module " + module + " gauge " + name;
    if (header.headerVersion != gauge::kGaugeHeaderVersion) {
        throw HostError(where + ": header version " + std::to_string(header.headerVersion) + ", expected 800");
    }
    if (header.elementList == nullptr || !image.holds(header.elementList, 2) || header.elementList[0] == nullptr ||
        header.elementList[1] != nullptr) {
        throw HostError(where + ": element list must hold exactly one root");
    }
    checkElementInImage(header.elementList[0], image, where);
    if (header.elementList[0]->kind != gauge::kStaticImage) throw HostError(where + ": root is not a static image");
    if (!header.query || !header.install || !header.initialize || !header.update || !header.generate ||
        !header.draw || !header.kill) {
        throw HostError(where + ": a routine slot is empty");
    }
    walkTree(header, [&](gauge::Element* element, int) {
        checkElementInImage(element, image, where);
        if (element->gauge != &header) throw HostError(where + ": an element names another gauge as its owner");
    });
    // The list's bytes are checked against the image before MouseMap reads it. The size passed is
    // 1 by 1 because the map is dropped at once, and its size matters only to point lookups.
    checkMouseListInImage(header.mouseAreas, image, where);
    MouseMap(header.mouseAreas, 1, 1);  // rejects a malformed list now rather than at the first click
    return name;
}

}  // namespace

// Returns the gauge headers in Linkage order after checking the ImportTable and Linkage addresses
// and fields and validating each header; the first failure throws.
std::vector<gauge::GaugeHeader*> checkModuleData(const gauge::ImportTable& imports, const gauge::ModuleLinkage& linkage,
                                                 const std::string& module, const ModuleImage& image) {
    if (!image.holds(&imports) || !image.holds(&linkage)) {
        throw HostError("module " + module + ": ImportTable or Linkage lies outside the module's image");
    }
    if (imports.panelServices.id != gauge::kPanelServicesImportId || imports.end.id != 0) {
        throw HostError("module " + module + ": ImportTable is malformed");
    }
    if (linkage.moduleId != gauge::kModuleId || linkage.version != gauge::kLinkageVersion ||
        linkage.moduleInit == nullptr || linkage.moduleDeinit == nullptr) {
        throw HostError("module " + module + ": Linkage is malformed (module id " + hex(linkage.moduleId) +
                        ", version " + hex(linkage.version) + ")");
    }
    std::vector<gauge::GaugeHeader*> gauges;
    std::vector<std::string> names;
    // The gauge list ends at a null entry; a list with kMaxGaugesPerModule entries and no null is
    // refused before anything further is read.
    for (std::size_t i = 0; linkage.gauges[i] != nullptr; ++i) {
        if (i == gauge::kMaxGaugesPerModule) throw HostError("module " + module + ": gauge list is not ended");
        if (!image.holds(linkage.gauges[i])) throw HostError("module " + module + ": a gauge header lies outside the module's image");
        const auto name = validateHeader(*linkage.gauges[i], module, image);
        // Names are compared exactly here, while Module::gauge matches them ignoring case and
        // returns the first header in list order.
        if (std::ranges::find(names, name) != names.end()) {
            throw HostError("module " + module + ": two gauges are named " + name);
        }
        names.push_back(name);
        gauges.push_back(linkage.gauges[i]);
    }
    if (gauges.empty()) throw HostError("module " + module + ": Linkage lists no gauge");
    return gauges;
}

// ---------------------------------------------------------------------------------------------
// Module

Module::Module(const std::filesystem::path& file) : name_(file.stem().string()), library_(std::make_unique<ModuleLibrary>(file)) {
    importTable_ = static_cast<gauge::ImportTable*>(library_->symbol("ImportTable"));
    linkage_ = static_cast<gauge::ModuleLinkage*>(library_->symbol("Linkage"));
    if (importTable_ == nullptr || linkage_ == nullptr) {
        throw HostError("module " + name_ + " does not export both ImportTable and Linkage");
    }
    // When a check here throws, the library_ member that is already built is destroyed as the
    // constructor unwinds, and its destructor frees the loaded module.
    gauges_ = checkModuleData(*importTable_, *linkage_, name_, library_->image());
}

// The services pointer is written into the module's ImportTable before moduleInit, so the module's
// init code can reach it. Only the pointer is stored, so services must stay alive while the module
// uses it.
void Module::start(const gauge::PanelServices& services) {
    importTable_->panelServices.services = const_cast<gauge::PanelServices*>(&services);
    linkage_->moduleInit();
}

void Module::stop() { linkage_->moduleDeinit(); }

// Gives each element of the header's tree with its depth, parents before children, with the root
// at depth 0.
std::vector<TreeEntry> drawingOrder(const gauge::GaugeHeader& header) {
    std::vector<TreeEntry> entries;
    walkTree(header, [&](gauge::Element* element, int depth) { entries.push_back({element, depth}); });
    return entries;
}

gauge::GaugeHeader* Module::gauge(const std::string& name) const {
    for (auto* header : gauges_) {
        if (sameIgnoringCase(name, header->gaugeName)) return header;
    }
    return nullptr;
}

// Caches each lookup, recording a missing picture as a null entry, so each id is looked up in the
// module once. When library_->picture throws, nothing is cached and the error passes to the
// caller.
bool Module::hasPicture(std::uint32_t id) const {
    auto it = pictures_.find(id);
    if (it == pictures_.end()) it = pictures_.emplace(id, library_->picture(id)).first;
    return it->second != nullptr;
}

const Bitmap& Module::picture(std::uint32_t id) const {
    if (!hasPicture(id)) throw HostError("module " + name_ + " has no picture " + hex(id));
    // at cannot fail here: hasPicture has put a non-null entry for id.
    return *pictures_.at(id);
}

// Icon pictures are consecutive ids counted from resourceId, pictureCount of them; a negative
// count gives none. One missing id at an inner position is skipped, and the first and last ids are
// taken without a presence check. Example: resourceId 0x100, count 3, 0x101 absent: 0x100 is
// taken, 0x101 is skipped, 0x102 is taken, then 0x103 is taken as the last, giving {0x100, 0x102,
// 0x103}.
std::vector<std::uint32_t> Module::iconPictureIds(const gauge::IconElement& icon) const {
    std::vector<std::uint32_t> ids;
    const auto count = static_cast<std::size_t>(std::max(icon.pictureCount, 0));
    bool passedOver = false;
    for (std::uint32_t id = icon.common.resourceId; ids.size() < count; ++id) {
        const bool inside = !ids.empty() && ids.size() + 1 < count;
        if (inside && !passedOver && !hasPicture(id)) {
            passedOver = true;
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

// Collects every element's ids in drawing order; an id that two elements use appears twice.
std::vector<std::uint32_t> Module::pictureIds(const gauge::GaugeHeader& header) const {
    std::vector<std::uint32_t> ids;
    walkTree(header, [&](gauge::Element* element, int) {
        const auto drawn = elementPictureIds(*element);
        ids.insert(ids.end(), drawn.begin(), drawn.end());
    });
    return ids;
}

std::vector<std::uint32_t> Module::elementPictureIds(const gauge::Element& element) const {
    const std::uint32_t id = element.resourceId;
    return withKind(element, Overloaded{
        [](const gauge::StringElement&) { return std::vector<std::uint32_t>{}; },
        [&](const gauge::IconElement& icon) { return iconPictureIds(icon); },
        [&](const gauge::MovingImageElement&) { return std::vector<std::uint32_t>{id, id + 1}; },  // the strip, its mask
        [&](const gauge::SpriteElement&) { return std::vector<std::uint32_t>{id, id + 1}; },       // the texture, its mask
        [&](const auto&) { return std::vector<std::uint32_t>{id}; },
    });
}

}  // namespace gaugehost::loader
