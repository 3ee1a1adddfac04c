// A game whose options hooks a test sets, with a registry key of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/ZnGameApp.h"
#include "engine/core/ZnReg.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "platform/system/Registry.h"

class OptionsGame : public ZnGameApp {
public:
    explicit OptionsGame(const std::string& name) : ZnGameApp(name.c_str())
    {
        Open(HKEY_CURRENT_USER, RegistryPath());
    }
    bool UsesSoundLibrary() override { return sound; }
    bool Supports3D() override { return threeD; }
    bool HasAdvancedOptions() override { return advanced; }
    void OnAdvanced() override
    {
        ++advancedCalls;
        ZnGameApp::OnAdvanced();
    }

    // A number under the game's key (or its subkey), -1000 when missing.
    long Value(const char* name, const char* subkey = "")
    {
        ZnReg key(*this, subkey);
        DWORD v = 0;
        return key.Get(name, v) ? static_cast<long>(static_cast<int>(v)) : -1000;
    }

    bool sound = true, threeD = false, advanced = false;
    int advancedCalls = 0;
};

// The name of the running test, for a registry key and data folder of its own.
inline std::string TestName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

inline void ExpectNoProblems()
{
    for (const std::string& p : ZnHeadlessDriver::Get().Problems())
        ADD_FAILURE() << p;
    EXPECT_EQ(ZnHeadlessDriver::Get().Waiting(), 0u);
    ZnHeadlessDriver::Get().Reset();
}
