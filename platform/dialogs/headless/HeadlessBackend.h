// The headless back end: dialogs are shown to nobody; the test driver
// (HeadlessDriver.h) plays the user.
#pragma once

#include <memory>

#include "platform/dialogs/DialogBackend.h"

std::unique_ptr<ZnDialogBackend> MakeHeadlessBackend();
