// Resource names, the build number and the abort report of ZnGameApp.
#include "app/MappedFile.h"
#include "app/ZnGameApp.h"
#include "engine/core/ZnFiles.h"

ZnString ZnGameApp::GraphicsFilename(CString name) const
{
    if (!IsRelativePath(name))
        return name;
    return ZnVexelApp::GraphicsFilename(name);
}

ZnString ZnGameApp::SoundFilename(CString name)
{
    if (!IsRelativePath(name))
        return name;
    return RootDir() + "Sounds\\" + name;
}

CString ZnGameApp::BuildNumber()
{
    if (!m_buildNumber.IsEmpty())
        return m_buildNumber;
    // Resolved as every file of the game is: "Version.DAT" is found too.
    const ZnString path = ResolvePath(RootDir() + "version.dat");
    MappedFile file(path);
    if (file.IsValid()) {
        ZnString text(file.Data(), static_cast<int>(file.Size()));
        // Only whitespace trims to nothing: the cache stays empty and the
        // next call reads the file again, with the same result.
        m_buildNumber = text.trim(" \t\n\r");
    } else {
        m_buildNumber = "N/A";
    }
    return m_buildNumber;
}

void ZnGameApp::OnAbort(ZnString& text)
{
    text += "Game Version: ";
    text += Version();
    text += "\n";
    text += "Build Number: ";
    text += BuildNumber();
    text += "\n\n";
    ZnVexelApp::OnAbort(text);
}
