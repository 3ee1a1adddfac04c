// libzngame exports what games call and derive from, and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Runs nm on the built library, whose path ZNGAME_SO is a string literal joined to the command at
// compile time. --defined-only leaves out symbols the library merely imports, and -C demangles, so
// the tests can search for readable C++ signatures. An empty result means no listing could be had.
std::string DynamicSymbols()
{
    std::string out;
    FILE* nm = ::popen("nm -D --defined-only -C " ZNGAME_SO, "r");
    if (!nm)
        return out;
    char buf[4096];
    // A line longer than 4095 characters arrives in pieces, which join up again in out.
    while (fgets(buf, sizeof buf, nm))
        out += buf;
    ::pclose(nm);
    return out;
}

bool Exports(const std::string& symbols, const std::string& name)
{
    // The leading space anchors the start of a name, so "ZnGameApp::Init()" is not found inside
    // "MyZnGameApp::Init()". The end stays open: "ZnGameApp::AddHighscore(" matches whatever
    // parameters follow.
    return symbols.find(" " + name) != std::string::npos;
}

TEST(Exports, TheOperationsGamesUseAreExported)
{
    const std::string symbols = DynamicSymbols();
    ASSERT_FALSE(symbols.empty());
    // Deriving from these classes outside the library takes their vtable and typeinfo as well as
    // the methods.
    for (const char* name : {
             "ZnGameApp::ZnGameApp(char const*)", "ZnGameApp::Init()", "ZnGameApp::Uninit()",
             "ZnGameApp::OnUpdate()", "ZnGameApp::ChangeState(unsigned int, bool, bool)",
             "ZnGameApp::SetReturnState(unsigned int)", "ZnGameApp::StateReturn()",
             "ZnGameApp::OnAbort(ZnString&)", "ZnGameApp::GraphicsFilename(CString) const",
             "ZnGameApp::EnableParticleSystem()", "ZnGameApp::DisableParticleSystem()",
             "ZnGameApp::AddCustomParticleShape(ZnString, int, int, int)", "ZnGameApp::DoEffect(ZnString, int, int)",
             "ZnGameApp::DoEffectSetShape(ZnString, int, int, int)", "ZnGameApp::StopAllEffects()",
             "ZnGameApp::SetParticleGroup(int)", "ZnGameApp::LoadEffect(ZnString)",
             "ZnGameApp::AddHighscore(", "ZnGameApp::GotHighscore(ZnString, int, unsigned int) const",
             "ZnGameApp::LoadHighScoreTable(", "ZnGameApp::SaveHighScoreTable(", "ZnGameApp::ClearHighscoreTable(ZnString)",
             "ZnGameApp::WWW_SendHighScoreTable(ZnString)", "ZnGameApp::DisplayOptionsDialog()",
             "ZnGameApp::SaveCurrSoundOptions()", "ZnGameApp::DisplayKeyboardOptionsDialog()",
             "ZnGameApp::OnAdvanced()", "ZnGameApp::DisplayStartDialog(bool)", "ZnGameApp::OnOtherGames()",
             "ZnSinglePlayerGameApp::PlayerName() const", "ZnSinglePlayerGameApp::GetProgressString(ZnString) const",
             "ZnSinglePlayerGameApp::SetProgressString(ZnString, ZnString)",
             "vtable for ZnGameApp", "typeinfo for ZnGameApp", "vtable for ZnSinglePlayerGameApp",
         })
        EXPECT_TRUE(Exports(symbols, name)) << name;
}

TEST(Exports, InternalClassesStayHidden)
{
    const std::string symbols = DynamicSymbols();
    // Without this stop an empty listing would pass every check below.
    ASSERT_FALSE(symbols.empty());
    // CInternetHighscoresDlg stands without "::", so its "vtable for" and "typeinfo for" symbols
    // would be caught too, not just its members.
    for (const char* name : {"ZnGameApp::BuildNumber()", "MappedFile::", "ZnParticleSystem::",
                             "ZnGenericEffect::", "CInternetHighscoresDlg", "CBasicOptionsDlg::", "ZnStartDlg::",
                             "CAdvanced::", "ZnOptionsDlg::", "CFeedbackDlg::"})
        EXPECT_FALSE(Exports(symbols, name)) << name;
}

}  // namespace
