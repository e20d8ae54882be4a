/*
 * Computes two eye icons texel by texel and, late in each frame, makes a status box match the
 * state of the player's hider. The icons are drawn on first request and then shared by all cues.
 * LateFrame first decides whether the box shows at all, and only then asks the hider's grass
 * detector which word, icon and backing colour to use. Unset label, icon or backing parts are
 * skipped one by one.
 */
#include "game/ConcealmentCue.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"

namespace {

constexpr int kTexels = 64;

// An eye in a 64 x 64 texture, white on clear. Open: both lids (arcs v = +-0.55 (1 - u^2)) and
// the pupil. Shut: one lid curving down with three lashes hanging from it.
bool EyeTexel(bool open, float u, float v) {
    // Half the line width, in the -1..1 units of u and v, because it is compared with an absolute
    // distance.
    constexpr float stroke = 0.09f;
    if (std::abs(u) >= 0.92f) return false;
    const float lid = 0.55f * (1 - u * u);
    if (open)
        return std::abs(v - lid) < stroke || std::abs(v + lid) < stroke || u * u + v * v < 0.28f * 0.28f;
    // The shut lid sags to -0.30 at the centre and rises to 0.05 at x = +-1.
    auto shutLid = [](float x) { return 0.05f - 0.35f * (1 - x * x); };
    if (std::abs(v - shutLid(u)) < stroke) return true;
    for (const float root : {-0.45f, 0.0f, 0.45f}) {
        // At its lower end the lash rooted at 0.45 is centred on 0.45 * 1.21 = 0.54, while the
        // middle one, rooted at 0, hangs straight.
        const float top = shutLid(root);
        // Each lash leans outward as it hangs down.
        if (v < top && v > top - 0.35f && std::abs(u - root * (1 + (top - v) * 0.6f)) < 0.07f) return true;
    }
    return false;
}

std::shared_ptr<Engine::Texture2D> DrawEye(bool open) {
    auto texture = std::make_shared<Engine::Texture2D>(kTexels, kTexels, Engine::TextureFormat::RGBA8);
    for (int y = 0; y < kTexels; ++y) {
        for (int x = 0; x < kTexels; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kTexels * 2 - 1;  // -1..1 across
            const float v = (static_cast<float>(y) + 0.5f) / kTexels * 2 - 1;  // -1..1 up
            // Clear texels stay white with zero alpha, so blending across an edge changes only the
            // alpha.
            texture->SetPixel(x, y, EyeTexel(open, u, v) ? Engine::Colors::White : Engine::Color(1, 1, 1, 0));
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

const std::shared_ptr<Engine::Texture2D>& ConcealmentCue::ShutEye() {
    static const auto eye = DrawEye(false);
    return eye;
}

const std::shared_ptr<Engine::Texture2D>& ConcealmentCue::OpenEye() {
    static const auto eye = DrawEye(true);
    return eye;
}

void ConcealmentCue::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_hider", _hider);
    v.Field("_manager", _manager);
    v.Field("_box", _box);
    v.Field("_label", _label);
    v.Field("_icon", _icon);
    v.Field("_hiddenBacking", _hiddenBacking);
    v.Field("_exposedBacking", _exposedBacking);
}

void ConcealmentCue::LateFrame() {
    Engine::SceneObject* box = _box.Get();
    if (!box) return;
    const Hider* hider = _hider.Get();
    const GameManager* manager = _manager.Get();
    // Once this is true, hider is known to be non-null, so the code after the return uses it
    // unchecked.
    const bool running = hider && manager && Seeker::Active() && !manager->PlayingAsSeeker() &&
                         !manager->IsGameOver() && hider->Object().ActiveInHierarchy() && !hider->Caught();
    if (box->ActiveSelf() != running) box->SetActive(running);
    if (!running) return;
    const GrassDetector* detector = hider->GrassDetector();
    const bool hidden = detector && detector->InGrass();
    if (auto* label = _label.Get()) label->SetText(hidden ? kHiddenText : kExposedText);
    if (auto* icon = _icon.Get()) icon->SetTexture(hidden ? ShutEye() : OpenEye());
    if (auto* backing = box->GetComponent<Engine::Image>())
        backing->SetColor(hidden ? _hiddenBacking : _exposedBacking);
}
