// The one list of VeskarZ3V4's pictures: those of its units.
#include "modules/switch_panel/pictures.h"

namespace {
constexpr const art::PictureUnit* kUnits[] = {&leverPictures, &switchPictures, &gpsPictures, &fuelPumpHighPictures};
}  // namespace

constinit const art::ModulePictures switch_panel::modulePictures{.moduleName = "VeskarZ3V4", .units = kUnits};
