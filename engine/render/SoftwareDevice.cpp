/*
 * Draws on the CPU into plain byte and float buffers, either the device's own screen or a
 * RenderTexture. A mesh draw transforms and colours the vertices once, then sends its triangles
 * through DrawClipped, SetUpTriangle and FillSpans, which tests depth and writes the pixels; lines
 * and rectangles go to WritePixel directly. BeginFrame and SetRenderTarget reset the viewport, so
 * a smaller one must be set after them. Rows are stored from the bottom up, and ReadPixels turns
 * them over. Depth runs from 0 near to 1 far.
 */
#include "engine/render/SoftwareDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/SoftwareShading.h"

namespace Engine {

namespace {
// Triangle corners are whole numbers in steps of 1/256 pixel, which makes the edge tests exact. A
// pixel's centre lies at px * 256 + 128, so at 896 for pixel 3.
constexpr int SubPixelBits = 8;
constexpr int64_t SubPixel = 1 << SubPixelBits;
// Triangles are cut at 16 times the view's half extent, not at its border, so one that only hangs
// over the border needs no cutting. Window positions stay bounded, between -7.5 and 8.5 viewport
// widths from its left side.
constexpr float GuardBand = 16.0f;

// Rounds towards minus infinity, where plain division rounds towards zero: -5 / 2 gives -3 here,
// not -2.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// Rounds towards plus infinity: 5 / 2 gives 3 and -5 / 2 gives -2.
int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Fills bytes with a repeated pattern by doubling copies: memcpy speed for any pattern size.
void FillPattern(uint8_t* out, size_t bytes, const uint8_t* pattern, size_t size) {
    if (bytes < size) return;
    std::memcpy(out, pattern, size);
    // The finished part is the source of the next copy, so a 4-byte pattern grows to 8, 16, 32
    // bytes. Until the last copy done is a multiple of size, which keeps the pattern in step, and
    // n is at most done, so the two ranges don't overlap.
    for (size_t done = size; done < bytes;) {
        const size_t n = std::min(done, bytes - done);
        std::memcpy(out + done, out, n);
        done += n;
    }
}

}  // namespace

Color TexelView::Sample(Vector2 uv) const {
    const int x = std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(width))), 0, width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(height))), 0, height - 1);
    const uint8_t* p = data + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                                  static_cast<size_t>(bpp);
    if (bpp == 1) return {p[0] / 255.0f, 0, 0, 1};
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

// The view points into the texture's own memory without sharing ownership, so the texture must
// outlive it. A null texture gives the default view.
TexelView TexelView::Of(const Texture* texture) {
    TexelView v;
    if (!texture) return v;
    v.width = texture->Width();
    v.height = texture->Height();
    v.bpp = BytesPerTexel(texture->Format());
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        v.data = const_cast<RenderTexture*>(rt)->SoftwareTexels().data();
    } else if (auto* t2 = dynamic_cast<const Texture2D*>(texture)) {
        v.data = t2->Data().data();
    }
    return v;
}

struct SoftwareDevice::PixelShader {
    const SoftwareShading::Draw* registered = nullptr;  // a registered shader's own pixels
    TexelView mainTex;  // otherwise: the interpolated colour times the main texture
    Color Shade(Vector3 world, Vector2 uv, Color color) const {
        if (registered) return registered->Pixel(world, uv, color);
        return color * mainTex.Sample(uv);
    }
};

std::shared_ptr<GraphicsDevice> MakeSoftwareDevice() {
    return std::make_shared<SoftwareDevice>();
}

SoftwareDevice::SoftwareDevice() {
    BeginFrame({1, 1});
}

void SoftwareDevice::BeginFrame(Vector2Int screenSize) {
    // A zero or negative side becomes 1, so the screen always has memory to draw on. The buffers
    // are remade only when the size changes; otherwise the last frame's pixels and depth stay
    // until Clear.
    screenSize = glm::max(screenSize, Vector2Int(1));
    if (screenSize != _screenSize || _screen.empty()) {
        _screenSize = screenSize;
        const size_t n = static_cast<size_t>(screenSize.x) * static_cast<size_t>(screenSize.y);
        _screen.assign(n * 4, 0);
        _screenDepth.assign(n, 1.0f);
    }
    _target = nullptr;
    _viewport = {0, 0, _screenSize.x, _screenSize.y};
}

