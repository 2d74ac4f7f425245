#pragma once
// Runs the world's routines and delayed calls, once per frame after update().
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace vesper {

class Component;
class GameObject;
struct OperationInfo;

class RoutineScheduler {
public:
    /// Room for the routines and delayed calls of a busy stage is made here, and routine frames
    /// are put by (Routine::reserveFrames), so a first play's frames allocate nothing.
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `r` for `owner` (a component of `object`) and runs its first step now. Returns 0
    /// if it already finished.
    RoutineId start(Routine r, Component* owner, const GameObject* object);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    void stopAll(const GameObject* owner);
    void stopEverything();
    bool isRunning(RoutineId id) const;
    int count(const Component* owner) const;

    /// Calls `op` on `owner` (a component of `object`) once the world's time reaches now + delay.
    void invoke(Component* owner, const GameObject* object, const OperationInfo* op, float delay);
    void cancelInvoke(const Component* owner, const std::string& opName);  // empty name: all
    void cancelInvokes(const GameObject* owner);
    bool isInvoking(const Component* owner, const std::string& opName) const;

    /// Resumes routines whose waits are due, then runs due delayed calls.
    void tick();

    int activeCount() const;
    /// World time of the current frame, seconds.
    double now() const { return time_.time; }

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner = nullptr;
        const GameObject* object = nullptr;
        RoutineId id = 0;
        int64_t suspendedFrame = -1;  ///< frame in which it last suspended
        bool running = false;         ///< inside resume(): stopping is deferred
        bool dead = false;
    };
    struct Call {
        Component* owner;
        const GameObject* object;
        const OperationInfo* op;
        double due;
        bool dead = false;
    };

    void resume(size_t index);
    bool due(const Entry& e) const;
    void kill(Entry& e);
    void compact();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Call> calls_;
    RoutineId nextId_ = 1;
    int depth_ = 0;  // nesting of resume() calls; compaction waits for 0
};

}  // namespace vesper
