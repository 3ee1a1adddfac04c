// The smallest game: counts its frames, fires nothing, and says how it went.
#include <cstdio>

#include "zngame.h"

class MiniGame : public ZnGameApp {
public:
    MiniGame() : ZnGameApp("Mini Game") {}
    int Init() override
    {
        if (!ZnGameApp::Init())
            return 0;
        m_shapes = EnableParticleSystem();
        ChangeState(1);
        return 1;
    }
    void OnUpdate() override
    {
        ZnGameApp::OnUpdate();
        ++m_frames;
    }
    void Uninit() override
    {
        std::printf("frames=%d shapes=%d state=%u\n", m_frames, m_shapes ? 1 : 0, CurrentState);
        ZnGameApp::Uninit();
    }

private:
    int m_frames = 0;
    bool m_shapes = false;
};

MiniGame theGame;
