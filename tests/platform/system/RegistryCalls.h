// The registry calls the registry tests make again and again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Registry.h"

// Fixtures inherit these static helpers to make keys under HKEY_CURRENT_USER and to write and read
// values; the setters return the registry's status for the test to judge.
class RegistryCalls : public ::testing::Test {
protected:
    // A failure is recorded but doesn't stop the test; the caller closes the key.
    static HKEY Create(const char* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }

    static LONG SetText(HKEY key, const char* name, const std::string& text)
    {
        // The size counts the ending NUL: "kept" is stored as 5 bytes.
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }

    static LONG SetNumber(HKEY key, const char* name, DWORD value)
    {
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }

    // The text of a REG_SZ value, or "<missing>".
    static std::string Text(HKEY key, const char* name)
    {
        DWORD type = 0, size = 0;
        // With no buffer given, this call only fetches the type and the byte count that sizes the
        // buffer below.
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return "<missing>";
        std::vector<char> buffer(size);
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS)
            return "<missing>";
        // Copying stops at the first NUL, so 5 stored bytes come back as "kept".
        return std::string(buffer.data());
    }
};
