/*
 * Defines the log pointer that probes share, null until a test sets it.
 */
#include "tests/engine/scene/Probe.h"

namespace vesper::test {
HookLog* Probe::sink = nullptr;
}
