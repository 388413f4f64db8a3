#pragma once
// An earlier contact that the operator changed and then leaves (a navigation
// key, a band change, the log search, quit) is rescored and stored at once, as
// Enter would, so memory, the file and the totals never disagree.

#include "model/context.h"

namespace teskalo {

// Notes the contact now current as it stands, when the operator comes to it.
void NoteVisitedContact(Context& ctx);
// Before the current contact is left: an earlier contact changed since it was
// noted is rescored and stored, and its line redrawn as stored; one whose
// received number alone changed has its extras stored. A locator that
// cannot be scored goes back to the one stored and an emptied call gets its
// call back, so nothing unscored and no contact without a call is stored.
void LeaveContact(Context& ctx);

}  // namespace teskalo
