/*
 * Points ZN_REGISTRY at a file in a fresh folder while the object lives, then restores the
 * variable and removes the folder.
 */
#include "tests/support/ScratchRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/Environment.h"

namespace zntest {

ScratchRegistry::ScratchRegistry() : m_place(MakeFreshFolder("registry-test"))
{
    if (const char* previous = std::getenv("ZN_REGISTRY")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    // Without a folder the variable stays untouched and Ready() is false; the destructor then just
    // sets the old state again.
    if (m_place.empty())
        return;
    SetEnvironment("ZN_REGISTRY", (m_place + "registry.db").c_str());
    m_ready = true;
}

ScratchRegistry::~ScratchRegistry()
{
    SetEnvironment("ZN_REGISTRY", m_hadPrevious ? m_previous.c_str() : nullptr);
    std::error_code ignored;
    if (!m_place.empty())
        std::filesystem::remove_all(m_place, ignored);
}

}  // namespace zntest
