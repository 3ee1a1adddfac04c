#include "particles/ZnGenericParticle.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/ZnRandom.h"
#include "engine/render/ZnTiledOverlay.h"
#include "particles/ZnEffect.h"
#include "particles/ZnEffectLimits.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnParticleMath.h"
#include "particles/ZnParticlePool.h"

namespace {

using R = ZnParticleRecord;

// Property ids to fields, made from the field lists. An empty entry names no
// property.
template <class T, std::size_t N>
struct PropertyTable {
    T R::*fields[N] = {};
};

// One past the highest id of a group.
template <std::size_t... Ends>
constexpr std::size_t IdEnd()
{
    std::size_t n = 0;
    ((n = Ends > n ? Ends : n), ...);
    return n;
}
#define ZN_NO_ID(...)
#define ZN_ID_END(Name, Id, ...) , (Id) + 1
constexpr std::size_t kFlagIds = IdEnd<0 ZN_PARTICLE_FLAG_FIELDS(ZN_ID_END, ZN_NO_ID, ZN_ID_END)>();
constexpr std::size_t kIntIds = IdEnd<0 ZN_PARTICLE_INT_FIELDS(ZN_ID_END, ZN_NO_ID, ZN_ID_END)>();
constexpr std::size_t kRealIds = IdEnd<0 ZN_PARTICLE_REAL_FIELDS(ZN_ID_END, ZN_NO_ID, ZN_ID_END)>();
#undef ZN_ID_END

// Fails to compile (a throw in a constant expression) when two fields of a
// group share an id.
#define ZN_ID_ENTRY(Name, Id, ...)      \
    if (table.fields[Id] != nullptr)    \
        throw "two fields share an id"; \
    table.fields[Id] = &R::Name;
constexpr auto kFlags = [] {
    PropertyTable<bool, kFlagIds> table;
    ZN_PARTICLE_FLAG_FIELDS(ZN_ID_ENTRY, ZN_NO_ID, ZN_ID_ENTRY)
    return table;
}();
constexpr auto kInts = [] {
    PropertyTable<std::int32_t, kIntIds> table;
    ZN_PARTICLE_INT_FIELDS(ZN_ID_ENTRY, ZN_NO_ID, ZN_ID_ENTRY)
    return table;
}();
constexpr auto kReals = [] {
    PropertyTable<double, kRealIds> table;
    ZN_PARTICLE_REAL_FIELDS(ZN_ID_ENTRY, ZN_NO_ID, ZN_ID_ENTRY)
    return table;
}();
#undef ZN_ID_ENTRY
#undef ZN_NO_ID

template <class T, std::size_t N>
T R::*Field(const PropertyTable<T, N>& table, unsigned int id)
{
    return id < N ? table.fields[id] : nullptr;
}

// A random whole number of thousandths between two reals, each truncated to
// thousandths first, back as a real.
double RandomThousandths(double from, double to)
{
    return RandomRange(TruncToInt(from * 1000), TruncToInt(to * 1000)) * 0.001;
}

}  // namespace

ZnGenericParticle* ZnGenericParticle::From(ZnParticle* particle)
{
    return particle && typeid(*particle) == typeid(ZnGenericParticle) ? static_cast<ZnGenericParticle*>(particle)
                                                                      : nullptr;
}

void* ZnGenericParticle::operator new(std::size_t size)
{
    return ZnParticlePool::Particles().Allocate();
}

void ZnGenericParticle::operator delete(void* p, std::size_t)
{
    ZnParticlePool::Particles().Free(p);
}

ZnGenericParticle* ZnGenericParticle::Copy() { return new ZnGenericParticle(*this); }

ZnGenericParticle* ZnGenericParticle::Spawn()
{
    if (!EmitKind)
        return nullptr;
    ZnGenericParticle* n = EmitKind->Copy();

    if (EmitSize == 0) {
        n->X = X;
        n->Y = Y;
    } else {
        // The radius is uniform, so spawned particles crowd toward the centre.
        double a = RandomProb() * 6.28318530717958;
        double r = RandomProb() * EmitSize;
        n->X = X + r * std::cos(a);
        n->Y = Y + r * std::sin(a);
    }

    n->XSize = n->Emission_XSize;
    n->YSize = n->Emission_YSize;

    if (n->Emission_VelocityStart != 0) {
        double s = RandomThousandths(n->Emission_VelocityStart, n->Emission_VelocityEnd);
        // 0 degrees points toward decreasing Y, 90 toward increasing X.
        double theta = (RandomThousandths(n->Emission_AngleStart, n->Emission_AngleEnd) - 90) * 0.0174532925;
        n->XVel = s * std::cos(theta);
        n->YVel = s * std::sin(theta);
    }

    if (n->Emission_RStart != 0)
        n->Rotation = RandomThousandths(n->Emission_RStart, n->Emission_REnd);

    if (n->UseRandomImage) {
        // A kind without a shape (or whose image did not load) has one image.
        unsigned count = n->ShapeOverlay ? n->ShapeOverlay->GetImageCount() : 0;
        if (count > INT32_MAX)
            count = INT32_MAX;
        n->RandomImage = count >= 1 ? RandomRange(0, static_cast<int>(count) - 1) : 0;
    }
    return n;
}

