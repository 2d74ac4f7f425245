// What Box2D's own common/b2_settings.cpp holds, which this build leaves out: its version, its
// memory and log functions (memory through Box2DHeap.h here) and its world dump to a file.
#include <stdarg.h>
#include <stdio.h>

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include "Box2DHeap.h"

b2Version b2_version = {2, 4, 0};

void* b2Alloc_Default(int32 size) {
    return vesper::box2dHeap::allocate(size);
}

void b2Free_Default(void* mem) {
    vesper::box2dHeap::release(mem);
}

void b2Log_Default(const char* string, va_list args) {
    vprintf(string, args);
}

namespace {
FILE* dumpFile = nullptr;
}  // namespace

void b2OpenDump(const char* fileName) {
    b2Assert(dumpFile == nullptr);
    dumpFile = fopen(fileName, "w");
}

void b2Dump(const char* string, ...) {
    if (dumpFile == nullptr) return;
    va_list args;
    va_start(args, string);
    vfprintf(dumpFile, string, args);
    va_end(args);
}

void b2CloseDump() {
    if (dumpFile) fclose(dumpFile);
    dumpFile = nullptr;
}
