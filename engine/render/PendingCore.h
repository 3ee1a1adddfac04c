// Core-library operations the kernel uses whose headers have not landed yet.
// Weak stand-ins (PendingCore.cpp) until the core library defines them; this
// file goes away then.
#pragma once

bool OpenWithDesktop(const char* target);
