// The current player's name and progress. Each call opens the current
// player's file, does its one read or write and lets it go, so a change of
// the current player counts from the next call on.
#include "app/ZnGameApp.h"
#include "engine/core/ZnInifile.h"
#include "players/PlayerFiles.h"

namespace {

ZnInifile OpenPlayerFile(const ZnWinApp& app, const ZnString& fileName)
{
    return ZnInifile(app.DatDir() + fileName, false, true);
}

}  // namespace

ZnString ZnSinglePlayerGameApp::PlayerName() const
{
    return PlayerNameIn(OpenPlayerFile(*this, ReadCurrentPlayerFile(*this)));
}

ZnString ZnSinglePlayerGameApp::GetProgressString(ZnString key) const
{
    return OpenPlayerFile(*this, ReadCurrentPlayerFile(*this)).GetValue("Progress", key);
}

void ZnSinglePlayerGameApp::SetProgressString(ZnString key, ZnString value)
{
    TrySetProgressString(key, value);
}

bool ZnSinglePlayerGameApp::TrySetProgressString(ZnString key, ZnString value)
{
    const ZnString file = GetPutCurrentPlayerFile(*this);
    WarnIfSettingsStoreUnwritable();
    return OpenPlayerFile(*this, file).PutValue("Progress", key, value);
}
