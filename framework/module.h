// What a module's code uses of the frame: its two exports, the forwarding routines that fill every
// gauge header, the host's services, and the one conversion and text writer every callback uses.
#pragma once

#include "gauge.h"
#include "truncation.h"

#if defined(_WIN32)
#define GAUGE_EXPORT  // the module's .def file names the exports
#else
#define GAUGE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" GAUGE_EXPORT gauge::ImportTable ImportTable;
extern "C" GAUGE_EXPORT gauge::ModuleLinkage Linkage;

namespace gauge {

void GAUGE_CALL ModuleInit();
void GAUGE_CALL ModuleDeinit();

BOOL GAUGE_CALL ForwardQuery();
BOOL GAUGE_CALL ForwardInstall(UINT32 value);
BOOL GAUGE_CALL ForwardInitialize();
BOOL GAUGE_CALL ForwardUpdate();
BOOL GAUGE_CALL ForwardGenerate(UINT32 value);
BOOL GAUGE_CALL ForwardDraw();
BOOL GAUGE_CALL ForwardKill();

// The module fields every Linkage carries.
#define GAUGE_LINKAGE_FIELDS                                                               \
    .moduleId = gauge::kModuleId, .moduleInit = gauge::ModuleInit,                         \
    .moduleDeinit = gauge::ModuleDeinit, .flags = 0, .priority = 0,                        \
    .version = gauge::kLinkageVersion

// A gauge's header: its name, its element list (one root), its width, its mouse list (NULL for a
// gauge without mouse areas) and its callback, with the seven forwarding routines that are the
// same in every header of a module; every other field is the host's and starts zero.
constexpr GaugeHeader gaugeHeader(const char* name, Element* const* elements, UINT32 defaultWidthMm,
                                  const MouseArea* mouseAreas, GaugeCallback callback = nullptr) {
    return {.headerVersion = kGaugeHeaderVersion, .gaugeName = name, .elementList = elements, .query = ForwardQuery,
            .install = ForwardInstall, .initialize = ForwardInitialize, .update = ForwardUpdate,
            .generate = ForwardGenerate, .draw = ForwardDraw, .kill = ForwardKill, .defaultWidthMm = defaultWidthMm,
            .mouseAreas = mouseAreas, .gaugeCallback = callback, .userData = 0, .parameters = nullptr,
            .usage = nullptr};
}

// The host's services; the host fills the table before it calls any module code.
PanelServices& host();

// What a click that toggles a panel window answers: the window buttons pass on what the host
// answered to the toggle; other gauges answer FALSE, as every other click does.
enum class WindowClickAnswer { kHostAnswer, kFalse };

// The click of every area that toggles one panel window.
template <PanelWindowId window, WindowClickAnswer answer>
BOOL GAUGE_CALL ToggleWindowClick(Point*, UINT32) {
    const BOOL toggled = host().panel_window_toggle(window);
    return answer == WindowClickAnswer::kHostAnswer ? toggled : kFalse;
}

// Binds `record` to the host's GPS data record at a PreDraw while it is still unbound. The host
// may not have the record yet: each PreDraw tries again until one yields it, and from then on the
// module keeps it for its life.
void bindGpsRecord(ServiceCode code, const unsigned char*& record);

// Refreshes a module-level variable from the host.
void lookup(ModuleVariable& variable);

FLOAT64 realValue(const ModuleVariable& variable);
SINT32 integerValue(const ModuleVariable& variable);

// Formats into the element's host buffer; never writes past its capacity and always ends the text.
// A text longer than the buffer holds shows as dashes filling it, never cut.
void writeText(StringElement* element, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

}  // namespace gauge
