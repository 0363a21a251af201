// Fault injection and the critical-error hook, as the file services use
// them. Internal to platform/.
#pragma once
#include <string>

#include "platform/critical.h"

namespace platform::detail {

// 0, or the host errno an injected fault makes this call fail with (the
// fault's count is used up).
int injectedFault(FileCall call, const std::string& hostPath);

// Call the installed handler unless it is running already. False when no
// handler ran (none installed, or a nested failure).
bool raiseCriticalError(const CriticalError& error);

}  // namespace platform::detail