void SoftwareDevice::SetRenderTarget(RenderTexture* target) {
    // nullptr selects the screen. The viewport becomes the full target, so SetViewport has to come
    // after this call.
    _target = target;
    const Vector2Int size = target ? target->Size() : _screenSize;
    _viewport = {0, 0, size.x, size.y};
}

void SoftwareDevice::SetViewport(RectInt viewport) {
    _viewport = viewport;
}

// Built afresh for each draw, since its raw pointers go stale when a buffer is remade. A null
// depth pointer tells the fill code to neither test nor write depth.
SoftwareDevice::Target SoftwareDevice::CurrentTarget() {
    Target t;
    if (_target) {
        t.color = _target->SoftwareTexels().data();
        t.depth = _target->SoftwareDepth().empty() ? nullptr : _target->SoftwareDepth().data();
        t.width = _target->Width();
        t.height = _target->Height();
        t.bpp = BytesPerTexel(_target->Format());
    } else {
        t.color = _screen.data();
        t.depth = _screenDepth.data();
        t.width = _screenSize.x;
        t.height = _screenSize.y;
        t.bpp = 4;
    }
    return t;
}

void SoftwareDevice::Clear(bool color, bool depth, Color clearColor) {
    if (Skipped()) return;
    const Target t = CurrentTarget();
    // Only the part of the viewport inside the target is cleared. An empty overlap has to leave
    // before the unsigned casts below, which would turn a negative width into a huge one.
    const int x0 = std::max(0, _viewport.x), y0 = std::max(0, _viewport.y);
    const int x1 = std::min(t.width, _viewport.x + _viewport.width);
    const int y1 = std::min(t.height, _viewport.y + _viewport.height);
    if (x1 <= x0 || y1 <= y0) return;
    const size_t width = static_cast<size_t>(t.width), span = static_cast<size_t>(x1 - x0);
    // A full-width viewport is one run of memory; otherwise a run per row.
    const bool whole = x0 == 0 && x1 == t.width;
    const size_t rows = whole ? 1 : static_cast<size_t>(y1 - y0);
    const size_t run = whole ? span * static_cast<size_t>(y1 - y0) : span;
    const Color32 c = ToColor32(clearColor);
    for (size_t r = 0; r < rows; ++r) {
        const size_t first = (static_cast<size_t>(y0) + r) * width + static_cast<size_t>(x0);
        if (color && t.bpp == 1) std::memset(t.color + first, c.r, run);
        if (color && t.bpp == 4) FillPattern(t.color + first * 4, run * 4, &c[0], 4);
        if (depth && t.depth) std::fill(t.depth + first, t.depth + first + run, 1.0f);
    }
}

// Has no bounds check, so callers clip x and y to the target first.
void SoftwareDevice::WritePixel(const Target& t, int x, int y, Color c, Blend blend) {
    uint8_t* p = t.color + (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) *
                               static_cast<size_t>(t.bpp);
    if (blend == Blend::Alpha) {
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        const Color dst = t.bpp == 1 ? Color(p[0] / 255.0f, 0, 0, 1) : Color(p[0], p[1], p[2], p[3]) / 255.0f;
        // The source colour is not premultiplied, hence the factor a. White with alpha 0.25 on
        // opaque black gives 0.25 in each colour channel and an alpha of 0.25 + 1 * 0.75 = 1.
        c = Color(Vector3(c) * a + Vector3(dst) * (1 - a), a + dst.a * (1 - a));
    }
    p[0] = ToUnorm8(c.r);
    if (t.bpp == 4) {
        p[1] = ToUnorm8(c.g);
        p[2] = ToUnorm8(c.b);
        p[3] = ToUnorm8(c.a);
    }
}

