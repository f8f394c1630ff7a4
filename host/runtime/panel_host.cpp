// The bench host at work: creating gauges, the update cycle, mouse delivery, and the services the
// modules call, and loading modules from the module folders. Opening and checking a module is
// loader/'s (module_loading.cpp).
//
// Sections:
//   Host                  gauges created, service codes, update cycles, each element refreshed
//   Mouse                 press, move and release delivered to the mouse areas
//   Key events, windows, named variables, the GPS record
//   Element list services the forwarding routines' calls, by the gauge whose root they name
//   The services          what the modules call through the import table
//   Loading               module files found in the folders, loaded once, unloaded
#include "runtime/panel_host.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/hex_text.h"
#include "base/nearest_names.h"
#include "base/text.h"
#include "runtime/failure_actions.h"
#include "gps_data.h"
#include "truncation.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
// Without the sanitizer interface, the poisoning calls do nothing but still evaluate their
// arguments, so the GPS record code reads the same in both builds.
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace gaugehost::inline runtime {
namespace {

// The one host that the static service functions reach through active(). The constructor sets it
// and the destructor clears it, so only one PanelHost can exist at a time.
PanelHost* activeHost = nullptr;

// " (searched: FOLDER …)" for a message naming a module none of the folders has.
std::string searched(const std::vector<std::filesystem::path>& folders) {
    // With no folders the text reads " (searched: no folders)"; otherwise each folder follows a
    // space, e.g. " (searched: a b)".
    std::string names;
    for (const auto& folder : folders) names += " " + folder.string();
    return " (searched:" + (names.empty() ? " no folders" : names) + ")";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Host

const gauge::PanelServices PanelHost::services_ = {
    .lookup_var = lookupVar,
    .trigger_key_event = triggerKeyEvent,
    .panel_window_toggle = panelWindowToggle,
    .panel_window_open_ident = panelWindowOpenIdent,
    .panel_window_close_ident = panelWindowCloseIdent,
    .initialize_var_by_name = initializeVarByName,
    .register_named_variable = registerNamedVariable,
    .check_named_variable = checkNamedVariable,
    .get_named_variable_value = getNamedVariableValue,
    .set_named_variable_value = setNamedVariableValue,
    .element_list_query = elementListQuery,
    .element_list_install = elementListInstall,
    .element_list_initialize = elementListInitialize,
    .element_list_update = elementListUpdate,
    .element_list_generate = elementListGenerate,
    .element_list_plot = elementListPlot,
    .element_list_kill = elementListKill,
};

// A second host throws before it claims activeHost, so the running host's pointer is left as it
// was.
PanelHost::PanelHost() {
    if (activeHost != nullptr) throw HostError("another bench host is already running");
    activeHost = this;
}

PanelHost::~PanelHost() {
    while (!modules_.empty()) unloadModule(modules_.back()->name());
    if (gpsRecord_) ASAN_UNPOISON_MEMORY_REGION(gpsRecord_.get(), kGpsRecordCapacity);
    activeHost = nullptr;
}

PanelHost& PanelHost::active() { return *activeHost; }

// All checks come before anything is built: the module must be loaded and have the gauge, the
// alias must be free, and every picture the gauge uses must be present. Each failure throws
// HostError and adds nothing.
GaugeInstance& PanelHost::createGauge(const std::string& moduleName, const std::string& gaugeName, std::string alias) {
    Module* module = findModule(moduleName);
    if (module == nullptr) throw HostError("module " + moduleName + " is not loaded");
    gauge::GaugeHeader* header = module->gauge(gaugeName);
    if (header == nullptr) throw HostError("module " + moduleName + " has no gauge " + gaugeName);
    // An empty alias becomes the gauge name, '#' and one more than the instance count, e.g.
    // "clock#3" when two instances exist; such a name can still clash with an explicit alias and
    // throw below.
    if (alias.empty()) alias = gaugeName + "#" + std::to_string(instances_.size() + 1);
    for (const auto& existing : instances_) {
        if (existing->alias_ == alias) throw HostError("a gauge instance is already called " + alias);
    }
    for (auto id : module->pictureIds(*header)) {
        if (!module->hasPicture(id)) {
            throw HostError("module " + moduleName + " gauge " + gaugeName + ": picture " + hex(id) + " is missing");
        }
    }

    auto instance = std::make_unique<GaugeInstance>();
    instance->alias_ = alias;
    instance->module_ = module;
    instance->header_ = header;
    // The first element's picture sets the instance's width and height, which also bound the mouse
    // map.
    const Bitmap& background = module->picture(header->elementList[0]->resourceId);
    instance->width_ = background.width;
    instance->height_ = background.height;
    instance->mouseMap_ = MouseMap(header->mouseAreas, instance->width_, instance->height_);
    int index = 0;
    // States are kept in drawing order, and each index is the element's position in that order.
    // failureRecords runs for every element, with a label naming the module, the gauge and that
    // position.
    for (const auto& [element, depth] : drawingOrder(*header)) {
        failureRecords(*element, "module " + moduleName + " gauge " + gaugeName + " element " + std::to_string(index));
        instance->states_.push_back({.index = index++, .depth = depth, .element = element, .shows = createKindState(*element)});
    }

    // The instance is stored before the service codes go out, so a callback that reaches back into
    // the host finds it. Pre-install is sent before pre-initialize.
    instances_.push_back(std::move(instance));
    GaugeInstance& created = *instances_.back();
    sendServiceCode(created, gauge::service_code::kPreInstall);
    sendServiceCode(created, gauge::service_code::kPreInitialize);
    return created;
}

// Looks up the exact alias by a linear search; an unknown alias throws rather than giving null.
GaugeInstance& PanelHost::instance(const std::string& alias) {
    for (auto& instance : instances_) {
        if (instance->alias_ == alias) return *instance;
    }
    throw HostError("no gauge instance called " + alias);
}

// While the gauge's code runs, what it reads is noted as its own; the gauge that called is noted
// again once a nested call returns.
class PanelHost::Running {
public:
    // Swaps this gauge in as running and keeps the one it replaced, so nested scopes (updateGauge,
    // then sendServiceCode) unwind to the right gauge.
    Running(PanelHost& host, GaugeInstance& gauge) : host_(host), before_(std::exchange(host.running_, &gauge)) {}
    ~Running() { host_.running_ = before_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    PanelHost& host_;
    GaugeInstance* before_;
};

// A gauge without a callback gets nothing, but it is still marked as running while the call lasts.
void PanelHost::sendServiceCode(GaugeInstance& gauge, gauge::ServiceCode code, std::uint32_t extra) {
    const Running running(*this, gauge);
    if (gauge.header_->gaugeCallback != nullptr) gauge.header_->gaugeCallback(gauge.header_, code, extra);
}

// Merges the reads of every instance that shares this gauge's header; the GPS flag is set if any
// copy read the record.
GaugeReads PanelHost::readsOf(const GaugeInstance& gauge) const {
    GaugeReads reads;
    for (const auto& copy : instances_) {
        if (copy->header_ != gauge.header_) continue;
        reads.variables.insert(copy->reads_.variables.begin(), copy->reads_.variables.end());
        reads.named.insert(copy->reads_.named.begin(), copy->reads_.named.end());
        reads.gpsRecord = reads.gpsRecord || copy->reads_.gpsRecord;
    }
    return reads;
}

// The tick lives in the HOST_TICK_COUNT host variable as a double and is truncated to a 32-bit
// count here.
std::uint32_t PanelHost::tick() const { return static_cast<std::uint32_t>(gauge::truncateToInt32(variables_.value(gauge::var::HOST_TICK_COUNT))); }

void PanelHost::setTick(double tick) { variables_.set(gauge::var::HOST_TICK_COUNT, tick); }

// Each cycle does these steps in order: a held button whose area asks for repeats gets a repeat
// delivery, the cycle reaction runs, then either the one gauge given or every instance updates,
// and the tick goes up by one. A count of zero or less does nothing.
void PanelHost::runCycles(int count, GaugeInstance* alone) {
    for (int cycle = 0; cycle < count; ++cycle) {
        if (held_ && (held_->child->area->mouseFlags & gauge::mouse_flag::kRepeat)) deliver(*held_, gauge::mouse_flag::kRepeat);
        if (cycleReaction_) cycleReaction_();
        if (alone != nullptr) {
            updateGauge(*alone);
        } else {
            for (auto& instance : instances_) updateGauge(*instance);
        }
        setTick(variables_.value(gauge::var::HOST_TICK_COUNT) + 1);
    }
}

// Reads are noted against the running gauge; a lookup_var call made outside any gauge is served
// but not noted.
void PanelHost::refresh(gauge::ModuleVariable& variable) {
    refreshVariable(variables_, variable, running_ != nullptr ? &running_->reads_.variables : nullptr);
}

// Sends pre-update, then updates each element in drawing order, then sends pre-draw, all with this
// gauge marked as running so that its reads count as its own.
void PanelHost::updateGauge(GaugeInstance& gauge) {
    const Running running(*this, gauge);
    sendServiceCode(gauge, gauge::service_code::kPreUpdate);
    for (ElementState& state : gauge.states_) updateElement(gauge, state);
    sendServiceCode(gauge, gauge::service_code::kPreDraw);
}

void PanelHost::updateElement(GaugeInstance& gauge, ElementState& state) {
    namespace action = gauge::failure_action;
    gauge::Element* element = state.element;
    // The failure action is worked out again each cycle from failed_, so a cleared failure takes
    // effect on the next update.
    state.failure = failureActionOf(*element, failed_);
    // A frozen element keeps the state it was drawn from; one never updated yet takes its first
    // update, so that it has something to hold.
    if (state.failure == action::kFrozen && state.updated) return;
    state.updated = true;
    // Cleared before the kind's update, so a value from an earlier cycle never carries into this
    // one.
    state.returned.reset();
    const ElementCycle cycle{.variables = variables_, .module = *gauge.module_, .gaugeName = gauge.header_->gaugeName,
                             .index = state.index, .atRest = state.failure == action::kAtRest, .returned = state.returned,
                             .reads = &gauge.reads_.variables};
    // The visit picks the kind state's alternative and casts the element to that kind's element
    // type.
    std::visit([&](auto& shows) { shows.update(asKind<typename std::decay_t<decltype(shows)>::Element>(*element), cycle); },
               state.shows);
    state.hiddenBit = (element->imageFlags & gauge::image_flag::kHidden) != 0;
    // hiddenBit keeps what the gauge set; hidden also covers a blank failure, so the two differ
    // only when a failure blanks an element the gauge shows.
    state.hidden = state.hiddenBit || state.failure == action::kBlank;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void PanelHost::press(GaugeInstance& gauge, int x, int y) {
    // A new press drops any earlier hold and mouse result first, so a press outside every area
    // leaves nothing held.
    held_.reset();
    lastMouseResult_.reset();
    const ResolvedArea* child = gauge.mouseMap_.childAt(x, y);
    if (child == nullptr) return;
    held_ = HeldButton{.gauge = &gauge, .child = child, .x = x, .y = y};
    // The hold is kept even when the area takes no left-down, so later drag and repeat deliveries
    // can reach it if its flags ask for them.
    if (child->area->mouseFlags & gauge::mouse_flag::kLeftDown) deliver(*held_, gauge::mouse_flag::kLeftDown);
}

// Only a held button moves. Its position is updated even when the area takes no drags, so a later
// repeat delivers the latest point.
void PanelHost::moveTo(int x, int y) {
    if (!held_) return;
    held_->x = x;
    held_->y = y;
    if (held_->child->area->mouseFlags & gauge::mouse_flag::kDrag) deliver(*held_, gauge::mouse_flag::kDrag);
}

// Release drops the hold without delivering anything to the area.
void PanelHost::release() { held_.reset(); }

// A key-bound area sends its event and leaves lastMouseResult_ empty. Otherwise the callback gets
// the held point and the flags, and its return value is kept. An area with neither does nothing.
void PanelHost::deliver(const HeldButton& button, std::uint32_t flags) {
    const gauge::MouseArea& area = *button.child->area;
    lastMouseResult_.reset();
    const Running running(*this, *button.gauge);
    if (area.keyEvent != 0) {
        // The host's own parameter for the events of key-bound areas.
        recordKeyEvent(area.keyEvent, 0);
    } else if (area.function.callback != nullptr) {
        gauge::Point point{button.x, button.y};
        lastMouseResult_ = area.function.callback(&point, flags);
    }
}

// ---------------------------------------------------------------------------------------------
// Key events, windows, named variables, the GPS record

void PanelHost::recordKeyEvent(std::uint32_t id, std::uint32_t parameter) {
    // The event is logged before the reaction runs, so a reaction that reads the log sees it.
    const KeyEvent event{id, parameter};
    keyEvents_.add(event);
    if (keyEventReaction_) keyEventReaction_(event);
}

void PanelHost::recordWindowCall(WindowCall call, std::uint32_t window, bool result) {
    windowCalls_.push_back({call, window, result});
}

// When erase removes nothing the window was closed, so it is opened instead. Every window call
// succeeds and is recorded.
bool PanelHost::toggleWindow(std::uint32_t window) {
    if (!openWindows_.erase(window)) openWindows_.insert(window);
    recordWindowCall(WindowCall::Toggle, window, true);
    return true;
}

// Opening a window that is already open changes nothing but is still recorded as a successful
// call; closing works the same way.
bool PanelHost::openWindow(std::uint32_t window) {
    openWindows_.insert(window);
    recordWindowCall(WindowCall::Open, window, true);
    return true;
}

bool PanelHost::closeWindow(std::uint32_t window) {
    openWindows_.erase(window);
    recordWindowCall(WindowCall::Close, window, true);
    return true;
}

std::vector<std::string> PanelHost::namedVariableNames() const {
    std::vector<std::string> names;
    for (const auto& variable : namedVariables_) names.push_back(variable.name);
    return names;
}

// An id is a position in namedVariables_. Entries are only appended here, so ids stay valid; -1
// means the name is absent.
std::int32_t PanelHost::namedVariableId(const std::string& name) const {
    for (std::size_t id = 0; id < namedVariables_.size(); ++id) {
        if (namedVariables_[id].name == name) return static_cast<std::int32_t>(id);
    }
    return -1;
}

std::optional<double> PanelHost::namedVariable(const std::string& name) const {
    const auto id = namedVariableId(name);
    if (id < 0) return std::nullopt;
    return namedVariables_[id].value;
}

// An unknown name is created, so a value can be given before any gauge registers it. This path
// never runs the write reaction.
void PanelHost::setNamedVariable(const std::string& name, double value) {
    auto id = namedVariableId(name);
    if (id < 0) {
        namedVariables_.push_back({name, value});
        return;
    }
    namedVariables_[id].value = value;
}

// Example: size 2 leaves bytes 0 to 3 readable as zeros and poisons the rest; size 64 leaves 64
// zero bytes readable. Each call clears the contents again.
void PanelHost::provideGpsRecord(std::size_t size) {
    if (size > kGpsRecordCapacity) {
        throw HostError("a GPS data record holds at most " + std::to_string(kGpsRecordCapacity) + " bytes, not " +
                        std::to_string(size));
    }
    // The buffer is allocated once at full capacity and reused, so later calls keep the same
    // address.
    if (!gpsRecord_) gpsRecord_ = std::make_unique<std::uint8_t[]>(kGpsRecordCapacity);
    ASAN_UNPOISON_MEMORY_REGION(gpsRecord_.get(), kGpsRecordCapacity);
    std::fill_n(gpsRecord_.get(), kGpsRecordCapacity, std::uint8_t{0});
    // A module always reads the record's leading 32-bit size field, so a record given shorter than
    // that field still reads as zeros there; past what the record holds, every byte is poisoned.
    const std::size_t readable = std::max(size, sizeof(std::uint32_t));
    ASAN_POISON_MEMORY_REGION(gpsRecord_.get() + readable, kGpsRecordCapacity - readable);
    gpsRecordSize_ = size;
    gpsRecordProvided_ = true;
}

// Withholding keeps the buffer; gpsRecord() gives null until provideGpsRecord is called again.
void PanelHost::withholdGpsRecord() { gpsRecordProvided_ = false; }

std::uint8_t* PanelHost::gpsRecord() { return gpsRecordProvided_ ? gpsRecord_.get() : nullptr; }

// ---------------------------------------------------------------------------------------------
// Element list services

const gauge::GaugeHeader* PanelHost::gaugeOfRoot(const gauge::Element* root) const {
    // A gauge is recognised by its first element. The search covers every gauge of every loaded
    // module, not only gauges that have instances.
    for (const auto& module : modules_) {
        for (const auto* header : module->gauges()) {
            if (header->elementList[0] == root) return header;
        }
    }
    return nullptr;
}

// Every call is recorded, even one with an unknown root (it gets an empty gauge name). The result
// only says whether the root belongs to a loaded gauge.
gauge::BOOL PanelHost::elementListCall(const char* service, gauge::Element* root, std::uint32_t value) {
    const gauge::GaugeHeader* header = gaugeOfRoot(root);
    elementListCalls_.push_back({service, root, header ? header->gaugeName : "", value});
    return header != nullptr ? gauge::kTrue : gauge::kFalse;
}

// ---------------------------------------------------------------------------------------------
// The services

void GAUGE_CALL PanelHost::lookupVar(gauge::ModuleVariable* variable) { active().refresh(*variable); }

void GAUGE_CALL PanelHost::triggerKeyEvent(gauge::KeyEventId event, gauge::UINT32 parameter) {
    active().recordKeyEvent(event, parameter);
}

gauge::BOOL GAUGE_CALL PanelHost::panelWindowToggle(gauge::PanelWindowId window) { return active().toggleWindow(window); }
gauge::BOOL GAUGE_CALL PanelHost::panelWindowOpenIdent(gauge::PanelWindowId window) { return active().openWindow(window); }
gauge::BOOL GAUGE_CALL PanelHost::panelWindowCloseIdent(gauge::PanelWindowId window) { return active().closeWindow(window); }

void GAUGE_CALL PanelHost::initializeVarByName(gauge::ModuleVariable* variable, const char* name) {
    PanelHost& host = active();
    // Only the GPS record name is served; any other name, or null, gets null data. A GPS read is
    // noted even while the record is withheld.
    const bool gps = name != nullptr && std::strcmp(name, gauge::gps::kRecordName) == 0;
    if (gps && host.running_ != nullptr) host.running_->reads_.gpsRecord = true;
    variable->data = gps ? host.gpsRecord() : nullptr;
}

void PanelHost::noteNamedRead(const std::string& name) {
    if (running_ != nullptr) running_->reads_.named.insert(name);
}

// Creates the variable at 0.0 if it is new and returns its id; an existing name keeps its value. A
// null name returns -1 and is not noted.
gauge::SINT32 GAUGE_CALL PanelHost::registerNamedVariable(const char* name) {
    PanelHost& host = active();
    if (name == nullptr) return -1;
    host.noteNamedRead(name);
    if (host.namedVariableId(name) < 0) host.namedVariables_.push_back({name, 0.0});
    return host.namedVariableId(name);
}

// Unlike registering, an unknown name is noted as read but not created, and -1 is returned.
gauge::SINT32 GAUGE_CALL PanelHost::checkNamedVariable(const char* name) {
    if (name == nullptr) return -1;
    active().noteNamedRead(name);
    return active().namedVariableId(name);
}

// An id out of range reads 0.0 and notes nothing.
gauge::FLOAT64 GAUGE_CALL PanelHost::getNamedVariableValue(gauge::SINT32 id) {
    const auto& variables = active().namedVariables_;
    if (id < 0 || static_cast<std::size_t>(id) >= variables.size()) return 0.0;
    active().noteNamedRead(variables[id].name);
    return variables[id].value;
}

// Ids out of range are ignored. The value is stored before the write reaction runs, so the
// reaction sees the list already updated.
void GAUGE_CALL PanelHost::setNamedVariableValue(gauge::SINT32 id, gauge::FLOAT64 value) {
    auto& variables = active().namedVariables_;
    if (id < 0 || static_cast<std::size_t>(id) >= variables.size()) return;
    active().noteNamedRead(variables[id].name);
    variables[id].value = value;
    if (active().namedVariableWriteReaction_) active().namedVariableWriteReaction_(variables[id].name, value);
}

// Each element-list service records its own name; services that take no value record 0.
gauge::BOOL GAUGE_CALL PanelHost::elementListQuery(gauge::Element* root) { return active().elementListCall("query", root, 0); }
gauge::BOOL GAUGE_CALL PanelHost::elementListInstall(gauge::Element* root, gauge::UINT32 value) {
    return active().elementListCall("install", root, value);
}
gauge::BOOL GAUGE_CALL PanelHost::elementListInitialize(gauge::Element* root) {
    return active().elementListCall("initialize", root, 0);
}
gauge::BOOL GAUGE_CALL PanelHost::elementListUpdate(gauge::Element* root) { return active().elementListCall("update", root, 0); }
gauge::BOOL GAUGE_CALL PanelHost::elementListGenerate(gauge::Element* root, gauge::UINT32 value) {
    return active().elementListCall("generate", root, value);
}
gauge::BOOL GAUGE_CALL PanelHost::elementListPlot(gauge::Element* root) { return active().elementListCall("plot", root, 0); }
gauge::BOOL GAUGE_CALL PanelHost::elementListKill(gauge::Element* root) { return active().elementListCall("kill", root, 0); }

// ---------------------------------------------------------------------------------------------
// Loading

void PanelHost::addModuleFolder(const std::filesystem::path& folder) { moduleFolders_.push_back(folder); }

// A bare name is tried with the library extension in each folder, in the order the folders were
// added, and the first match wins. A name with an extension or folder part, e.g. "./clock", must
// be an existing regular file.
std::filesystem::path PanelHost::findModuleFile(const std::string& nameOrPath) const {
    const std::filesystem::path given(nameOrPath);
    if (given.has_extension() || given.has_parent_path()) {
        // A path names that very file, never a library of the system's search path.
        if (std::filesystem::is_regular_file(given)) return std::filesystem::absolute(given);
        throw HostError("no module file " + nameOrPath);
    }
    for (const auto& folder : moduleFolders_) {
        const auto file = folder / (nameOrPath + ModuleLibrary::kFileExtension);
        if (std::filesystem::exists(file)) return file;
    }
    throw HostError("unknown module " + nameOrPath + searched(moduleFolders_));
}

// Names match regardless of case, so "Clock" finds a module loaded as "clock".
Module* PanelHost::findModule(const std::string& name) {
    for (auto& module : modules_) {
        if (sameIgnoringCase(module->name(), name)) return module.get();  // as Windows names files
    }
    return nullptr;
}

Module& PanelHost::loadModule(const std::string& nameOrPath) {
    const auto file = findModuleFile(nameOrPath);
    const auto name = file.stem().string();
    // A module already loaded under the file's stem is returned as it is, so loading the same file
    // twice starts it only once.
    if (Module* loaded = findModule(name)) return *loaded;

    auto module = std::make_unique<Module>(file);
    // Started before it is stored, so if start throws, modules_ is left as it was.
    module->start(services_);
    modules_.push_back(std::move(module));
    return *modules_.back();
}

// Order matters here: the held button and the module's instances go before the module stops, so no
// gauge outlives its code, and stop comes before the Module is destroyed.
void PanelHost::unloadModule(const std::string& name) {
    Module* module = findModule(name);
    if (module == nullptr) throw HostError("module " + name + " is not loaded");
    if (held_ && &held_->gauge->module() == module) held_.reset();
    std::erase_if(instances_, [&](const auto& instance) { return instance->module_ == module; });
    module->stop();
    std::erase_if(modules_, [&](const auto& loaded) { return loaded.get() == module; });
}

// Resolves a bare name through the folders given rather than the host's own, then loads it by
// absolute path, which the host takes as a file. An unknown name's error adds near names from
// those folders and the folders searched.
Module& loadModuleNamed(PanelHost& host, const ModuleFolders& folders, const std::string& nameOrPath) {
    const std::filesystem::path given(nameOrPath);
    if (given.has_extension() || given.has_parent_path()) {
        // A path names that very file, never a library of the system's search path.
        return host.loadModule(std::filesystem::absolute(given).string());
    }
    if (const auto file = findModuleFile(folders, nameOrPath)) return host.loadModule(std::filesystem::absolute(*file).string());
    throw HostError("unknown module " + nameOrPath + didYouMean(nameOrPath, modulesIn(folders)) + searched(folders));
}

}  // namespace gaugehost::runtime
