#pragma once
// The grass's two shaders, registered with the engine at start (Register; later calls do
// nothing, so whatever builds a field may call it first):
//   "Grass/Terrain"  _Color, _HoleColor, _MaskTex, _MaskWidth, _MaskLength
//                    the ground, coloured _Color where the hole mask holds grass, _HoleColor
//                    where it holds none
//   "Grass/Blades"   _Color, _TipColor, _MaskTex, _MaskWidth, _MaskLength
//                    blades shaded from _Color at the root to _TipColor at the tip, laid flat
//                    where the mask holds no grass
// The mask covers the field from the world origin, _MaskWidth along x and _MaskLength along z.

namespace GrassShaders {

void Register();

int MaskTex();
int MaskWidth();
int MaskLength();

}  // namespace GrassShaders