// A triangle in window space, ready to fill: its vertices wound counter-clockwise (y up), its
// edge functions and the pixels it may cover.
struct SoftwareDevice::TriangleSetup {
    struct Win {
        int64_t x, y;
        float z, invW;
        Color color;
        Vector3 world;
        Vector2 uv;
    };
    // Edge i runs from vertex i+1 to i+2 and is >= 0 inside (counter-clockwise, y up).
    struct Edge {
        int64_t a, b, c;  // value = a*x + b*y + c
        int64_t bias;     // 0 where a pixel centre exactly on the edge belongs to this triangle
    };
    std::array<Win, 3> v;
    std::array<Edge, 3> e;
    // Twice the area in square sub-pixels, which is also what the three edge values add up to at
    // any point.
    int64_t area = 0;
    int px0 = 0, px1 = -1, py0 = 0, py1 = -1;
};

// Turns clip-space corners into fixed-point window space; false means nothing to draw, because the
// triangle has no area, is culled or misses the viewport. Relies on DrawClipped, whose near and
// far planes together keep w from being negative.
bool SoftwareDevice::SetUpTriangle(const Target& t, const Vertex& a, const Vertex& b, const Vertex& c,
                                   CullMode cull, TriangleSetup& s) const {
    using Win = TriangleSetup::Win;
    std::array<Win, 3>& v = s.v;
    const Vertex* in[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const Vector4& clip = in[i]->clip;
        const float invW = 1.0f / clip.w;
        const float nx = clip.x * invW, ny = clip.y * invW, nz = clip.z * invW;
        const float wx =
            static_cast<float>(_viewport.x) + (nx + 1) * 0.5f * static_cast<float>(_viewport.width);
        const float wy =
            static_cast<float>(_viewport.y) + (ny + 1) * 0.5f * static_cast<float>(_viewport.height);
        // Rounding to whole numbers here puts a corner shared by two triangles at the same spot in
        // both, so no crack opens between them.
        v[static_cast<size_t>(i)] = {std::llround(static_cast<double>(wx) * SubPixel),
                                     std::llround(static_cast<double>(wy) * SubPixel),
                                     std::clamp((nz + 1) * 0.5f, 0.0f, 1.0f),
                                     invW,
                                     in[i]->color,
                                     in[i]->world,
                                     in[i]->uv};
    }
    // Twice the signed area, positive when the corners run counter-clockwise with y up: (0,0),
    // (256,0), (0,256) gives 65536. Zero has to leave here, because FillSpans divides by the area.
    int64_t area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
    if (area == 0) return false;
    // Front faces wind clockwise on screen (negative area with y up).
    const bool front = area < 0;
    if (cull == CullMode::Back && !front) return false;
    // Facing is settled by now, so a clockwise triangle can be turned round to make edge values
    // positive inside. Whole corners are swapped, so colour, depth and uv move along.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const int64_t minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
    const int64_t minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
    const int clipX0 = std::max({0, _viewport.x}), clipY0 = std::max({0, _viewport.y});
    const int clipX1 = std::min(t.width, _viewport.x + _viewport.width);
    const int clipY1 = std::min(t.height, _viewport.y + _viewport.height);
    // An outer bound, up to a pixel too wide, which FillSpans narrows row by row. A minX of 300
    // gives 172 >> 8 = 0, though the centre of pixel 0, at 128, is outside. The shift rounds down
    // for negative values too.
    const int px0 = std::max(clipX0, static_cast<int>((minX - SubPixel / 2) >> SubPixelBits));
    const int px1 = std::min(clipX1 - 1, static_cast<int>((maxX - SubPixel / 2) >> SubPixelBits) + 1);
    const int py0 = std::max(clipY0, static_cast<int>((minY - SubPixel / 2) >> SubPixelBits));
    const int py1 = std::min(clipY1 - 1, static_cast<int>((maxY - SubPixel / 2) >> SubPixelBits) + 1);
    if (px0 > px1 || py0 > py1) return false;

    s.area = area;
    s.px0 = px0;
    s.px1 = px1;
    s.py0 = py0;
    s.py1 = py1;

    std::array<TriangleSetup::Edge, 3>& e = s.e;
    for (int i = 0; i < 3; ++i) {
        // Edge i lies opposite vertex i, so its value divided by the area is that vertex's weight:
        // 0 on the edge, 1 at the vertex.
        const Win& p = v[static_cast<size_t>((i + 1) % 3)];
        const Win& q = v[static_cast<size_t>((i + 2) % 3)];
        const int64_t dx = q.x - p.x, dy = q.y - p.y;
        TriangleSetup::Edge& edge = e[static_cast<size_t>(i)];
        edge.a = -dy;
        edge.b = dx;
        edge.c = dy * p.x - dx * p.y;
        // The fill convention of GL drivers (top-left with rows counted from the top): with y
        // up, a bottom edge (horizontal, interior above) or a left edge owns the centres on
        // it; the others leave them to the neighbour.
        const bool owns = (dy < 0) || (dy == 0 && dx > 0);
        // Edge values are whole numbers, so -1 shuts out exactly the centres where the value is 0.
        // Two triangles on either side of an edge run along it in opposite directions, so one of
        // them owns it and a blended pixel on it is not drawn twice.
        edge.bias = owns ? 0 : -1;
    }
    return true;
}

