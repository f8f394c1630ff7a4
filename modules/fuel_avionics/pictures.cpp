// The one list of VeskarZ3V3's pictures: those of its one unit, the fuel selector and avionics switch.
#include "modules/fuel_avionics/pictures.h"

namespace {
constexpr const art::PictureUnit* kUnits[] = {&selectorAndSwitchPictures};
}  // namespace

constinit const art::ModulePictures fuel_avionics::modulePictures{.moduleName = "VeskarZ3V3", .units = kUnits};
