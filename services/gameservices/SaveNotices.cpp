/*
 * Turns failure reports into the one notice on display, where serial_ grows with each notice
 * accepted, so a reader can tell a new one from the last.
 */
#include "services/gameservices/SaveNotices.h"

namespace vesper {

const char* saveNoticeText(SaveNotice notice) {
    switch (notice) {
        case SaveNotice::NotSaved:
            return "NOT SAVED - WILL RETRY";
        case SaveNotice::Offline:
            return "OFFLINE - PROGRESS KEPT ON THIS DEVICE";
        case SaveNotice::AnotherCopy:
            return "ANOTHER COPY IS RUNNING - NOT SAVING";
        case SaveNotice::None:
            break;
    }
    return "";
}

void SaveNotices::post(SaveNotice notice) {
    if (notice == SaveNotice::None) return;
    // While another copy holds the folder every save fails for that reason: say that one.
    if (notice == SaveNotice::AnotherCopy) copyHoldsFolder_ = true;
    if (notice == SaveNotice::NotSaved && copyHoldsFolder_) notice = SaveNotice::AnotherCopy;
    const double now = world().time().time;
    // With a notice posted at 100 s, the same one at 104 s is dropped without moving postedAt_,
    // and at 110 s it counts as new.
    if (notice == latest_ && serial_ > 0 && now - postedAt_ < kRepeatSeconds) return;
    latest_ = notice;
    postedAt_ = now;
    ++serial_;
}

void postSaveNotice(World& world, SaveNotice notice) {
    if (auto* notices = world.system<SaveNotices>()) notices->post(notice);
}

}  // namespace vesper
