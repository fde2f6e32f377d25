// The procedural pictures of the show, one function each (see PictureList.h
// for where each is used). Every function is deterministic.
#pragma once

#include "common/Picture.h"

namespace vt {

// White shapes on transparency; the title scene tints them.
TPicture MakeTopBanner(int width, int height);
TPicture MakeBottomBanner(int width, int height);

// Longitude-latitude textures, seamless from the last column to the first.
TPicture MakeOceanPlanet(int width, int height);   // blue seas, green-brown continents, ice caps
TPicture MakeLavaPlanet(int width, int height);    // dark basalt with glowing lava veins
TPicture MakeSwirlClouds(int width, int height);   // white cloud patches and swirls on black
TPicture MakeBandedClouds(int width, int height);  // warm latitude bands and one great storm

// Member pictures.
TPicture MakeSpeakerPicture(int width, int height);  // a lit loudspeaker with sound rings
TPicture MakeSpherePicture(int width, int height);   // a chrome sphere over a checkerboard
TPicture MakeHorizonPicture(int width, int height);  // striped sun over a grid landscape

}  // namespace vt
