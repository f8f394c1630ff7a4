// The pictures of VeskarZ3V2, drawn at build time into the module's bitmap resources.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit enginePictures;
extern const art::PictureUnit fuelFlowPictures;
extern const art::PictureUnit controlPictures;
extern const art::PictureUnit navigationPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace engine_cabin {
extern const art::ModulePictures modulePictures;
}  // namespace engine_cabin
