// The printer as the toolkit reports it: the number of ports and the ready
// bit of the first one.
#include "platform/printer.h"
#include "ui/window.h"

int printerCount() { return platform::printerCount(); }

int printerStatusOk() { return platform::printerReady() ? 1 : 0; }
