/*
 * Gives ZnEvent its destructor and a default handler that ignores notifications.
 */
#include "engine/render/ZnEvent.h"

ZnEvent::~ZnEvent() = default;
void ZnEvent::OnNotify(ZnEvent*, int) {}
