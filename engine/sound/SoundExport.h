// Marks what the render kernel and sound library (libznvexel) export.
#pragma once

#define ZNVEXEL_API __attribute__((visibility("default")))
