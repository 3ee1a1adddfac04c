// A game on the application base that records what reaches its hooks, for
// the application tests of every window back end.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnVexelApp.h"

class TestGame : public ZnVexelApp {
public:
    // 320 x 240 by default: wider than the least a captioned window may be.
    explicit TestGame(const char* name, int width = 320, int height = 240) : ZnVexelApp(name), m_width(width)
    {
        SetScreenSize(width, height);
        SetFrameRate(0);
    }
    ~TestGame() override { Uninit(); }

    void OnUpdate() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void OnRender(void* target) override
    {
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(static_cast<ZnRenderTarget*>(target)->ReadPixels(pixels));
        frames.push_back(pixels);
    }
    void OnKeyDown(unsigned vk) override { downs.push_back(vk); }
    void OnKeyUp(unsigned vk) override { ups.push_back(vk); }
    void OnKeyRepeat(unsigned vk) override { repeats.push_back(vk); }
    void OnChar(unsigned ch) override { chars.push_back(ch); }
    void OnMouseButton(int button, bool down, int x, int y) override
    {
        buttons.push_back({button, down ? 1 : 0, x, y});
    }
    void OnMouseWheel(int delta) override { wheel.push_back(delta); }
    void OnWMApp(unsigned message, long param) override { messages.push_back({static_cast<long>(message), param}); }
    void OnQuit(int exitCode) override { quitCode = exitCode; }
    bool EscapeQuits() override { return escapeQuits; }

    // A pixel of a frame read back at OnRender.
    std::uint32_t Pixel(std::size_t frame, int x, int y) const
    {
        return frames.at(frame).at(static_cast<std::size_t>(y * m_width + x));
    }

    int updates = 0;
    std::function<void()> onUpdate;
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<unsigned> downs, ups, repeats, chars;
    std::vector<std::vector<int>> buttons;
    std::vector<int> wheel;
    std::vector<std::vector<long>> messages;
    int quitCode = -1;
    bool escapeQuits = true;

private:
    int m_width;
};
