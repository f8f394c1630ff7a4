// The pictures of VeskarZ3V5, drawn at build time into the module's bitmap resources.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit gearPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace landing_gear {
extern const art::ModulePictures modulePictures;
}  // namespace landing_gear
