/*
 * Defines the log pointer that probes share, null until a test sets it.
 */
#include "tests/engine/scene/HookProbe.h"

namespace vesper::test {
HookLog* HookProbe::sink = nullptr;
}
