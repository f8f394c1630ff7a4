// The loader's checks of a module's exported data on a small module image of the test's own: a text,
// a list or an object that leaves the image is refused where it leaves it, never read past.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include "base/host_error.h"
#include "loader/module_checks.h"

namespace {

// Stands for every routine the small module exports; a check that calls one fails the test instead
// of running module code.
void neverRuns() { FAIL() << "the checks ran module code"; }

template <class Routine>
Routine routine() {
    // Casts the address of neverRuns to the routine type asked for, so each routine slot of the
    // header and linkage holds a non-null pointer the checks can see but must not call.
    return reinterpret_cast<Routine>(&neverRuns);
}

// One gauge with a root and one child, a mouse list of a parent and a child; the image ends right
// after the name, so a name without its NUL runs off it.
struct SmallModule {
    gauge::ImportTable imports{.panelServices = {.id = gauge::kPanelServicesImportId}};
    gauge::ModuleLinkage linkage{.moduleId = gauge::kModuleId, .moduleInit = routine<gauge::ModuleRoutine>(),
                                 .moduleDeinit = routine<gauge::ModuleRoutine>(), .version = gauge::kLinkageVersion};
    gauge::GaugeHeader header{};
    gauge::StaticImageElement root{};
    gauge::IconElement child{};
    // The root list and the children list each keep their second slot null, from the empty braces,
    // as their terminator.
    gauge::Element* rootList[2]{};
    gauge::Element* children[2]{};
    gauge::MouseArea mouseAreas[3]{};
    // The last member, so its NUL is the image's final byte.
    char name[4] = {'G', 'a', 'u', '\0'};

    // Wires the pointers into one chain: linkage to header, header to name, root list, mouse list
    // and routines, root to its children list, and that list to the child.
    SmallModule() {
        linkage.gauges[0] = &header;
        header = {.headerVersion = gauge::kGaugeHeaderVersion, .gaugeName = name, .elementList = rootList,
                  .query = routine<gauge::QueryRoutine>(), .install = routine<gauge::InstallRoutine>(),
                  .initialize = routine<gauge::InitializeRoutine>(), .update = routine<gauge::UpdateRoutine>(),
                  .generate = routine<gauge::GenerateRoutine>(), .draw = routine<gauge::DrawRoutine>(),
                  .kill = routine<gauge::KillRoutine>(), .mouseAreas = mouseAreas};
        root.common = {.kind = gauge::kStaticImage, .gauge = &header, .children = children};
        child.common = {.kind = gauge::kIcon, .gauge = &header};
        rootList[0] = &root.common;
        children[0] = &child.common;
        mouseAreas[0].kind = gauge::kParent;
        mouseAreas[1].kind = gauge::kChild;
        mouseAreas[2].kind = gauge::kEndOfList;
    }

    // Spans from the object's first byte to one past name, so every member lies inside and
    // anything at or after &m + 1 lies outside.
    gaugehost::ModuleImage image() const {
        return {.begin = reinterpret_cast<std::uintptr_t>(this), .end = reinterpret_cast<std::uintptr_t>(std::end(name))};
    }
};

// The untouched module passes the checks and yields its one gauge header.
TEST(ModuleChecks, AcceptsAWellFormedModule) {
    SmallModule module;
    const auto gauges = gaugehost::checkModuleData(module.imports, module.linkage, "Small", module.image());
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_EQ(gauges[0], &module.header);
}

// A named way to break the module and a piece of the HostError message expected for it.
struct Fault {
    const char* name;
    std::function<void(SmallModule&)> corrupt;
    const char* message;
};

class Refused : public ::testing::TestWithParam<Fault> {};

TEST_P(Refused, WhereTheDataLeavesTheImage) {
    SmallModule module;
    GetParam().corrupt(module);
    try {
        // Must throw; returning normally records a failure, and only HostError is caught.
        gaugehost::checkModuleData(module.imports, module.linkage, "Small", module.image());
        ADD_FAILURE() << "expected a refusal mentioning \"" << GetParam().message << "\"";
    } catch (const gaugehost::HostError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// Each fault moves one pointer or terminator so that following it would lead past name. For
// example, mouseAreas + 3 starts the mouse list just after its array, and &m + 1 points one whole
// object beyond the image.
const Fault kFaults[] = {
    {"NameWithoutNul", [](SmallModule& m) { m.name[3] = 'g'; }, "module Small: a text runs past the module's image"},
    {"MouseListWithoutEnd", [](SmallModule& m) { m.mouseAreas[2].kind = gauge::kChild; },
     "module Small gauge Gau: mouse area list runs past the module's image"},
    {"MouseListStartingAtTheEnd", [](SmallModule& m) { m.header.mouseAreas = m.mouseAreas + 3; },
     "mouse area list runs past the module's image"},
    {"ChildrenWithoutNull", [](SmallModule& m) { m.root.common.children = m.children + 2; },
     "gauge Gau: an element or its children list runs past the module's image"},
    {"ChildCrossingTheImageEnd",
     [](SmallModule& m) { m.children[0] = reinterpret_cast<gauge::Element*>(m.mouseAreas + 2); },
     "an element or its children list runs past the module's image"},
    {"GaugeOutsideTheImage", [](SmallModule& m) { m.linkage.gauges[0] = reinterpret_cast<gauge::GaugeHeader*>(&m + 1); },
     "module Small: a gauge header lies outside the module's image"},
};

INSTANTIATE_TEST_SUITE_P(ModuleChecks, Refused, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
