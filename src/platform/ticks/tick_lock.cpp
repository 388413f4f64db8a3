/*
 * Calls the pacer only with the mutex held: just after taking it and just before giving it back.
 */
#include "platform/ticks/tick_lock.h"

#include "platform/ticks/tick_pacer.h"

namespace teskalo {

void TickLock::lock() {
    mutex_.lock();
    if (pacer_) pacer_->OnMainLock();
}

void TickLock::unlock() {
    if (pacer_) pacer_->OnMainUnlock();
    mutex_.unlock();
}

bool TickLock::try_lock() {
    if (!mutex_.try_lock()) return false;
    if (pacer_) pacer_->OnMainLock();
    return true;
}

}  // namespace teskalo