void SoftwareDevice::FillSpans(const Target& t, const TriangleSetup& s, Blend blend, bool depthWrite,
                               const PixelShader* shader) {
    const std::array<TriangleSetup::Win, 3>& v = s.v;
    const std::array<TriangleSetup::Edge, 3>& e = s.e;
    const int64_t area = s.area;
    const int px0 = s.px0, px1 = s.px1, py0 = s.py0, py1 = s.py1;
    const bool flat = v[0].color == v[1].color && v[1].color == v[2].color && !shader;
    const float invArea = 1.0f / static_cast<float>(area);
    const bool flatOpaque = flat && blend == Blend::Opaque;
    const bool fastFill = flatOpaque && !t.depth;
    const Color32 fill = ToColor32(v[0].color);
    for (int py = py0; py <= py1; ++py) {
        const int64_t cy = static_cast<int64_t>(py) * SubPixel + SubPixel / 2;
        // Each edge bounds the row's covered span; only that span is visited.
        int spanLo = px0, spanHi = px1;
        for (const TriangleSetup::Edge& edge : e) {
            const int64_t rest = edge.b * cy + edge.c + edge.bias;  // inside: a * X + rest >= 0
            if (edge.a > 0) {
                // Solves a * X + rest >= 0, then rounds up to a pixel centre. In the triangle
                // (0,0), (1024,0), (0,1024) the left edge gives X >= 0, and (0 - 128) / 256 rounds
                // up to pixel 0.
                const int64_t x = CeilDiv(-rest, edge.a);  // smallest sub-pixel X inside
                spanLo = std::max<int64_t>(spanLo, CeilDiv(x - SubPixel / 2, SubPixel));
            } else if (edge.a < 0) {
                // In row 0 the slanted edge of that triangle has a = -1024 and rest = 917503, so X
                // is at most 895 and (895 - 128) / 256 rounds down to pixel 2. The centre of pixel
                // 3, at 896, is right on the edge, and the bias leaves it to the neighbour.
                const int64_t x = FloorDiv(rest, -edge.a);  // largest sub-pixel X inside
                spanHi = std::min<int64_t>(spanHi, FloorDiv(x - SubPixel / 2, SubPixel));
            } else if (rest < 0) {
                // A horizontal edge has one value for the whole row. Emptying the span is final,
                // since the other edges can only shrink it.
                spanHi = spanLo - 1;
            }
        }
        if (spanLo > spanHi) continue;
        int64_t w[3];
        const int64_t cx0 = static_cast<int64_t>(spanLo) * SubPixel + SubPixel / 2;
        // Bias is left out because these values also serve as weights; only the inside test adds
        // it.
        for (int i = 0; i < 3; ++i)
            w[i] = e[static_cast<size_t>(i)].a * cx0 + e[static_cast<size_t>(i)].b * cy +
                   e[static_cast<size_t>(i)].c;
        if (fastFill) {
            // Flat, opaque, no depth: every centre of the span is covered.
            uint8_t* row =
                t.color + static_cast<size_t>(py) * static_cast<size_t>(t.width) * static_cast<size_t>(t.bpp);
            for (int px = spanLo; px <= spanHi; ++px) {
                uint8_t* p = row + static_cast<size_t>(px) * static_cast<size_t>(t.bpp);
                p[0] = fill.r;
                if (t.bpp == 4) {
                    p[1] = fill.g;
                    p[2] = fill.b;
                    p[3] = fill.a;
                }
            }
            continue;
        }
        for (int px = spanLo; px <= spanHi; ++px) {
            if (w[0] + e[0].bias >= 0 && w[1] + e[1].bias >= 0 && w[2] + e[2].bias >= 0) {
                const float l0 = static_cast<float>(w[0]) * invArea, l1 = static_cast<float>(w[1]) * invArea;
                const float l2 = 1.0f - l0 - l1;
                // Depth has already been divided by w and is linear on screen, so plain weights
                // are right for it.
                const float z = l0 * v[0].z + l1 * v[1].z + l2 * v[2].z;
                const size_t idx =
                    static_cast<size_t>(py) * static_cast<size_t>(t.width) + static_cast<size_t>(px);
                // At equal depth the pixel drawn first stays.
                if (flatOpaque && (!t.depth || z < t.depth[idx])) {
                    // A flat colour written over: the same bytes for every pixel.
                    if (t.depth && depthWrite) t.depth[idx] = z;
                    uint8_t* p = t.color + idx * static_cast<size_t>(t.bpp);
                    p[0] = fill.r;
                    if (t.bpp == 4) {
                        p[1] = fill.g;
                        p[2] = fill.b;
                        p[3] = fill.a;
                    }
                } else if (!t.depth || z < t.depth[idx]) {
                    Color color;
                    Vector3 world(0);
                    Vector2 uv(0);
                    if (flat) {
                        color = v[0].color;
                    } else {
                        // Colour, world and uv are linear only before the division by w, so they
                        // are weighted by 1/w. Halfway on screen between a corner with w 1 and u 0
                        // and one with w 3 and u 1, u is 0.1667 / 0.6667 = 0.25, not 0.5.
                        const float p0 = l0 * v[0].invW, p1 = l1 * v[1].invW, p2 = l2 * v[2].invW;
                        const float inv = 1.0f / (p0 + p1 + p2);
                        color = (v[0].color * p0 + v[1].color * p1 + v[2].color * p2) * inv;
                        world = (v[0].world * p0 + v[1].world * p1 + v[2].world * p2) * inv;
                        uv = (v[0].uv * p0 + v[1].uv * p1 + v[2].uv * p2) * inv;
                    }
                    if (shader) color = shader->Shade(world, uv, color);
                    if (t.depth && depthWrite) t.depth[idx] = z;
                    WritePixel(t, px, py, color, blend);
                }
            }
            // Moving one pixel right changes X by 256, so the step also has to run for pixels that
            // failed a test.
            for (int i = 0; i < 3; ++i) w[i] += e[static_cast<size_t>(i)].a * SubPixel;
        }
    }
}

