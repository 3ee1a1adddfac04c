// The current user's registry, new and empty for one test and gone after it:
// the stand-in's file in a fresh folder on Linux (ZN_REGISTRY), a key of
// its own standing in for HKEY_CURRENT_USER on Windows.
#pragma once

#include <string>

namespace zntest {

class ScratchRegistry {
public:
    ScratchRegistry();
    ~ScratchRegistry();
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;

    bool Ready() const { return m_ready; }

private:
    bool m_ready = false;
    std::string m_place;     // the folder (Linux) or the key (Windows)
    std::string m_previous;  // what stood there before (Linux: ZN_REGISTRY)
    bool m_hadPrevious = false;
};

}  // namespace zntest
