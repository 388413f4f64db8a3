// The NET popup's totals: this position's from its band log files, the other
// positions' from their contacts, the station's added up per band.

#include "app/net_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/locator.h"
#include "support/harness.h"
#include "support/other_positions.h"

namespace teskalo {
namespace {

// Fields not set here keep the defaults of QsoRecord. The band is spelled as a record holds it,
// such as "10 G", while the popup prints "10 GHz".
QsoRecord Contact(const std::string& call, const std::string& band, const std::string& loc,
                  int16_t points) {
    QsoRecord r;
    r.Call = call;
    r.Band = band;
    r.Loc = loc;
    r.Points = points;
    return r;
}

// Records are joined with no header or separator, so their position alone divides them and any odd
// bytes at the end form an incomplete record.
std::string FileOf(const std::vector<QsoRecord>& records) {
    std::string bytes;
    for (const QsoRecord& r : records) {
        RecordBytes b = SerializeQso(r);
        bytes.append(b.begin(), b.end());
    }
    return bytes;
}

TEST(NetPopup, TotalsPerBandAndPositionWithTheStationsSum) {
    test::Harness h;
    h.Ctx.Log.LogName = "APRIL";
    h.Ctx.Net.Config.Position = "A";
    h.WriteFile("APRIL.144", FileOf({Contact("QA1AA", "144M", "JO70FD", 500),
                                     Contact("QA1AB", "144M", EmptyLocatorMark, 0)}));
    // The microwave file holds several bands; a cut last record is left out.
    h.WriteFile("APRIL.~MI", FileOf({Contact("QA1AC", "1.3G", "JO60AA", 300),
                                     Contact("QA1AD", "10 G", "JO60AA", 400)}) +
                                 "cut");
    test::AddOtherContact(h.Ctx, "B", 1, Contact("QA2AA", "144M", "JO70AB", 700));
    test::AddOtherContact(h.Ctx, "B", 2, Contact("QA2AB", "144M", "JO61AA", 100));
    test::AddOtherContact(h.Ctx, "C", 1, Contact("QA3AA", "432M", "JN79AA", 900));
    h.Ctx.Net.Lines = {"B: QA9AAA on 432.210"};

    const std::vector<std::string> lines =
        NetPopupLines(h.Ctx, NetState{true, "connection lost", 1, 3, "", {}, ""});
    const std::vector<std::string> expected = {
        "Position A   link UP   to send 1   others' contacts 3",
        "Last failure: connection lost",
        "",
        "BAND     POSITION           QSOs   POINTS   LOC",
        "144MHz   A                     2      500     1",
        "         B                     2      800     2",
        "         (station)             4     1300     2",  // JO70 counts once
        "432MHz   C                     1      900     1",
        "1.3GHz   A                     1      300     1",
        "10 GHz   A                     1      400     1",
        "ALL      (station)             7     2900     5",
        "",
        "Talk lines and messages, the last at the end:",
        "B: QA9AAA on 432.210",
    };
    EXPECT_EQ(lines, expected);
}

// What NET shows of the link: the servers without their secrets, and every
// warning the link keeps.
TEST(NetPopup, TheLinkLinesShowNoSecretAndEveryWarning) {
    test::Harness h;
    h.Ctx.Log.LogName = "APRIL";
    h.Ctx.Net.Config.Position = "A";
    h.Ctx.Net.Config.Urls = {"tls://pos-a:s3cret-pw@10.0.0.5:4222", "nats://T0KEN42@10.0.0.6:4222"};
    h.Ctx.Net.Config.Secrets = {"s3cret-pw", "pos-a:s3cret-pw", "T0KEN42"};
    NetState state{false,
                   "send: Timeout",
                   2,
                   0,
                   "position A belongs to station 00c0ffee12345678",
                   {"bucket entries expire after 20 s"},
                   "this clock is 3600 s ahead of the server's"};
    const std::vector<std::string> lines = NetPopupLines(h.Ctx, state);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "Position A   link DOWN   to send 2   others' contacts 0",
                        "Servers tls://pos-a:***@10.0.0.5:4222,nats://***@10.0.0.6:4222",
                        "Publishing STOPPED: position A belongs to station 00c0ffee12345678",
                        "Warning: bucket entries expire after 20 s",
                        "Warning: this clock is 3600 s ahead of the server's",
                        "Last failure: send: Timeout",
                    }));
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
        EXPECT_EQ(l.find("T0KEN"), std::string::npos) << l;
    }
}

TEST(NetPopup, WithoutANetworkTheBottomLineSaysSo) {
    test::Harness h;
    NetPopup(h.Ctx);
    EXPECT_NE(h.Row(25).find("No network: TESKALO_NET is not set"), std::string::npos);
    // The refusal must leave no popup open.
    EXPECT_EQ(h.Ctx.Popups.Depth(), 0u);
}

}  // namespace
}  // namespace teskalo
