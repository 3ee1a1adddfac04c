// znshapegen: draws the eight built-in particle shapes into PNG files.
//
//   znshapegen OUTDIR
//
// Every image is white or tinted light so that an effect's Color can tint it,
// soft-edged and anti-aliased (each pixel is the average of 4x4 samples), with
// straight alpha. The tiles of one image form an animation, left to right and
// top to bottom. The output depends on nothing but this file: the committed
// images under particles/basic/ are regenerated with the `particle_shapes`
// build target.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgba {
    double r = 1, g = 1, b = 1, a = 0;
};

// One tile's picture: the colour at (x, y) in tile units, both -1 .. 1 across
// the tile, for animation frame `frame` of `frames` (phase t = frame / frames).
using Painter = std::function<Rgba(double x, double y, double t)>;

struct Image {
    int cols, rows, tile;
    std::vector<uint8_t> pixels;  // RGBA, row by row
    Image(int c, int r, int t) : cols(c), rows(r), tile(t), pixels(size_t(c * t) * size_t(r * t) * 4, 0) {}
    int Width() const { return cols * tile; }
    int Height() const { return rows * tile; }
};

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Smooth(double e0, double e1, double v)
{
    double t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Value noise on a fixed lattice: the same numbers on every machine.
double Hash(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}
double Noise(double x, double y, int seed)
{
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
double Fbm(double x, double y, int seed)
{
    double sum = 0, amp = 0.5;
    for (int octave = 0; octave < 4; ++octave, x *= 2, y *= 2, amp *= 0.5)
        sum += amp * Noise(x, y, seed + octave);
    return sum / 0.9375;
}

void Paint(Image& img, const Painter& painter)
{
    constexpr int kSub = 4;
    const int frames = img.cols * img.rows;
    for (int frame = 0; frame < frames; ++frame) {
        const int ox = (frame % img.cols) * img.tile, oy = (frame / img.cols) * img.tile;
        const double t = frames > 1 ? double(frame) / frames : 0.0;
        for (int py = 0; py < img.tile; ++py) {
            for (int px = 0; px < img.tile; ++px) {
                // Average straight colour weighted by alpha, so that edges do
                // not darken when the image is scaled.
                double r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < kSub; ++sy) {
                    for (int sx = 0; sx < kSub; ++sx) {
                        double x = ((px + (sx + 0.5) / kSub) / img.tile) * 2 - 1;
                        double y = ((py + (sy + 0.5) / kSub) / img.tile) * 2 - 1;
                        Rgba c = painter(x, y, t);
                        double ca = Clamp01(c.a);
                        r += Clamp01(c.r) * ca;
                        g += Clamp01(c.g) * ca;
                        b += Clamp01(c.b) * ca;
                        a += ca;
                    }
                }
                uint8_t* p = &img.pixels[(size_t(oy + py) * size_t(img.Width()) + size_t(ox + px)) * 4];
                if (a > 0) {
                    p[0] = uint8_t(std::lround(255 * r / a));
                    p[1] = uint8_t(std::lround(255 * g / a));
                    p[2] = uint8_t(std::lround(255 * b / a));
                } else {
                    p[0] = p[1] = p[2] = 255;
                }
                p[3] = uint8_t(std::lround(255 * a / (kSub * kSub)));
            }
        }
    }
}

Rgba White(double a) { return {1, 1, 1, a}; }

// A soft round dot: opaque core, smooth falloff to the edge.
Rgba Dot(double x, double y, double)
{
    double d = std::hypot(x, y);
    return White(1 - Smooth(0.35, 1.0, d));
}

// A larger disc with a firm body and a soft rim.
Rgba BigDot(double x, double y, double)
{
    double d = std::hypot(x, y);
    return White(1 - Smooth(0.7, 1.0, d));
}

// A puff of smoke: a soft blob broken up by noise, never fully opaque.
Rgba Smoke(double x, double y, double)
{
    double d = std::hypot(x, y);
    double n = Fbm(x * 2.2 + 7.3, y * 2.2 + 1.9, 11);
    double body = 1 - Smooth(0.25, 0.95, d + (n - 0.5) * 0.45);
    return White(0.75 * body * (0.55 + 0.45 * n));
}

// A four-pointed star that turns and twinkles over its eight frames.
Rgba Sparkle(double x, double y, double t)
{
    double angle = t * kPi / 2;  // a quarter turn over the animation: it loops
    double c = std::cos(angle), s = std::sin(angle);
    double u = x * c + y * s, v = -x * s + y * c;
    double bright = 0.65 + 0.35 * std::cos(t * 2 * kPi);
    double len = 0.55 + 0.4 * bright;
    double ray = std::max(std::exp(-std::abs(v) * 22) * (1 - Smooth(0, len, std::abs(u))),
                          std::exp(-std::abs(u) * 22) * (1 - Smooth(0, len, std::abs(v))));
    double core = std::exp(-(u * u + v * v) * 30);
    return White(Clamp01((ray + core) * bright));
}

// A ring: the outline of an expanding pulse.
Rgba Pulse(double x, double y, double)
{
    double d = std::hypot(x, y);
    double ring = std::exp(-std::pow((d - 0.78) / 0.1, 2));
    double fill = 0.15 * (1 - Smooth(0.0, 0.8, d));
    return White(Clamp01(ring + fill));
}

// A lens flare: a hot core, a wide halo and thin horizontal and vertical rays.
Rgba Flare(double x, double y, double)
{
    double d = std::hypot(x, y);
    double core = std::exp(-d * d * 60);
    double halo = 0.45 * std::exp(-d * d * 5) * (1 - Smooth(0.8, 1.0, d));
    double rays = 0.6 * (std::exp(-std::abs(y) * 60) + std::exp(-std::abs(x) * 60)) * (1 - Smooth(0.1, 1.0, d));
    double a = Clamp01(core + halo + rays);
    return {1.0, 0.97, 0.9, a};
}

// An explosion over sixteen frames: a white-hot flash grows into a yellow and
// orange fireball, which darkens to red and breaks up into fading smoke.
Rgba Explosion(double x, double y, double t)
{
    double d = std::hypot(x, y);
    double radius = 0.3 + 0.65 * std::sqrt(t);
    double n = Fbm(x * 3 + t * 2.5, y * 3 - t * 1.5, 23);
    double edge = radius * (0.8 + 0.35 * n);
    double body = 1 - Smooth(edge * 0.75, edge, d);
    double heat = Clamp01((1 - t * 1.15) * (1.2 - d / std::max(edge, 0.01)) + 0.25 * (n - 0.5));
    double fade = 1 - Smooth(0.55, 1.0, t);
    double holes = t > 0.5 ? Smooth(0.3, 0.7, n + (t - 0.5) * 0.9) : 0.0;
    Rgba c;
    c.r = 0.35 + 0.65 * Clamp01(heat * 2.5 + 0.4 * (1 - t));
    c.g = 0.25 + 0.75 * Clamp01(heat * 1.6 - 0.2);
    c.b = 0.2 + 0.8 * Clamp01(heat * 1.4 - 0.75);
    c.a = Clamp01(body * (0.35 + 0.65 * fade) * (1 - holes));
    return c;
}

// A bubble: a thin rim with a highlight, wobbling over its eight frames.
Rgba Bubble(double x, double y, double t)
{
    double w = 0.06 * std::sin(t * 2 * kPi);
    double sx = x / (0.86 + w), sy = y / (0.86 - w);
    double d = std::hypot(sx, sy);
    double rim = std::exp(-std::pow((d - 0.92) / 0.07, 2));
    double inside = d < 1 ? 0.12 + 0.1 * d * d : 0.0;
    double hx = sx + 0.38, hy = sy + 0.38;
    double highlight = 0.9 * std::exp(-(hx * hx + hy * hy) * 40);
    double a = Clamp01(rim * 0.85 + inside + highlight) * (1 - Smooth(0.98, 1.08, d));
    return {0.92, 0.97, 1.0, a};
}

struct ShapeSheet {
    const char* file;
    int cols, rows, tile;
    Rgba (*painter)(double, double, double);
};

// The tiling of each image matches the built-in shape table of the library.
const ShapeSheet kShapes[] = {
    {"dot.png", 1, 1, 16, Dot},
    {"bigdot.png", 1, 1, 32, BigDot},
    {"smoke.png", 1, 1, 64, Smoke},
    {"sparkle.png", 4, 2, 32, Sparkle},
    {"pulse.png", 1, 1, 64, Pulse},
    {"flare.png", 1, 1, 64, Flare},
    {"explode.png", 4, 4, 64, Explosion},
    {"bubbles.png", 4, 2, 32, Bubble},
};

bool Save(const Image& img, const std::string& path)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(img.pixels.data()), img.Width(), img.Height(), 32, img.Width() * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: znshapegen OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    int failures = 0;
    for (const ShapeSheet& sheet : kShapes) {
        Image img(sheet.cols, sheet.rows, sheet.tile);
        Paint(img, sheet.painter);
        if (!Save(img, dir + sheet.file)) {
            std::fprintf(stderr, "znshapegen: cannot write %s%s: %s\n", dir.c_str(), sheet.file, SDL_GetError());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
