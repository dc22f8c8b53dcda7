// CityBuilder: builds the open city a level is played in, from a layout and its seed: a grid
// of streets with lane markings, crossings and raised pavements, blocks of buildings of varied
// height and colour with windows, parks with trees and paths, plazas, street lamps, parked
// cars, props that can be knocked about, a barrier around the edge and a skyline beyond it
// that fades into the fog. Ground and pavements are walkable for the navigation mesh,
// buildings are obstacles. The same layout and seed always give the same city.
#pragma once

#include "scenes/city/CityLayout.h"

namespace iron {

class Scene;

CityMap BuildCity(Scene& scene, const CityLayout& layout = {});

}  // namespace iron
