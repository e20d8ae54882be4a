/*
 * Builds unit-scale meshes from formulas: flat shapes and the box directly, round ones by turning
 * a profile about the y axis. A Builder gathers vertices and triangles, fixes the winding from an
 * outward direction and hands over a finished mesh with bounds. Cylinder and cone take their side
 * from Lathe and gain flat ends through AppendCaps. The parameterless shapes are each built on
 * first use and kept in a static, so callers share one mesh and a change made through one pointer
 * shows everywhere.
 */
#include "engine/render/Primitives.h"

#include <cmath>

#include "engine/math/Math.h"

namespace Engine {

namespace {
// Collects geometry, turning every triangle so that its front faces the given outward side.
struct Builder {
    // Parallel arrays: entry i of each describes vertex i. Vertex fills them together so that
    // Finish passes the mesh's count checks.
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;

    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // The vertices must have been added already. Swapping two corners reverses the winding, so
    // callers may list them in either direction as long as outward points to the visible side.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
        const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must run in order around the edge, since the quad is split along the diagonal
    // from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // Moves the arrays out, so a Builder is good for one mesh. Vertices are set first because the
    // other setters check against their count.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(indices));
        mesh->RecalculateBounds();
        return mesh;
    }
};

// A surface of revolution around y: rings of (radius, height) from bottom to top.
std::shared_ptr<Mesh> Lathe(std::string name, const std::vector<Vector2>& profile,
                            const std::vector<Vector2>& normals, int segments) {
    // Profile and normals need one entry per ring, and at least two rings, because the v
    // coordinate divides by rings - 1.
    Builder b;
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // The last column repeats the first position with u = 1 instead of 0; without it the
        // texture would run backwards across the final segment. With 24 segments a ring has 25
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * Math::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 dir(std::cos(a), 0, std::sin(a));
            const Vector2 p = profile[static_cast<size_t>(r)], n = normals[static_cast<size_t>(r)];
            b.Vertex(dir * p.x + Vector3(0, p.y, 0), glm::normalize(dir * n.x + Vector3(0, n.y, 0)),
                     {static_cast<float>(s) / static_cast<float>(segments),
                      static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    // Vertices lie ring by ring, so with 24 segments ring 1, column 2 is index 1 * 25 + 2 = 27.
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto i = [&](int rr, int ss) { return static_cast<uint32_t>(rr * stride + ss); };
            // The outward direction is taken at the middle of the segment, hence the half step.
            // The two ring normals are only summed, since Triangle uses just the sign of the dot
            // product.
            const float a = 2 * Math::Pi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            const Vector3 out(std::cos(a), 0, std::sin(a));
            const Vector2 n = normals[static_cast<size_t>(r)] + normals[static_cast<size_t>(r + 1)];
            const Vector3 outward = out * n.x + Vector3(0, n.y, 0);
            // Skip the degenerate halves at the poles.
            if (profile[static_cast<size_t>(r)].x > 1e-6f)
                b.Triangle(i(r, s), i(r, s + 1), i(r + 1, s), outward);
            // This half has two corners on the upper ring, which coincide when its radius is zero;
            // the other half has two on the lower ring. The small threshold also catches a pole
            // radius that rounding leaves slightly off zero.
            if (profile[static_cast<size_t>(r + 1)].x > 1e-6f)
                b.Triangle(i(r, s + 1), i(r + 1, s + 1), i(r + 1, s), outward);
        }
    }
    return b.Finish(std::move(name));
}

// The rim gets its own vertices with the flat normal instead of reusing those of the side, so
// lighting keeps a hard edge there.
void Cap(Builder& b, float y, float radius, int segments, Vector3 outward) {
    const uint32_t center = b.Vertex({0, y, 0}, outward, {0.5f, 0.5f});
    // Taken after the centre is added, so it is the index of the first rim vertex.
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * Math::Pi * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, outward,
                 {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(center, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s + 1), outward);
}

// Copies the side's first sub-mesh into a new Builder and leaves the side mesh unchanged. Radius
// and segments must match the side, or the rims would not meet.
std::shared_ptr<Mesh> AppendCaps(const std::shared_ptr<Mesh>& side, float bottom, float top, float radius,
                                 int segments, bool bottomCap, bool topCap) {
    Builder b;
    b.positions = side->Vertices();
    b.normals = side->Normals();
    b.uv = side->UV();
    b.indices = side->Triangles();
    if (bottomCap) Cap(b, bottom, radius, segments, Vectors::Down);
    if (topCap) Cap(b, top, radius, segments, Vectors::Up);
    return b.Finish(side->Name());
}
}  // namespace

