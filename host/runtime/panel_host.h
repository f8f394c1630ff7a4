// runtime/: the bench host at work. PanelHost (here) loads modules through loader/, runs their
// gauges' update cycles and answers the services they call; beside it the host variables' table
// (host_variables) and store (variable_store), each element kind's state and cycle (element_state),
// values as people write them (value_text), names for
// the frame's numbers (frame_names), the needles' angles (needle_geometry), the failures' actions
// (failure_actions) and the key events sent, kept as runs (key_event_log).
// Uses base/ and loader/.
//
// The bench host: loads gauge modules, feeds them host variables, runs their update cycles, delivers
// mouse events and records every key event, panel-window call and named variable they produce.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "gauge.h"
#include "loader/module.h"
#include "loader/module_files.h"
#include "loader/mouse_map.h"
#include "runtime/element_state.h"
#include "runtime/key_event_log.h"
#include "runtime/variable_store.h"

namespace gaugehost::inline runtime {

enum class WindowCall { Toggle, Open, Close };

struct WindowCallRecord {
    WindowCall call = WindowCall::Toggle;
    std::uint32_t window = 0;
    bool result = false;
    bool operator==(const WindowCallRecord&) const = default;
};

struct ElementListCall {
    std::string service;  // "query", "install", ...
    const gauge::Element* root = nullptr;
    std::string gaugeName;  // the gauge whose tree the root is; empty when the root is unknown
    std::uint32_t value = 0;
};

// What a gauge's code was seen to read while it ran (created, updated, drawn, clicked): host
// variables by token (its elements' sources and what its callbacks look up), named variables by
// name, and whether it bound the GPS data record.
struct GaugeReads {
    std::set<std::uint32_t> variables;
    std::set<std::string> named;
    bool gpsRecord = false;
};

class GaugeInstance {
public:
    const std::string& alias() const { return alias_; }
    Module& module() const { return *module_; }
    gauge::GaugeHeader& header() const { return *header_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<ElementState>& elements() const { return states_; }
    const MouseMap& mouseMap() const { return mouseMap_; }
    // What this copy of the gauge has read since it was created.
    const GaugeReads& reads() const { return reads_; }

private:
    friend class PanelHost;
    std::string alias_;
    Module* module_ = nullptr;
    gauge::GaugeHeader* header_ = nullptr;
    int width_ = 0, height_ = 0;
    MouseMap mouseMap_;
    std::vector<ElementState> states_;
    GaugeReads reads_;
};

class PanelHost {
public:
    // One host is active at a time: the services the modules call reach it.
    PanelHost();
    ~PanelHost();
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    // Modules by name are looked for in these folders, in order.
    void addModuleFolder(const std::filesystem::path& folder);
    // By module name, or by path to a module file. Loading a loaded module returns it again.
    Module& loadModule(const std::string& nameOrPath);
    void unloadModule(const std::string& name);
    Module* findModule(const std::string& name);

    // Creates a gauge from its header, loads its pictures, sends codes 2 then 4.
    GaugeInstance& createGauge(const std::string& module, const std::string& gauge, std::string alias = {});
    GaugeInstance& instance(const std::string& alias);
    const std::vector<std::unique_ptr<GaugeInstance>>& instances() const { return instances_; }

    // Each cycle: held-button repetition, then per gauge code 6, the elements' variables and
    // callbacks in drawing order, code 10; then the tick counter advances by one. With `alone`, that
    // gauge is the only one updated, as in a window that shows it alone.
    void runCycles(int count = 1, GaugeInstance* alone = nullptr);
    // The aircraft's own progress in a cycle (a gear running out), when set: run after the
    // held-button repetition and before the gauges update, so they show it in that cycle.
    void setCycleReaction(std::function<void()> reaction) { cycleReaction_ = std::move(reaction); }
    void sendServiceCode(GaugeInstance& gauge, gauge::ServiceCode code, std::uint32_t extra = 0);

    VariableStore& variables() { return variables_; }
    std::uint32_t tick() const;
    void setTick(double tick);

    // Key events sent by modules and by key-bound areas, in order, a held button's repeats as one
    // run. The reaction, when set, is the aircraft's answer to each event.
    const KeyEventLog& keyEvents() const { return keyEvents_; }
    void setKeyEventReaction(std::function<void(const KeyEvent&)> reaction) { keyEventReaction_ = std::move(reaction); }

    // Panel windows: the calls modules made, and which windows are open.
    const std::vector<WindowCallRecord>& windowCalls() const { return windowCalls_; }
    const std::set<std::uint32_t>& openWindows() const { return openWindows_; }
    bool toggleWindow(std::uint32_t window);
    bool openWindow(std::uint32_t window);
    bool closeWindow(std::uint32_t window);

    // Named variables, shared by every module.
    std::optional<double> namedVariable(const std::string& name) const;
    void setNamedVariable(const std::string& name, double value);
    std::int32_t namedVariableId(const std::string& name) const;  // -1 when there is none
    std::vector<std::string> namedVariableNames() const;  // in the order they were made
    // Called with every value a module writes to a named variable, when set.
    void setNamedVariableWriteReaction(std::function<void(const std::string&, double)> reaction) {
        namedVariableWriteReaction_ = std::move(reaction);
    }

    // The GPS data record that "FS2002 GPS DATA" binds to; withheld until provided. The record
    // keeps one address for the host's life, because a module keeps the pointer it bound: a new
    // size reuses it, zeroed, and withholding it only stops later bindings. Bytes past the size
    // are poisoned under AddressSanitizer, so a module reading beyond the record is caught.
    static constexpr std::size_t kGpsRecordCapacity = 4096;
    void provideGpsRecord(std::size_t size);  // throws HostError above kGpsRecordCapacity
    void withholdGpsRecord();
    std::uint8_t* gpsRecord();
    std::size_t gpsRecordSize() const { return gpsRecordSize_; }

