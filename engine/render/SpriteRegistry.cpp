#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/ZnOverlay.h"

namespace {

struct Entry {
    ZnOverlay* overlay;    // null once removed while walking
    std::uint64_t serial;  // order of registration, for equal Z
};

struct Registry {
    std::vector<Entry> entries;
    std::uint64_t nextSerial = 0;
    bool unsorted = false;
    int walking = 0;    // > 0 while AnimateAll or DrawAll walks the list
    bool holes = false;  // removed entries wait as null until the walk ends
};

// Never destroyed: overlays with static lifetime in other libraries may
// unregister after this library's own statics are gone.
Registry& R()
{
    static Registry* registry = new Registry;
    return *registry;
}

void Tidy(Registry& r)
{
    if (r.walking)
        return;
    if (r.holes) {
        std::erase_if(r.entries, [](const Entry& e) { return e.overlay == nullptr; });
        r.holes = false;
    }
    if (r.unsorted) {
        std::stable_sort(r.entries.begin(), r.entries.end(), [](const Entry& a, const Entry& b) {
            const int za = a.overlay->GetZPos(), zb = b.overlay->GetZPos();
            return za != zb ? za < zb : a.serial < b.serial;
        });
        r.unsorted = false;
    }
}

// Walks the entries present when the walk started, calling f(index); entries
// added meanwhile wait for the next frame. f reads the overlay with At(index)
// before every call on it: any call may remove (and delete) it.
template <class F> void Walk(F f)
{
    Registry& r = R();
    Tidy(r);
    ++r.walking;
    const std::size_t n = r.entries.size();
    for (std::size_t i = 0; i < n; ++i)
        if (r.entries[i].overlay)
            f(i);
    --r.walking;
    Tidy(r);
}

ZnOverlay* At(std::size_t i)
{
    return R().entries[i].overlay;
}

}  // namespace

namespace SpriteRegistry {

void Add(ZnOverlay* overlay)
{
    Registry& r = R();
    r.entries.push_back({overlay, r.nextSerial++});
    r.unsorted = true;
    Tidy(r);
}

void Remove(ZnOverlay* overlay)
{
    Registry& r = R();
    for (Entry& e : r.entries)
        if (e.overlay == overlay) {
            e.overlay = nullptr;
            r.holes = true;
        }
    Tidy(r);
}

void ZOrderChanged()
{
    R().unsorted = true;
    Tidy(R());
}

void AnimateAll()
{
    Walk([](std::size_t i) {
        At(i)->OnAnimate();
        if (ZnOverlay* o = At(i))
            o->UpdatePositionAndAngle();
        if (ZnOverlay* o = At(i); o && o->GetWidth() > 0 && o->OffScreen(0))
            o->OnOffScreen();
    });
}

void DrawAll(ZnRenderTarget* target)
{
    Walk([target](std::size_t i) { At(i)->DrawTo(target); });
}

std::size_t Count()
{
    std::size_t n = 0;
    for (const Entry& e : R().entries)
        n += e.overlay != nullptr;
    return n;
}

}  // namespace SpriteRegistry
