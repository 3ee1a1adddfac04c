// Where the render kernel reads an image named by a game.
#pragma once

#include <string>

// A relative name goes through the application's GraphicsFilename (below
// RootDir()); then the path is resolved on disk as every path of the core
// library is (separators, letter case).
std::string ResolveImagePath(const char* name);