void SoftwareDevice::RasterTriangle(const Target& t, const Vertex& a, const Vertex& b, const Vertex& c,
                                    CullMode cull, Blend blend, bool depthWrite, const PixelShader* shader) {
    TriangleSetup s;
    if (SetUpTriangle(t, a, b, c, cull, s)) FillSpans(t, s, blend, depthWrite, shader);
}

void SoftwareDevice::DrawClipped(const Target& t, const Vertex* tri, CullMode cull, Blend blend,
                                 bool depthWrite, const PixelShader* shader) {
    // Clip against near, far and a wide guard band around the view, in clip space.
    static const std::array<Vector4, 6> planes{Vector4(0, 0, 1, 1),         Vector4(0, 0, -1, 1),
                                               Vector4(1, 0, 0, GuardBand), Vector4(-1, 0, 0, GuardBand),
                                               Vector4(0, 1, 0, GuardBand), Vector4(0, -1, 0, GuardBand)};
    bool inside = true;
    for (const Vector4& plane : planes)
        for (int i = 0; i < 3; ++i)
            if (glm::dot(plane, tri[i].clip) < 0) inside = false;
    if (inside) {
        RasterTriangle(t, tri[0], tri[1], tri[2], cull, blend, depthWrite, shader);
        return;
    }
    std::vector<Vertex> poly(tri, tri + 3), next;
    // Each pass cuts what the last one left. A convex polygon gains at most one corner per plane,
    // so three corners can become nine at most.
    for (const Vector4& plane : planes) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vertex& p = poly[i];
            const Vertex& q = poly[(i + 1) % poly.size()];
            const float dp = glm::dot(plane, p.clip), dq = glm::dot(plane, q.clip);
            if (dp >= 0) next.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                // The share of the way from p to q where the plane is crossed: dp = 3 and dq = -1
                // give 0.75. Exactly one end is inside here, so dp - dq can't be 0. Straight
                // blending is right for the attributes because w has not been divided out yet.
                const float s = dp / (dp - dq);
                next.push_back({p.clip + (q.clip - p.clip) * s, p.color + (q.color - p.color) * s,
                                p.world + (q.world - p.world) * s, p.uv + (q.uv - p.uv) * s});
            }
        }
        poly.swap(next);
        if (poly.size() < 3) return;
    }
    // The cut polygon is convex, so a fan from corner 0 covers it and keeps the winding that
    // culling depends on.
    for (size_t i = 1; i + 1 < poly.size(); ++i)
        RasterTriangle(t, poly[0], poly[i], poly[i + 1], cull, blend, depthWrite, shader);
}

