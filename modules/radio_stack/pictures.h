// The pictures of VeskarZ3VRadios, drawn at build time into the module's bitmap resources: one
// unit of pictures beside each unit of gauges.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit transponderPictures;
extern const art::PictureUnit audioPanelPictures;
extern const art::PictureUnit com1Nav1Pictures;
extern const art::PictureUnit com2Nav2Pictures;
extern const art::PictureUnit dmePictures;
extern const art::PictureUnit autopilotPictures;
extern const art::PictureUnit adfPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace radio_stack {
extern const art::ModulePictures modulePictures;
}  // namespace radio_stack
