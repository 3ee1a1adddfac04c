// Marks what the core library exports; everything else stays hidden.
#pragma once

#define ZNCORE_API __attribute__((visibility("default")))
