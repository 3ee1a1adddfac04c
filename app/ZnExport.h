// Marks what libzngame exports to games; everything else stays hidden.
#pragma once

#define ZNGAME_API __attribute__((visibility("default")))
// A member of an exported class that games never call.
#define ZNGAME_INTERNAL __attribute__((visibility("hidden")))
