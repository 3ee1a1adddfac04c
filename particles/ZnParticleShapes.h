// The shapes particles are drawn with: eight built-in shapes and the custom
// shapes a game adds. Both sets belong to the process, not to a particle
// system: every system and every particle shares them, and custom shapes can
// be added before any system exists.
#pragma once

class ZnTiledOverlay;

namespace ZnParticleShapes {

// One built-in shape: the value of an effect file's "Shape" key, its name
// there, its image and the image's tiling (a by b tiles holding n images).
struct Builtin {
    int value;
    const char* name;
    const char* image;
    int a, b, n;
};
constexpr int kBuiltinCount = 8;
extern const Builtin kBuiltins[kBuiltinCount];  // in order of value

// The value of a shape name (letter case ignored), or -1 when none has it.
int FindBuiltin(const char* name);

// Built-in shape `value`; null outside 0 .. 7.
ZnTiledOverlay* BuiltinShape(int value);
// Loads the eight images (again, on every call); true when all loaded.
bool LoadBuiltins();

int CustomCount();
// Custom shape `index`, counted from 0 in the order added; null beyond.
ZnTiledOverlay* CustomShape(int index);
bool IsCustomShape(const ZnTiledOverlay* shape);
// Loads `path` as a by b tiles holding n images; on success appends it and
// returns true, otherwise changes nothing.
bool AddCustomShape(const char* path, int a, int b, int n);
// Deletes every custom shape.
void RemoveCustomShapes();

}  // namespace ZnParticleShapes
