// A game that ends with a fatal error after a few frames (AbortBoxTest).
#include "app/ZnGameApp.h"

class AbortGame : public ZnGameApp {
public:
    AbortGame() : ZnGameApp("Abort Game") { SetVersion("4.2"); }
    void OnUpdate() override
    {
        ZnGameApp::OnUpdate();
        if (++m_frames == 5)
            Abort("the disk of Zo\xC3\xAB's saves is gone\n");
    }

private:
    int m_frames = 0;
};

AbortGame theGame;
