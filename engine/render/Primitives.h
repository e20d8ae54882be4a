#pragma once
// Procedural primitive meshes in world units (metres), front faces outward, centred on the
// origin unless said otherwise; authored scales and map sizes assume exactly these sizes:
//   Plane     10 x 10 in x-z (-5..5), facing +y, 10 x 10 cells
//   Quad      1 x 1 in x-y, facing -z
//   Disc      diameter 1 in x-y, facing -z
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   height 2 along y (-1..1), radius 0.5
//   Cylinder  height 2 along y (-1..1), radius 0.5
//   Cone      height 1 along y from its base at y = 0 to the apex, base radius 0.5
// The shared meshes are made once per run: do not change them; copy one to change it.

#include <memory>

#include "engine/render/Mesh.h"

namespace Engine {

class Primitives {
public:
    static std::shared_ptr<Mesh> Plane();
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Disc();
    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Sphere();
    static std::shared_ptr<Mesh> Capsule();
    static std::shared_ptr<Mesh> Cylinder();
    static std::shared_ptr<Mesh> Cone();

    static std::shared_ptr<Mesh> MakeDisc(int segments);
    static std::shared_ptr<Mesh> MakeSphere(int longitudes, int latitudes);
};

}  // namespace Engine