void SoftwareDevice::DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Material& material,
                              const PropertyBlock* block) {
    if (Skipped() || mesh.VertexCount() == 0) return;
    const std::shared_ptr<Shader>& shader = material.Shader();
    if (!shader) return;
    Target t = CurrentTarget();
    if (!shader->DepthTest()) t.depth = nullptr;  // drawn over whatever is there
    const Matrix4x4 viewProj = _view.projection * _view.view;
    // The inverse transpose keeps normals at right angles to a stretched surface: scaling x by 2
    // halves a normal's x. Its length is restored by the normalize in the vertex loop.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const ShaderKind kind = shader->Kind();
    Color base = material.ResolveColor(ShaderIds::Color(), block);
    if (kind == ShaderKind::TransparentDiffuse)
        base.a *= material.ResolveFloat(ShaderIds::Alpha(), block, 1.0f);

    PixelShader pixels;
    const PixelShader* pixelShader = nullptr;
    // Owned at this level because pixels keeps a bare pointer to it, which must hold until the
    // last triangle is drawn.
    std::unique_ptr<SoftwareShading::Draw> registered;
    if (kind == ShaderKind::Registered) {
        if (const SoftwareShading* software = shader->Software())
            registered = software->Begin(material, block, base);
        if (registered && registered->ShadesPixels()) {
            pixels.registered = registered.get();
            pixelShader = &pixels;
        }
    } else if (kind == ShaderKind::UnlitTexture || kind == ShaderKind::LitDiffuse ||
               kind == ShaderKind::TransparentDiffuse) {
        if (const auto texture = material.ResolveTexture(ShaderIds::MainTex(), block)) {
            pixels.mainTex = TexelView::Of(texture.get());
            // A texture that is also the render target is not sampled, since the draw would read
            // what it is writing; the mesh then shows its vertex colours alone.
            if (pixels.mainTex && texture.get() != _target) pixelShader = &pixels;
        }
    }

    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.UV();
    // Without one normal per vertex the mesh is drawn unlit, in its full colour.
    const bool lit = (kind == ShaderKind::LitDiffuse || kind == ShaderKind::TransparentDiffuse) &&
                     normals.size() == positions.size();
    const Vector3 toLight = -glm::normalize(_view.lightDirection);
    std::vector<Vertex> verts(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vector3 local = positions[i];
        Color color = registered ? registered->Vertex(local, model) : base;
        if (!colors.empty()) color *= colors[i];
        if (lit) {
            const Vector3 n = glm::normalize(normalMatrix * normals[i]);
            const float diffuse = std::max(0.0f, glm::dot(n, toLight));
            // Light is worked out per vertex and the lit colour capped at 1: ambient 0.3 and light
            // 1 at a diffuse of 0.5 give 0.8 of the colour. Alpha is left alone.
            const Vector3 light = Vector3(_view.ambientColor) + Vector3(_view.lightColor) * diffuse;
            color = Color(glm::min(Vector3(color) * light, Vector3(1)), color.a);
        }
        const Vector4 world = model * Vector4(local, 1);
        verts[i] = {viewProj * world, color, Vector3(world), uvs.empty() ? Vector2(0) : uvs[i]};
    }
    const Blend blend = shader->Transparent() ? Blend::Alpha : Blend::Opaque;
    // Blended triangles still test depth but don't write it, so they don't hide things drawn
    // behind them later.
    const bool depthWrite = !shader->Transparent();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& idx = mesh.Triangles(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vertex tri[3] = {verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]]};
            DrawClipped(t, tri, shader->Cull(), blend, depthWrite, pixelShader);
        }
    }
}

