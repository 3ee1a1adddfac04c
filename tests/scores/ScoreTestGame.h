// A game for the high-score tests, with its registry key open (as
// InitInstance would leave it) but without a window.
#pragma once

#include "app/ZnGameApp.h"
#include "platform/system/Registry.h"

class ScoreTestGame : public ZnGameApp {
public:
    explicit ScoreTestGame(const char* name = "Score Test") : ZnGameApp(name)
    {
        if (!IsOpen())
            Open(HKEY_CURRENT_USER, RegistryPath());
    }
};
