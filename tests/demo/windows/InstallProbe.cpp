// What the library reads of an unpacked game folder, run from inside it (its
// own folder is the game's RootDir()): the build number from version.dat and
// whether the launcher's logo (logodlg.bmp) reads as a picture.
//
//   installprobe    prints "build NUMBER" and "logo read" or "logo blank"
#include <cstdio>

#include "app/ZnGameApp.h"
#include "platform/dialogs/CDIBStatic.h"

namespace {

class Installation : public ZnGameApp {
public:
    Installation() : ZnGameApp("Gem Catcher") {}
};

}  // namespace

int main()
{
    Installation game;
    CDib logo;
    const bool read = logo.Load(game.RootDir() + "logodlg.bmp");
    std::printf("build %s\nlogo %s\n", game.BuildNumber().c_str(), read ? "read" : "blank");
    return 0;
}