void SoftwareDevice::DrawMeshColored(const Mesh& mesh, const Matrix4x4& model, Color color, bool wire) {
    if (Skipped()) return;
    if (wire) {
        std::vector<Vector3> lines;
        const auto& p = mesh.Vertices();
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            const auto& idx = mesh.Triangles(s);
            for (size_t i = 0; i + 2 < idx.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    lines.push_back(Vector3(model * Vector4(p[idx[i + static_cast<size_t>(k)]], 1)));
                    lines.push_back(
                        Vector3(model * Vector4(p[idx[i + static_cast<size_t>((k + 1) % 3)]], 1)));
                }
        }
        DrawLines(lines, color, true);
        return;
    }
    // This shader is opaque and not culled, so both faces show and the colour's alpha is stored,
    // not blended.
    Material flat("Unlit/Color");
    flat.SetMainColor(color);
    DrawMesh(mesh, model, flat, nullptr);
}

void SoftwareDevice::DrawLines(std::span<const Vector3> points, Color color, bool depthTest) {
    if (Skipped()) return;
    const Target t = CurrentTarget();
    const Matrix4x4 viewProj = _view.projection * _view.view;
    const int x0 = std::max(0, _viewport.x), y0 = std::max(0, _viewport.y);
    const int x1 = std::min(t.width, _viewport.x + _viewport.width),
              y1 = std::min(t.height, _viewport.y + _viewport.height);
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        Vector4 a = viewProj * Vector4(points[i], 1), b = viewProj * Vector4(points[i + 1], 1);
        // Clip against the near plane only; the pixel loop clips the rest.
        const float da = a.z + a.w, db = b.z + b.w;
        if (da < 0 && db < 0) continue;
        // Moves an end from behind the near plane onto it: da = -1 and db = 3 go a quarter of the
        // way to b. At most one of the two cuts runs, since a line with both ends behind was
        // skipped.
        if (da < 0) a = a + (b - a) * (da / (da - db));
        if (db < 0) b = b + (a - b) * (db / (db - da));
        auto toWin = [&](Vector4 c) {
            const Vector3 n = Vector3(c) / c.w;
            return Vector3(
                static_cast<float>(_viewport.x) + (n.x + 1) * 0.5f * static_cast<float>(_viewport.width),
                static_cast<float>(_viewport.y) + (n.y + 1) * 0.5f * static_cast<float>(_viewport.height),
                (n.z + 1) * 0.5f);
        };
        const Vector3 wa = toWin(a), wb = toWin(b);
        const float len = std::max(std::abs(wb.x - wa.x), std::abs(wb.y - wa.y));
        // Samples lie at most a pixel apart along the longer axis, so there are no gaps below the
        // cap: a length of 10 gives 11 samples. The cap bounds the work for a line running far
        // outside the view.
        const int steps = std::min(100000, static_cast<int>(std::ceil(len)) + 1);
        for (int s = 0; s < steps; ++s) {
            // A line of length 0 has a single step, which would otherwise divide 0 by 0.
            const float f = steps > 1 ? static_cast<float>(s) / static_cast<float>(steps - 1) : 0;
            const Vector3 p = wa + (wb - wa) * f;
            const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
            if (px < x0 || py < y0 || px >= x1 || py >= y1) continue;
            const size_t idx =
                static_cast<size_t>(py) * static_cast<size_t>(t.width) + static_cast<size_t>(px);
            // Equal depth passes here, unlike for triangles, so a line lying on a surface can
            // show. Lines don't write depth.
            if (depthTest && t.depth && !(p.z <= t.depth[idx])) continue;
            WritePixel(t, px, py, color, Blend::Alpha);
        }
    }
}