void ZnGenericParticle::EmitBurst(ZnEffect* effect)
{
    if (!EmitKind || !effect)
        return;
    // At most kMaxParticlesPerEmission, and no more than the effect has room
    // for (a full effect would delete them again at once).
    std::int32_t count = ParticlesPerEmission < kMaxParticlesPerEmission ? ParticlesPerEmission
                                                                         : kMaxParticlesPerEmission;
    if (typeid(*effect) == typeid(ZnGenericEffect)) {
        const int room = static_cast<ZnGenericEffect*>(effect)->Room();
        if (count > room)
            count = room;
    }
    for (std::int32_t i = 0; i < count; ++i)
        effect->AddParticle(Spawn());
}

// An update in four steps, so that an effect can run each step over a few
// particles in a row (UpdateGroup): their arithmetic then overlaps in the
// processor instead of each particle waiting for its own square root.

// Age, velocity, position.
inline void ZnGenericParticle::Move()
{
    // Wraps instead of overflowing after 2^31 frames.
    Age = static_cast<std::int32_t>(static_cast<std::uint32_t>(Age) + 1u);
    XVel += XAccel;
    YVel += YAccel;
    X += XVel;
    Y += YVel;
}

// Opacity, rotation, size.
inline void ZnGenericParticle::Change()
{
    if (!UseAlphaFunctions) {
        VOpacity += AOpacity;
        Opacity += VOpacity;
        if (Opacity > 1.0)
            Opacity = 1.0;
        if (Opacity < 0.0)
            Opacity = 0.0;
    } else if (AlphaFunc != 0) {
        Opacity = 1.0;
    } else {
        ApplyAlphaFunction();
    }

    RVel += RAccel;
    Rotation += RVel;

    XSizeVel += XSizeAccel;
    YSizeVel += YSizeAccel;
    XSize += XSizeVel;
    YSize += YSizeVel;
}

// Emission and death.
inline void ZnGenericParticle::Conclude(ZnEffect* effect)
{
    // An emitter whose EmitRate is below 1 does not emit while alive.
    if (Emitter && EmitRate >= 1 && Age % EmitRate == 0)
        EmitBurst(effect);

    if (Life != -1 && Age > Life) {
        Dead = true;
        if (EmitOnDeath)
            EmitBurst(effect);
    }
}

void ZnGenericParticle::Update(ZnEffect* effect)
{
    Move();
    if (Friction)
        ApplyFriction();
    Change();
    Conclude(effect);
}

void ZnGenericParticle::UpdateGroup(ZnGenericParticle* const* group, int count, ZnEffect* effect)
{
    // The same steps in the same order for each particle; only the emissions
    // (which draw random numbers and append to the effect) must keep the
    // particles' order, and they come last.
    for (int i = 0; i < count; ++i)
        group[i]->Move();
    ApplyFrictionGroup(group, count);
    for (int i = 0; i < count; ++i)
        group[i]->Change();
    for (int i = 0; i < count; ++i)
        group[i]->Conclude(effect);
}

// Slows the particle by 0.1 pixel per frame along its velocity; a component
// smaller than its share of that becomes 0. A particle at rest stays at rest.
inline void ZnGenericParticle::ApplyFriction()
{
    const double speed2 = XVel * XVel + YVel * YVel;
    if (speed2 == 0) {
        // At rest, or so slow that the square vanishes: the rule stops it.
        XVel = 0;
        YVel = 0;
        return;
    }
    const double k = std::sqrt(0.01 / speed2);
    const double dx = XVel * k, dy = YVel * k;
    XVel = std::fabs(XVel) < std::fabs(dx) ? 0 : XVel - dx;
    YVel = std::fabs(YVel) < std::fabs(dy) ? 0 : YVel - dy;
}

