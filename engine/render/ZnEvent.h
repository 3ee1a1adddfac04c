// ZnEvent: something that can be told about an event by another object.
#pragma once

#include "engine/sound/SoundExport.h"

class ZNVEXEL_API ZnEvent {
public:
    virtual ~ZnEvent();
    // `sender` (may be null) reports event `code`; does nothing unless overridden.
    virtual void OnNotify(ZnEvent* sender, int code);
};
