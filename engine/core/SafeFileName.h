// A name of the game's choosing (its own name, a marker's) as one file name
// the platform's file system takes, the same every run. Internal to the core
// library; each platform's AppFolders.cpp picks its rules.
//
// On every platform "/", "\" and NUL become "_", and "", "." and ".." get a
// "_" in front: these names map as they always did. Where the platform has
// further rules (Windows: the characters < > : " | ? * and controls, trailing
// dots and spaces (but one final dot after a letter, which Windows drops as
// it always did: "Gems." is "Gems"), the device names CON, PRN, AUX, NUL, COM1-9 and LPT1-9
// with or without an extension), each such character becomes "_", a device
// name gets a "_" in front, and then "-" and eight hexadecimal digits of a
// hash of the whole name are added, so that two games whose names differ only
// there keep apart: "Who Wants Gems?" is "Who Wants Gems_-<hash>". A name
// longer than a file name may be (255 bytes on Linux, 255 UTF-16 units on
// Windows) is cut at 200 bytes (never inside a
// character) and given the same hash.
#pragma once

#include <string>
#include <string_view>

enum class FileNameRules { Posix, Windows };

std::string SafeFileName(std::string_view name, FileNameRules rules);