// ApplyFriction for each particle of a group that has Friction set, with
// exactly the same numbers: the same correctly rounded operations, taken for
// two particles at once so that their divisions and square roots overlap.
void ZnGenericParticle::ApplyFrictionGroup(ZnGenericParticle* const* group, int count)
{
#if defined(__SSE2__)
    for (int i = 0; i < count; i += 2) {
        ZnGenericParticle* a = group[i];
        ZnGenericParticle* b = group[i + 1 < count ? i + 1 : i];
        if (!a->Friction && !b->Friction)
            continue;
        const __m128d x = _mm_set_pd(b->XVel, a->XVel);
        const __m128d y = _mm_set_pd(b->YVel, a->YVel);
        const __m128d speed2 = _mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y));
        // At rest, or so slow that the square vanishes: the rule stops it
        // (and the division below then takes 1 instead of 0).
        const __m128d atRest = _mm_cmpeq_pd(speed2, _mm_setzero_pd());
        const __m128d divisor = _mm_or_pd(_mm_and_pd(atRest, _mm_set1_pd(1.0)), _mm_andnot_pd(atRest, speed2));
        const __m128d k = _mm_sqrt_pd(_mm_div_pd(_mm_set1_pd(0.01), divisor));
        const __m128d dx = _mm_mul_pd(x, k), dy = _mm_mul_pd(y, k);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
        const __m128d stopX = _mm_or_pd(atRest, _mm_cmplt_pd(_mm_and_pd(x, magnitude), _mm_and_pd(dx, magnitude)));
        const __m128d stopY = _mm_or_pd(atRest, _mm_cmplt_pd(_mm_and_pd(y, magnitude), _mm_and_pd(dy, magnitude)));
        const __m128d newX = _mm_andnot_pd(stopX, _mm_sub_pd(x, dx));
        const __m128d newY = _mm_andnot_pd(stopY, _mm_sub_pd(y, dy));
        if (a->Friction) {
            _mm_storel_pd(&a->XVel, newX);
            _mm_storel_pd(&a->YVel, newY);
        }
        if (b != a && b->Friction) {
            _mm_storeh_pd(&b->XVel, newX);
            _mm_storeh_pd(&b->YVel, newY);
        }
    }
#else
    for (int i = 0; i < count; ++i)
        if (group[i]->Friction)
            group[i]->ApplyFriction();
#endif
}

// Fades in over the first five frames, holds to half the life, then fades
// linearly to 0 at the end of the life.
inline void ZnGenericParticle::ApplyAlphaFunction()
{
    if (Age < 5) {
        Opacity = Age * 0.2;
        return;
    }
    if (Life == 0) {  // Age / Life is +infinity
        Opacity = 0.0;
        return;
    }
    const double x = static_cast<double>(Age) / Life;
    if (x < 0.5) {
        Opacity = 1.0;
    } else {
        Opacity = 1 - 2 * (x - 0.5);
        if (Opacity < 0)
            Opacity = 0;
    }
}

void ZnGenericParticle::DrawTo(void* target)
{
    if (!ShapeOverlay)
        return;
    // The shape is shared by every particle drawn with it: push this
    // particle's whole drawing state just before drawing.
    ZnTiledOverlay& shape = *ShapeOverlay;
    shape.SetAdditiveBlending(AdditiveBlending);
    shape.SetColor(UseColor ? 0xFF000000u | (Color & 0xFFu) << 16 | (Color & 0xFF00u) | (Color >> 16 & 0xFFu)
                            : 0xFFFFFFFFu);
    const int t = AlphaBlending ? TruncToInt(Opacity * 100) : 100;
    if (t >= 0 && t <= 100)
        shape.SetTransparency(100 - t);
    shape.SetCurrentImage(static_cast<unsigned>(UseSpecificImage ? SpecificImage : UseRandomImage ? RandomImage : 0));
    shape.SetAngle(TruncToInt(Rotation));
    shape.SetScale(ToFloat(XSize), ToFloat(YSize));
    shape.SetScreenPosCenter(TruncToInt(X), TruncToInt(Y));
    if (shape.OffScreen(0)) {
        Dead = true;
        return;
    }
    shape.DrawTo(target);
}

bool ZnGenericParticle::GetBool(unsigned int id, bool& value) const
{
    bool R::*f = Field(kFlags, id);
    if (!f)
        return false;
    value = this->*f;
    return true;
}

bool ZnGenericParticle::GetInt(unsigned int id, int& value) const
{
    std::int32_t R::*f = Field(kInts, id);
    if (!f)
        return false;
    value = this->*f;
    return true;
}

bool ZnGenericParticle::GetDouble(unsigned int id, double& value) const
{
    double R::*f = Field(kReals, id);
    if (!f)
        return false;
    value = this->*f;
    return true;
}

bool ZnGenericParticle::SetBool(unsigned int id, bool value)
{
    bool R::*f = Field(kFlags, id);
    if (!f)
        return false;
    this->*f = value;
    return true;
}

bool ZnGenericParticle::SetInt(unsigned int id, int value)
{
    std::int32_t R::*f = Field(kInts, id);
    if (!f)
        return false;
    this->*f = value;
    return true;
}

bool ZnGenericParticle::SetDouble(unsigned int id, double value)
{
    double R::*f = Field(kReals, id);
    if (!f)
        return false;
    this->*f = value;
    return true;
}

void ZnGenericParticle::SetColor(unsigned long color) { Color = static_cast<std::uint32_t>(color & 0xFFFFFFu); }

void ZnGenericParticle::SetShape(ZnTiledOverlay* shape) { ShapeOverlay = shape; }
