// The pictures of VeskarZ3V7, drawn at build time into the module's bitmap resources.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit trimPictures;
extern const art::PictureUnit egtPictures;
extern const art::PictureUnit lowVoltPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace trim_annunciators {
extern const art::ModulePictures modulePictures;
}  // namespace trim_annunciators
