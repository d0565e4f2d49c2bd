#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace encore {

// Cuts the quad to the x limits and its texture range in proportion, so a partial fill crops the
// picture instead of squeezing it: x 0..100 with xMax 25 keeps u 0..0.25 of 0..1.
void Image::AddClipped(UiMeshBuilder& out, Rect r, Rect uv, float xMin, float xMax, const Color& c) const {
    const float x0 = std::max(r.x, xMin), x1 = std::min(r.XMax(), xMax);
    if (x1 <= x0 || r.width <= 0.0f) return;
    const float u0 = uv.x + (x0 - r.x) / r.width * uv.width;
    const float u1 = uv.x + (x1 - r.x) / r.width * uv.width;
    out.AddQuad(Rect{x0, r.y, x1 - x0, r.height}, Rect{u0, uv.y, u1 - u0, uv.height}, c);
}

void Image::Populate(UiMeshBuilder& out, UiSystem& ui, const RectTransform& rect) {
    const Rect r = rect.LocalRect();
    const Color c = DrawColor();
    const Sprite* sprite = _sprite.Empty() ? nullptr : ui.Sprites().Find(_sprite.name);
    const Rect uv = sprite ? sprite->uv : Rect{};
    // A flat colour reads no texture.
    if (sprite) out.SetTexture(0);
    else out.SetFlat();

    if (sprite && sprite->softDisc && _type == ImageType::Simple && _fillMethod == FillMethod::None) {
        // A soft disc is a cone of alpha: a fan from the middle to a rim of points on the
        // rectangle's ellipse, its colours blended between them, reads no texture and leaves the
        // clear corners out. The picture is sampled from half a texel in, so its alpha at the rim
        // is one texel's fall, 1 / size.
        constexpr std::size_t kRim = 32;
        std::array<Vec2, kRim + 2> points{};
        std::array<Color, kRim + 2> colors{};
        points[0] = r.Center();
        colors[0] = c;
        const Color rim = c.WithAlpha(c.a / sprite->size.x);
        for (std::size_t i = 0; i <= kRim; ++i) {
            const float angle = 2.0f * math::kPi * static_cast<float>(i % kRim) / static_cast<float>(kRim);
            points[i + 1] = r.Center() + Vec2{std::cos(angle) * r.width, std::sin(angle) * r.height} * 0.5f;
            colors[i + 1] = rim;
        }
        out.SetFlat();
        out.AddShadedFan(points.data(), colors.data(), points.size());
        return;
    }

    if (_fillMethod == FillMethod::Radial) {
        if (_fillAmount <= 0.0f) return;
        // Fan from the centre: the sweep's start and end and every rectangle corner between.
        const Vec2 centre = r.Center();
        const Vec2 half{r.width * 0.5f, r.height * 0.5f};
        const float sweep = _fillAmount * 2.0f * math::kPi;
        const float dir = _fillClockwise ? -1.0f : 1.0f;
        auto edgePoint = [&](float angle) {
            const Vec2 d{std::cos(angle), std::sin(angle)};
            const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
            const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
            return centre + d * std::min(tx, ty);
        };
        std::array<float, 12> steps{};
        std::size_t n = 0;
        steps[n++] = 0.0f;
        const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                       std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
        for (float ca : cornerAngles) {
            // Progress (0..sweep) of the corner along the sweep starting at the top.
            float t = dir * (ca - math::kPi * 0.5f);
            while (t < 0.0f) t += 2.0f * math::kPi;
            while (t >= 2.0f * math::kPi) t -= 2.0f * math::kPi;
            if (t > 0.0f && t < sweep) steps[n++] = t;
        }
        std::sort(steps.begin() + 1, steps.begin() + static_cast<std::ptrdiff_t>(n));
        steps[n++] = sweep;
        std::array<Vec2, 13> pts{};
        std::array<Vec2, 13> uvs{};
        auto uvOf = [&](Vec2 p) {
            return Vec2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
        };
        pts[0] = centre;
        uvs[0] = uvOf(centre);
        for (std::size_t i = 0; i < n; ++i) {
            pts[i + 1] = edgePoint(math::kPi * 0.5f + dir * steps[i]);
            uvs[i + 1] = uvOf(pts[i + 1]);
        }
        out.AddFan(pts.data(), uvs.data(), n + 1, c);
        return;
    }

    float xMin = -1e30f, xMax = 1e30f;
    if (_fillMethod == FillMethod::Horizontal) {
        if (_fillAmount <= 0.0f) return;
        if (_fillFromRight) xMin = r.XMax() - r.width * _fillAmount;
        else xMax = r.x + r.width * _fillAmount;
    }

    if (_type == ImageType::Sliced && sprite && sprite->border != Vec4{0.0f}) {
        // Nine slices: borders keep their size (shrunk evenly when the rectangle is too small).
        Vec4 b = sprite->border * _sliceScale;
        const float sx = (b.x + b.z) > r.width ? r.width / (b.x + b.z) : 1.0f;
        const float sy = (b.y + b.w) > r.height ? r.height / (b.y + b.w) : 1.0f;
        b.x *= sx; b.z *= sx; b.y *= sy; b.w *= sy;
        const Vec4 ub{sprite->border.x / sprite->size.x * uv.width, sprite->border.y / sprite->size.y * uv.height,
                      sprite->border.z / sprite->size.x * uv.width, sprite->border.w / sprite->size.y * uv.height};
        const float xs[4] = {r.x, r.x + b.x, r.XMax() - b.z, r.XMax()};
        const float ys[4] = {r.y, r.y + b.y, r.YMax() - b.w, r.YMax()};
        const float us[4] = {uv.x, uv.x + ub.x, uv.XMax() - ub.z, uv.XMax()};
        const float vs[4] = {uv.y, uv.y + ub.y, uv.YMax() - ub.w, uv.YMax()};
        // A middle of one colour is drawn as a flat colour, first: the slices do not overlap.
        if (sprite->flatMiddle) {
            out.SetFlat();
            AddClipped(out, Rect{xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]}, Rect{}, xMin, xMax, c * sprite->middleColor);
            out.SetTexture(0);
        }
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && sprite->flatMiddle) continue;
                AddClipped(out, Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                           Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, xMin, xMax, c);
            }
        }
        return;
    }
    AddClipped(out, r, uv, xMin, xMax, c);
}

} // namespace encore
