// One libFuzzer program per reader; VESPER_FUZZ_TARGET names the function of fuzz/Targets.h.
#include "fuzz/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vesper::fuzz::VESPER_FUZZ_TARGET(data, size);
    return 0;
}
