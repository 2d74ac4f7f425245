/*
 * Keeps suspended coroutines and delayed calls in two vectors and advances the due ones from
 * tick(), routines first. A routine enters through start(), which takes over its handle and runs
 * it to its first suspension; the awaitables leave the wait condition in the promise, where due()
 * reads it. Stopping or cancelling marks an entry dead, and compact() erases dead entries only
 * while depth_ is 0, so indices stay valid during a tick or a nested resume.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace vesper {
namespace {
// Waits compare world times summed from frame durations; allow for their rounding so that 60
// frames of 1/60 s count as a full second.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    entries_.reserve(512);
    calls_.reserve(256);
    Routine::reserveFrames(16, 1024);
    // Tops up only what the call above left short: size classes up to 1024 bytes already hold at
    // least 16 frames, so this adds up to 4 each for 1088 to 2048 bytes.
    Routine::reserveFrames(4, 2048);
}

RoutineScheduler::~RoutineScheduler() {
    stopEverything();
}

RoutineId RoutineScheduler::start(Routine r, Component* owner, const GameObject* object) {
    if (!r.valid()) return 0;
    Routine::Handle h = r.release();
    h.promise().scheduler = this;
    Entry e;
    e.handle = h;
    e.owner = owner;
    e.object = object;
    e.id = nextId_++;
    // Id 0 means "no routine", so the counter skips it when it wraps around.
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back(e);
    const RoutineId id = e.id;
    resume(entries_.size() - 1);
    // A routine that ended in its first step may be erased already or, inside a nested start,
    // still be listed as dead; both give 0.
    return isRunning(id) ? id : 0;
}

void RoutineScheduler::resume(size_t index) {
    Routine::Handle h = entries_[index].handle;
    const RoutineId id = entries_[index].id;
    auto& p = h.promise();
    // Clears the previous wait so that only the condition set by the next co_await counts.
    p.waitFrame = false;
    p.until = nullptr;
    p.wakeAt = time_.time;
    entries_[index].running = true;
    ++depth_;
    h.resume();  // may start other routines: entries_ may grow and move
    --depth_;
    // Looked up again by id, since index and references into entries_ may be stale after the
    // resume.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& x) { return x.id == id; });
    if (it == entries_.end()) return;
    it->running = false;
    it->suspendedFrame = time_.frameCount;
    if (h.done() || it->dead) kill(*it);
    if (depth_ == 0) compact();
}

bool RoutineScheduler::due(const Entry& e) const {
    if (e.dead || e.running) return false;
    const auto& p = e.handle.promise();
    // Strictly less: a routine that suspended in frame 10 is due from frame 11.
    if (p.waitFrame) return e.suspendedFrame < time_.frameCount;
    if (p.until) return (*p.until)();
    return p.wakeAt <= time_.time + kTimeEpsilon;
}

void RoutineScheduler::kill(Entry& e) {
    // A coroutine can't be destroyed while it executes, as when a routine stops itself; resume()
    // calls kill() again after it suspends.
    if (e.running) {
        e.dead = true;  // destroyed once it suspends
        return;
    }
    if (e.handle) e.handle.destroy();
    e.handle = nullptr;
    e.dead = true;
}

void RoutineScheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.dead && !e.running; }),
                   entries_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }),
                 calls_.end());
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id && !e.dead) kill(e);
    if (depth_ == 0) compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && !e.dead) kill(e);
    if (depth_ == 0) compact();
}

void RoutineScheduler::stopAll(const GameObject* owner) {
    for (auto& e : entries_)
        if (e.object == owner && !e.dead) kill(e);
    if (depth_ == 0) compact();
}

void RoutineScheduler::stopEverything() {
    for (auto& e : entries_)
        if (!e.dead) kill(e);
    for (auto& c : calls_) c.dead = true;
    if (depth_ == 0) compact();
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    for (const auto& e : entries_)
        if (e.id == id) return !e.dead;
    return false;
}

int RoutineScheduler::count(const Component* owner) const {
    int n = 0;
    for (const auto& e : entries_) n += e.owner == owner && !e.dead;
    return n;
}

int RoutineScheduler::activeCount() const {
    int n = 0;
    for (const auto& e : entries_) n += !e.dead;
    return n;
}

void RoutineScheduler::invoke(Component* owner, const GameObject* object, const OperationInfo* op,
                              float delay) {
    if (!owner || !op) return;
    calls_.push_back({owner, object, op, time_.time + delay});
}

void RoutineScheduler::cancelInvoke(const Component* owner, const std::string& opName) {
    for (auto& c : calls_)
        if (c.owner == owner && (opName.empty() || c.op->name == opName)) c.dead = true;
}

void RoutineScheduler::cancelInvokes(const GameObject* owner) {
    for (auto& c : calls_)
        if (c.object == owner) c.dead = true;
}

bool RoutineScheduler::isInvoking(const Component* owner, const std::string& opName) const {
    for (const auto& c : calls_)
        if (!c.dead && c.owner == owner && (opName.empty() || c.op->name == opName)) return true;
    return false;
}

void RoutineScheduler::tick() {
    // Only routines that exist now take part; those started during the tick ran their first step.
    const size_t n = entries_.size();
    // Holds off compaction for both loops, so entries appended meanwhile land past n or m and wait
    // for a later tick.
    ++depth_;
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        // Each routine is looked at once per tick, so a wait of 0 never resumes twice in a frame.
        if (due(entries_[i])) resume(i);
    }
    const size_t m = calls_.size();
    for (size_t i = 0; i < m && i < calls_.size(); ++i) {
        if (calls_[i].dead || calls_[i].due > time_.time + kTimeEpsilon) continue;
        // Copied and marked dead before the call, because the operation may invoke() again and
        // reallocate calls_; a repeat with delay 0 then runs next tick.
        Call c = calls_[i];
        calls_[i].dead = true;
        c.op->call(*c.owner, OpArg::none());
    }
    --depth_;
    compact();
}

}  // namespace vesper