std::shared_ptr<Mesh> Primitives::MakeDisc(int segments) {
    Builder b;
    // Fewer than three segments would enclose no area.
    segments = std::max(3, segments);
    const uint32_t center = b.Vertex({0, 0, 0}, Vectors::Back, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * Math::Pi * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0}, Vectors::Back,
                 {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    // The centre is vertex 0, so rim vertex s has index s + 1. The repeated last rim vertex closes
    // the circle without wrapping the index: 48 segments give 50 vertices and 48 triangles.
    for (int s = 0; s < segments; ++s)
        b.Triangle(center, static_cast<uint32_t>(s + 1), static_cast<uint32_t>(s + 2), Vectors::Back);
    return b.Finish("Disc");
}

// The profile runs from -90 to 90 degrees of latitude, bottom to top, and the normals are the same
// points at radius 1. With 24 longitudes and 16 latitudes that makes 17 rings of 25 vertices, and
// 720 triangles once the pole halves are skipped.
std::shared_ptr<Mesh> Primitives::MakeSphere(int longitudes, int latitudes) {
    std::vector<Vector2> profile, normals;
    // Two latitudes are the least that leave a ring between the poles; with one, both rings would
    // have no radius.
    latitudes = std::max(2, latitudes);
    for (int r = 0; r <= latitudes; ++r) {
        const float a = -Math::Pi / 2 + Math::Pi * static_cast<float>(r) / static_cast<float>(latitudes);
        profile.push_back({std::cos(a) * 0.5f, std::sin(a) * 0.5f});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    return Lathe("Sphere", profile, normals, std::max(3, longitudes));
}

std::shared_ptr<Mesh> Primitives::Plane() {
    static const auto mesh = [] {
        Builder b;
        // Ten cells a side need 11 x 11 = 121 vertices, from -5 to 5 in x and z, and give 200
        // triangles. The texture spans the whole plane once.
        const int n = 10;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                b.Vertex({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vectors::Up,
                         {static_cast<float>(x) / n, static_cast<float>(z) / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // Rows run along x, so cell corner (3, 2) is index 2 * 11 + 3 = 25.
                const auto i = [&](int xx, int zz) { return static_cast<uint32_t>(zz * (n + 1) + xx); };
                b.Quad(i(x, z), i(x + 1, z), i(x + 1, z + 1), i(x, z + 1), Vectors::Up);
            }
        return b.Finish("Plane");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Quad() {
    static const auto mesh = [] {
        Builder b;
        // The corners go round the edge as Quad needs, with texture coordinates running from (0,
        // 0) at the lower left to (1, 1) at the upper right.
        const uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, Vectors::Back, {0, 0});
        const uint32_t c = b.Vertex({0.5f, -0.5f, 0}, Vectors::Back, {1, 0});
        const uint32_t d = b.Vertex({0.5f, 0.5f, 0}, Vectors::Back, {1, 1});
        const uint32_t e = b.Vertex({-0.5f, 0.5f, 0}, Vectors::Back, {0, 1});
        b.Quad(a, c, d, e, Vectors::Back);
        return b.Finish("Quad");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Disc() {
    static const auto mesh = MakeDisc(48);
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Box() {
    static const auto mesh = [] {
        Builder b;
        const Vector3 axes[3] = {Vectors::Right, Vectors::Up, Vectors::Forward};
        // Each face gets four vertices of its own, 24 in total, because neighbouring faces need
        // different normals at a shared corner.
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {1.0f, -1.0f}) {
                const Vector3 n = axes[axis] * sign;
                // The other two axes span the face: for axis 0 (Right), u is half of Up and v half
                // of Forward. The negative side uses the same pair, and Triangle turns its
                // winding.
                const Vector3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
                const Vector3 c = n * 0.5f;
                const uint32_t i0 = b.Vertex(c - u - v, n, {0, 0});
                const uint32_t i1 = b.Vertex(c + u - v, n, {1, 0});
                const uint32_t i2 = b.Vertex(c + u + v, n, {1, 1});
                const uint32_t i3 = b.Vertex(c - u + v, n, {0, 1});
                b.Quad(i0, i1, i2, i3, n);
            }
        }
        return b.Finish("Cube");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Sphere() {
    static const auto mesh = MakeSphere(24, 16);
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Capsule() {
    static const auto mesh = [] {
        std::vector<Vector2> profile, normals;
        // Each half sphere has 9 rings. The widest ring occurs twice, at y = -0.5 and y = 0.5 with
        // level normals, and the strip Lathe puts between them is the straight wall. The whole
        // shape reaches from -1 to 1.
        const int half = 8;
        for (int r = 0; r <= half; ++r) {
            const float a = -Math::Pi / 2 + (Math::Pi / 2) * static_cast<float>(r) / half;
            profile.push_back({std::cos(a) * 0.5f, -0.5f + std::sin(a) * 0.5f});
            normals.push_back({std::cos(a), std::sin(a)});
        }
        for (int r = 0; r <= half; ++r) {
            const float a = (Math::Pi / 2) * static_cast<float>(r) / half;
            profile.push_back({std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
            normals.push_back({std::cos(a), std::sin(a)});
        }
        return Lathe("Capsule", profile, normals, 24);
    }();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Cylinder() {
    static const auto mesh = [] {
        // Both rings have level normals, so the wall is shaded round while the caps stay flat. The
        // shape is 2 high and 1 across.
        auto side = Lathe("Cylinder", {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, 24);
        return AppendCaps(side, -1, 1, 0.5f, 24, true, true);
    }();
    return mesh;
}

std::shared_ptr<Mesh> Primitives::Cone() {
    static const auto mesh = [] {
        // The normal is perpendicular to the slope, which goes from (0.5, 0) to (0, 1): (-0.5, 1)
        // with (1, 0.5) gives -0.5 + 0.5 = 0. The apex ring keeps one vertex per column, so each
        // can have its own normal.
        const Vector2 n = glm::normalize(Vector2(1, 0.5f));
        auto side = Lathe("Cone", {{0.5f, 0}, {0, 1}}, {n, n}, 24);
        // The tip has no radius, so only the base is capped.
        return AppendCaps(side, 0, 1, 0.5f, 24, true, false);
    }();
    return mesh;
}

}  // namespace Engine
