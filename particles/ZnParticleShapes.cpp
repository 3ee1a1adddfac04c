/*
 * Keeps the process's shapes in one store that TheStore makes on first use: a fixed array of
 * built-ins and an owning list of customs. A built-in's object exists before its image does, so a
 * non-null BuiltinShape is drawable only once LoadBuiltins has filled it. The pointers handed out
 * are not counted: a built-in's stays valid for the whole process, a custom shape's only until
 * RemoveCustomShapes, so holders must drop theirs first.
 */
#include "particles/ZnParticleShapes.h"

#include <memory>

#include "engine/core/LIST.h"
#include "engine/core/ZnString.h"
#include "engine/render/ZnTiledOverlay.h"

namespace ZnParticleShapes {

// A row's position must equal its value, because BuiltinShape and LoadBuiltins use the value as
// the array index.
const Builtin kBuiltins[kBuiltinCount] = {
    {0, "DOT", "particles/basic/dot.png", 1, 1, 1},
    {1, "BIGDOT", "particles/basic/bigdot.png", 1, 1, 1},
    {2, "SMOKE", "particles/basic/smoke.png", 1, 1, 1},
    {3, "SPARKLE", "particles/basic/sparkle.png", 4, 2, 8},
    {4, "PULSE", "particles/basic/pulse.png", 1, 1, 1},
    {5, "FLARE", "particles/basic/flare.png", 1, 1, 1},
    {6, "EXPLOSION", "particles/basic/explode.png", 4, 4, 16},
    {7, "BUBBLE", "particles/basic/bubbles.png", 4, 2, 8},
};

namespace {

// Made on first use and never destroyed: shapes may be drawn and deleted
// while the process ends, after this library's statics are gone.
struct Store {
    ZnTiledOverlay builtins[kBuiltinCount] = {
        ZnTiledOverlay(480), ZnTiledOverlay(480), ZnTiledOverlay(480), ZnTiledOverlay(480),
        ZnTiledOverlay(480), ZnTiledOverlay(480), ZnTiledOverlay(480), ZnTiledOverlay(480),
    };
    LIST<ZnTiledOverlay*> customs;  // owned
};

Store& TheStore()
{
    static Store* store = new Store;
    return *store;
}

}  // namespace

int FindBuiltin(const char* name)
{
    ZnString text(name);
    for (const Builtin& shape : kBuiltins)
        if (text.equi(shape.name))
            return shape.value;
    return -1;
}

ZnTiledOverlay* BuiltinShape(int value)
{
    return value >= 0 && value < kBuiltinCount ? &TheStore().builtins[value] : nullptr;
}

bool LoadBuiltins()
{
    // Loaded in this order, then tested in the same order.
    static const int kOrder[kBuiltinCount] = {0, 1, 6, 3, 2, 4, 5, 7};
    // Every image is attempted before any is tested, so one bad file does not keep the others from
    // loading. A false result therefore means at least one failed.
    for (int value : kOrder) {
        const Builtin& shape = kBuiltins[value];
        BuiltinShape(value)->Init(shape.image, nullptr, shape.a, shape.b, shape.n);
    }
    for (int value : kOrder)
        if (!BuiltinShape(value)->IsLoaded())
            return false;
    return true;
}

int CustomCount() { return static_cast<int>(TheStore().customs.GetCount()); }

ZnTiledOverlay* CustomShape(int index)
{
    LIST<ZnTiledOverlay*>& customs = TheStore().customs;
    if (index < 0 || index >= static_cast<int>(customs.GetCount()))
        return nullptr;
    return customs.GetAt(customs.FindIndex(index));
}

bool IsCustomShape(const ZnTiledOverlay* shape)
{
    LIST<ZnTiledOverlay*>& customs = TheStore().customs;
    // Only addresses are compared; the shape passed in is never read.
    for (POSITION pos = customs.GetHeadPosition(); pos;)
        if (customs.GetNext(pos) == shape)
            return true;
    return false;
}

bool AddCustomShape(const char* path, int a, int b, int n)
{
    auto shape = std::make_unique<ZnTiledOverlay>(480);
    shape->Init(path, nullptr, a, b, n);
    if (!shape->IsLoaded())
        return false;
    // The list takes the pointer before the unique_ptr lets go, so a failed load or a throwing
    // AddTail still frees the shape.
    TheStore().customs.AddTail(shape.get());
    shape.release();
    return true;
}

void RemoveCustomShapes()
{
    LIST<ZnTiledOverlay*>& customs = TheStore().customs;
    while (!customs.IsEmpty())
        delete customs.RemoveHead();
}

}  // namespace ZnParticleShapes
