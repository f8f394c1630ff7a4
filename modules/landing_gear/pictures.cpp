// The one list of VeskarZ3V5's pictures: those of its one unit, the gear plate.
#include "modules/landing_gear/pictures.h"

namespace {
constexpr const art::PictureUnit* kUnits[] = {&gearPictures};
}  // namespace

constinit const art::ModulePictures landing_gear::modulePictures{.moduleName = "VeskarZ3V5", .units = kUnits};
