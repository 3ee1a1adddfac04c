// Marks what the GUI framework library exports; everything else stays hidden.
#pragma once

#define ZNMFC_API __attribute__((visibility("default")))
