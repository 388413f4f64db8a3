#pragma once
// Contacts of other positions put straight into a context, as the link leaves
// them after a poll.

#include <string>

#include "model/band_table.h"
#include "model/context.h"
#include "net/net_wire.h"

namespace teskalo::test {

// `r` logged by `position` as its contact `number` on the band of r's label.
inline void AddOtherContact(Context& ctx, const std::string& position, int number, QsoRecord r) {
    const int band = BandOfLabel(r.Band.Str());
    r.Number = NumberText(number);
    ctx.Net.Others[FormatNetKey({position, band, number})] = {position, band, number, r};
}

}  // namespace teskalo::test