// The rectangle is in target pixels, with y counted from the bottom row, and ignores depth.
// Leaving on an empty side also keeps the divisions by width and height valid.
void SoftwareDevice::DrawRect(Rect r, Color color, const Texture* texture, Rect uv) {
    if (Skipped() || r.width <= 0 || r.height <= 0) return;
    const Target t = CurrentTarget();
    const TexelView tex = TexelView::Of(texture);
    // Covers pixels whose centres lie inside, counting the left bound but not the right: 1.5 to
    // 3.5 gives pixels 1 and 2. A neighbour starting at 3.5 begins with pixel 3, so the two
    // neither overlap nor leave a gap.
    const int x0 = std::max({0, _viewport.x, static_cast<int>(std::ceil(r.x - 0.5f))});
    const int y0 = std::max({0, _viewport.y, static_cast<int>(std::ceil(r.y - 0.5f))});
    const int x1 =
        std::min({t.width, _viewport.x + _viewport.width, static_cast<int>(std::ceil(r.XMax() - 0.5f))});
    const int y1 =
        std::min({t.height, _viewport.y + _viewport.height, static_cast<int>(std::ceil(r.YMax() - 0.5f))});
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c = color;
            if (tex) {
                const Vector2 f((static_cast<float>(x) + 0.5f - r.x) / r.width,
                                (static_cast<float>(y) + 0.5f - r.y) / r.height);
                const Color s = tex.Sample({uv.x + f.x * uv.width, uv.y + f.y * uv.height});
                // A one-byte texture is a mask that scales alpha alone; a four-byte one multiplies
                // all four channels.
                c = tex.bpp == 1 ? Color(Vector3(color), color.a * s.r) : color * s;
            }
            WritePixel(t, x, y, c, Blend::Alpha);
        }
    }
}

// The rows of rect count from the top, so for a height of 100 its row 0 is storage row 99. The
// rectangle is cut to the source and rgba packed to what remains, so callers must use the returned
// size, which is {0, 0} when nothing overlaps.
Vector2Int SoftwareDevice::ReadPixels(RenderTexture* source, RectInt rect, std::vector<uint8_t>& rgba) {
    const uint8_t* data = source ? source->SoftwareTexels().data() : _screen.data();
    const int width = source ? source->Width() : _screenSize.x;
    const int height = source ? source->Height() : _screenSize.y;
    const int bpp = source ? BytesPerTexel(source->Format()) : 4;
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(width, rect.x + rect.width), y1 = std::min(height, rect.y + rect.height);
    if (x1 <= x0 || y1 <= y0) {
        rgba.clear();
        return {0, 0};
    }
    const int w = x1 - x0, h = y1 - y0;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint8_t* out = rgba.data();
    for (int top = y0; top < y1; ++top) {
        const int row = height - 1 - top;  // storage rows run from the bottom
        const uint8_t* p =
            data + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x0)) *
                       static_cast<size_t>(bpp);
        if (bpp == 4) {
            std::memcpy(out, p, static_cast<size_t>(w) * 4);
            out += static_cast<size_t>(w) * 4;
        } else {
            for (int x = 0; x < w; ++x) {
                *out++ = p[x];
                *out++ = 0;
                *out++ = 0;
                *out++ = 255;
            }
        }
    }
    return {w, h};
}

namespace {
// The texels are copied when the read-back starts; they are handed over at the next poll.
class SoftwareReadback final : public IReadbackJob {
public:
    explicit SoftwareReadback(std::vector<uint8_t> texels) : _texels(std::move(texels)) {}
    // Finishes on the first call. The texels are moved out, so a job delivers them once.
    bool Poll(std::vector<uint8_t>& rgba, bool& error) override {
        rgba = std::move(_texels);
        error = false;
        return true;
    }

private:
    std::vector<uint8_t> _texels;
};
}  // namespace

std::unique_ptr<IReadbackJob> SoftwareDevice::StartReadback(RenderTexture& source) {
    std::vector<uint8_t> texels;
    ReadPixels(&source, {0, 0, source.Width(), source.Height()}, texels);
    return std::make_unique<SoftwareReadback>(std::move(texels));
}

}  // namespace Engine
