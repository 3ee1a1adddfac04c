// Marks what libzngame exports to games; everything else stays hidden.
#pragma once

#define ZNGAME_API __attribute__((visibility("default")))