    // Mouse events on a gauge, in background pixels.
    void press(GaugeInstance& gauge, int x, int y);
    void moveTo(int x, int y);
    void release();
    bool buttonHeld() const { return held_.has_value(); }
    // What the last MouseCallback returned; nullopt after a key-bound area or none.
    std::optional<gauge::BOOL> lastMouseResult() const { return lastMouseResult_; }

    // The text selection being edited: highlight ranges with its id are drawn in their element's
    // highlight colour. None unless set.
    void setActiveSelection(std::optional<std::uint32_t> selection) { activeSelection_ = selection; }
    std::optional<std::uint32_t> activeSelection() const { return activeSelection_; }

    const std::vector<ElementListCall>& elementListCalls() const { return elementListCalls_; }

    // Failures by key: from the next update cycle on, every element of every gauge that lists a
    // failed key takes its action (the strongest, where it lists several failed keys). Repairing
    // a key that is not failed does nothing.
    void fail(std::uint32_t key) { failed_.insert(key); }
    void repair(std::uint32_t key) { failed_.erase(key); }
    void repairAll() { failed_.clear(); }
    const std::set<std::uint32_t>& failedKeys() const { return failed_; }

    // What every copy of the gauge has read: copies share their module's data, so what one copy's
    // code bound or looked up once serves them all.
    GaugeReads readsOf(const GaugeInstance& gauge) const;

private:
    struct HeldButton {
        GaugeInstance* gauge;
        const ResolvedArea* child;
        int x, y;
    };
    struct NamedVariable {
        std::string name;
        double value = 0;
    };

    class Running;
    static const gauge::PanelServices services_;
    static PanelHost& active();

    std::filesystem::path findModuleFile(const std::string& nameOrPath) const;
    void updateGauge(GaugeInstance& gauge);
    void updateElement(GaugeInstance& gauge, ElementState& state);
    void refresh(gauge::ModuleVariable& variable);
    // A named variable the running gauge registered, looked for, read or wrote.
    void noteNamedRead(const std::string& name);
    void deliver(const HeldButton& button, std::uint32_t flags);
    void recordKeyEvent(std::uint32_t id, std::uint32_t parameter);
    void recordWindowCall(WindowCall call, std::uint32_t window, bool result);
    const gauge::GaugeHeader* gaugeOfRoot(const gauge::Element* root) const;
    gauge::BOOL elementListCall(const char* service, gauge::Element* root, std::uint32_t value);

    // The services the modules reach through ImportTable.
    static void GAUGE_CALL lookupVar(gauge::ModuleVariable* variable);
    static void GAUGE_CALL triggerKeyEvent(gauge::KeyEventId event, gauge::UINT32 parameter);
    static gauge::BOOL GAUGE_CALL panelWindowToggle(gauge::PanelWindowId window);
    static gauge::BOOL GAUGE_CALL panelWindowOpenIdent(gauge::PanelWindowId window);
    static gauge::BOOL GAUGE_CALL panelWindowCloseIdent(gauge::PanelWindowId window);
    static void GAUGE_CALL initializeVarByName(gauge::ModuleVariable* variable, const char* name);
    static gauge::SINT32 GAUGE_CALL registerNamedVariable(const char* name);
    static gauge::SINT32 GAUGE_CALL checkNamedVariable(const char* name);
    static gauge::FLOAT64 GAUGE_CALL getNamedVariableValue(gauge::SINT32 id);
    static void GAUGE_CALL setNamedVariableValue(gauge::SINT32 id, gauge::FLOAT64 value);
    static gauge::BOOL GAUGE_CALL elementListQuery(gauge::Element* root);
    static gauge::BOOL GAUGE_CALL elementListInstall(gauge::Element* root, gauge::UINT32 value);
    static gauge::BOOL GAUGE_CALL elementListInitialize(gauge::Element* root);
    static gauge::BOOL GAUGE_CALL elementListUpdate(gauge::Element* root);
    static gauge::BOOL GAUGE_CALL elementListGenerate(gauge::Element* root, gauge::UINT32 value);
    static gauge::BOOL GAUGE_CALL elementListPlot(gauge::Element* root);
    static gauge::BOOL GAUGE_CALL elementListKill(gauge::Element* root);

    std::vector<std::filesystem::path> moduleFolders_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<std::unique_ptr<GaugeInstance>> instances_;
    VariableStore variables_;
    KeyEventLog keyEvents_;
    std::function<void(const KeyEvent&)> keyEventReaction_;
    std::function<void()> cycleReaction_;
    std::vector<WindowCallRecord> windowCalls_;
    std::set<std::uint32_t> openWindows_;
    std::vector<NamedVariable> namedVariables_;  // id is the index
    std::function<void(const std::string&, double)> namedVariableWriteReaction_;
    std::unique_ptr<std::uint8_t[]> gpsRecord_;  // kGpsRecordCapacity bytes once first provided
    std::size_t gpsRecordSize_ = 0;
    bool gpsRecordProvided_ = false;
    std::optional<HeldButton> held_;
    GaugeInstance* running_ = nullptr;  // the gauge whose code runs now, whose reads are noted
    std::optional<gauge::BOOL> lastMouseResult_;
    std::optional<std::uint32_t> activeSelection_;
    std::vector<ElementListCall> elementListCalls_;
    std::set<std::uint32_t> failed_;
};

// Loads a module by its name in any case, or by the path of its file. Throws HostError naming the
// folders searched and the nearest module names when there is none.
Module& loadModuleNamed(PanelHost& host, const ModuleFolders& folders, const std::string& nameOrPath);

}  // namespace gaugehost::runtime
