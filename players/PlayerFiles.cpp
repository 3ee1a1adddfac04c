/*
 * Finds the current player's file name, the name stored inside a player file, and a free name for
 * a new one. A file name read from the registry key must pass the plain-name check, or the default
 * takes its place. New names come from a fixed range of numbered slots.
 */
#include "players/PlayerFiles.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Utf8Text.h"
#include "engine/core/ZnInifile.h"
#include "engine/core/ZnReg.h"

bool IsPlainPlayerFileName(const ZnString& name)
{
    // The length comparison refuses a name with an embedded NUL, which C functions would cut
    // short.
    return !name.IsEmpty() && name.FindOneOf("/\\") < 0 && name.Find("..") < 0
        && name.Find(':') < 0 && name.GetLength() == static_cast<int>(std::strlen(name));
}

ZnString ReadCurrentPlayerFile(const ZnReg& gameKey)
{
    ZnString name;
    if (!gameKey.Get(CURRENT_PLAYER_VALUE, name) || !IsPlainPlayerFileName(name))
        return DEFAULT_PLAYER_FILE;
    return name;
}

ZnString GetPutCurrentPlayerFile(ZnReg& gameKey)
{
    ZnString name;
    gameKey.GetPut(CURRENT_PLAYER_VALUE, name, DEFAULT_PLAYER_FILE);
    // A bad stored name is replaced only in the result; nothing here writes the default over it.
    if (!IsPlainPlayerFileName(name))
        return DEFAULT_PLAYER_FILE;
    return name;
}

ZnString PlayerNameIn(const ZnInifile& playerFile)
{
    return ZnString(Utf8FromAnyText(playerFile.GetValue("Params", "Name").str()));
}

ZnString PlayerFileNameOf(const ZnString& path)
{
    // The later separator wins: "a/b\c.plr" gives index 3, hence "c.plr".
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(slash + 1);
}

ZnString NewPlayerFileName(const std::vector<ZnString>& existing)
{
    bool taken[PLAYER_FILE_SLOTS] = {};
    for (const ZnString& path : existing) {
        ZnString name = PlayerFileNameOf(path);
        name.toupper();
        if (!name.headequ("PLAYER"))
            continue;
        ZnString number = name.Mid(6);
        const int dot = number.Find('.');
        if (dot >= 0)
            number = number.Left(dot);
        const long slot = number.atol(nullptr);
        // Keeps the index inside the array; "player3.plr" marks slot 3.
        if (slot >= 0 && slot < PLAYER_FILE_SLOTS)
            taken[slot] = true;
    }
    for (int slot = 0; slot < PLAYER_FILE_SLOTS; ++slot)
        if (!taken[slot]) {
            ZnString name;
            name.appendf("PLAYER%d.PLR", slot);
            return name;
        }
    // Empty means every slot is taken.
    return ZnString();
}
