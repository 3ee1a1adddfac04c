/*
 * Builds a repeatable particle scene and times single frames of it. Open must succeed before a
 * frame is timed, since FrameSeconds uses the target and the effect without checking them. Callers
 * subtract EmptyFrameSeconds from the time of a full frame, which leaves the cost of the
 * particles.
 */
#include "DrawScene.h"

#include <algorithm>
#include <chrono>

#include "engine/core/ZnRandom.h"
#include "engine/render/Vexel.h"
#include "particles/ZnGenericParticle.h"

std::string DrawSetup::Name() const
{
    return std::string(renderer) + "/" + (path == ZnRenderTarget::DrawPath::PerSprite ? "sprite" : "batched") + "/" +
           std::to_string(particles) + "/" + std::to_string(pixels) + "px/" + (rotated ? "rotated" : "upright");
}

bool DrawScene::Open(const DrawSetup& setup, std::string& why)
{
    VEXEL::SetScreenSize(kWidth, kHeight);
    m_target = std::string(setup.renderer) == "recorder"
                   ? ZnRenderTarget::CreateRecorder(kWidth, kHeight)
                   : ZnRenderTarget::CreateOffscreen(kWidth, kHeight, setup.renderer, &why);
    if (!m_target) {
        why = "no " + std::string(setup.renderer) + " target: " + why;
        return false;
    }
    m_target->SetDrawPath(setup.path);
    m_shape = std::make_unique<ZnTiledOverlay>(480);
    // Any size other than 16 gets the larger picture.
    const std::string image = std::string(ZN_SOURCE_DIR) + (setup.pixels == 16 ? "/particles/basic/dot.png"
                                                                                 : "/particles/basic/bigdot.png");
    if (!m_shape->Init(image.c_str(), nullptr, 1, 1, 1)) {
        why = m_shape->LoadError();
        return false;
    }
    // Seeded before the loop, so each run with the same setup places its particles alike.
    RandomSeed(3);
    m_effect = std::make_unique<ZnGenericEffect>();
    for (int i = 0; i < setup.particles; ++i) {
        auto* p = new ZnGenericParticle;
        p->Life = -1;
        p->ShapeOverlay = m_shape.get();
        p->AdditiveBlending = true;
        p->UseColor = true;
        p->Color = 0x2080FF;
        p->AlphaBlending = true;
        p->Opacity = 0.8;
        p->XSize = p->YSize = 1;
        // The margin of one sprite keeps upright particles on screen: at 32 pixels, X is drawn
        // between 32 and 608.
        p->X = RandomRange(setup.pixels, kWidth - setup.pixels);
        p->Y = RandomRange(setup.pixels, kHeight - setup.pixels);
        // The range starts at 1, so a rotated particle is never left at angle 0.
        p->Rotation = setup.rotated ? RandomRange(1, 359) : 0;
        m_effect->AddParticle(p);
    }
    return true;
}

double DrawScene::FrameSeconds(bool empty)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    m_target->Clear(0xFF000000);
    if (!empty)
        m_effect->DrawTo(m_target.get());
    m_target->Flush();
    // Read back before the clock stops, otherwise work still queued in the renderer would go
    // unmeasured. Empty frames pay for the same readback, so it drops out of the difference.
    m_target->ReadPixels(m_pixels);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double DrawScene::EmptyFrameSeconds()
{
    // Starts above any real frame time, so the first frame replaces it. The minimum discards
    // frames slowed by other work on the machine.
    double empty = 1e9;
    for (int i = 0; i < 20; ++i)
        empty = std::min(empty, FrameSeconds(true));
    return empty;
}
