// A three-band log typed through the real program, its EDI files written under
// each rule set (RULES chosen in the program) and recounted by a reference
// written from the rules alone (tests/reports/edi_recount.py).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keys/key_codes.h"
#include "reports/edi_parser.h"
#include "support/running_station.h"

namespace teskalo {
namespace {

using test::RunningStation;

const std::vector<std::string> kEdiFiles = {"APRIL_144.EDI", "APRIL_432.EDI", "APRIL_1296.EDI",
                                            "APRIL_2320.EDI", "APRIL_10368.EDI"};

// From JO59JW. 144 MHz: a dupe (portable suffix), the own sub-square, 2599 km
// (capped under the log's rules, not under IARU's), the far side, a dupe in a
// new square. 432 MHz: the same stations again.
// Microwave: 1.3, 2.3 and 10 GHz with one square on several bands and a dupe.
void TypeTheLog(RunningStation& s) {
    s.Contact("QA9AAA", "KP20LE").Contact("QB1XX", "JO59JW").Contact("QA9AAA/P", "KP20LA");
    s.Contact("QD3DX", "IM98AA").Contact("QE4FS", "QF56OD").Contact("QB1XX", "JO60AA");
    s.Contact("QG6MW", "IO91WM");
    s.Keys.Ext(key::kAlt1 + 2);  // 432 MHz
    s.Contact("QA9AAA", "KP20LE").Contact("QB1XX", "JO59JX").Contact("QA9AAA", "KP20LE");
    s.Keys.Ext(key::kAlt1 + 3);  // 1.3 GHz
    s.Contact("QA9AAA", "KP20LE").Contact("QG6MW", "IO91WM");
    s.Keys.Ext(key::kAlt1 + 4);  // 2.3 GHz
    s.Contact("QA9AAA", "KP20LE");
    s.Keys.Ext(key::kAlt1 + 7);  // 10 GHz
    s.Contact("QA9AAA", "KP20LE").Contact("QA9AAA/P", "KP20LE").Contact("QH7JJ", "JO59AA");
}

void WriteEdi(RunningStation& s, bool replace) {
    s.Keys.Type("EDI").Enter();
    for (int i = 0; i < 7; ++i) s.Keys.Enter();
    if (replace) s.Keys.Type("y");
}

// The files as they stand, copied into their own folder for the reference.
std::string KeepEdiFiles(const RunningStation& s, const std::string& folder) {
    const std::string dir = s.Dir.Path() + "/" + folder;
    std::filesystem::create_directory(dir);
    for (const std::string& name : kEdiFiles) {
        EXPECT_TRUE(s.FileExists(name)) << name;
        std::filesystem::copy_file(s.Dir.Path() + "/" + name, dir + "/" + name);
    }
    return dir;
}

struct Recount {
    int Status = -1;
    std::string Output;
};

Recount RunReference(const std::string& rules, const std::string& dir) {
    std::string command = "python3 " TESKALO_SOURCE_DIR "/tests/reports/edi_recount.py " + rules;
    for (const std::string& name : kEdiFiles) command += " '" + dir + "/" + name + "'";
    Recount r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.Output.append(buffer, n);
    r.Status = ::pclose(pipe);
    return r;
}

TEST(RulesRecount, EdiFilesUnderBothRuleSetsAgreeWithAnIndependentRecount) {
    RunningStation s;
    TypeTheLog(s);
    WriteEdi(s, false);
    s.Keys.Type("RULES").Enter().Type("i").Enter();
    WriteEdi(s, true);
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(s.ReadFile("APRIL.SET"),
              "SERIAL=OFF\r\nCONTEST=\r\nSECTION=\r\nTXRX=\r\n"
              "ANTENNA=\r\nANTHEIGHT=\r\nPOWER=\r\nCLUB=\r\nRULES=IARU\r\n");
    EXPECT_EQ(s.Row(1, 7, 18), " RULES IARU ");
    // The IARU files are the last written; the log's own were kept before.
    const std::string iaru = KeepEdiFiles(s, "iaru");

    RunningStation own;
    TypeTheLog(own);
    WriteEdi(own, false);
    EXPECT_EQ(own.Run(), -1);
    const std::string teskalo = KeepEdiFiles(own, "teskalo");

    for (const auto& [rules, dir] : {std::pair{"TESKALO", teskalo}, std::pair{"IARU", iaru}}) {
        SCOPED_TRACE(rules);
        const Recount r = RunReference(rules, dir);
        EXPECT_EQ(r.Status, 0) << r.Output;
        for (const std::string& name : kEdiFiles)
            EXPECT_NE(r.Output.find(name + " " + rules + ": "), std::string::npos) << r.Output;
        EXPECT_EQ(r.Output.find(" differences\n  "), std::string::npos) << r.Output;
        std::printf("%s", r.Output.c_str());
    }

    // Under IARU a contact in the own sub-square scores 1 and nothing is capped.
    const test::EdiFile f144 = test::ParseEdi(s.ReadFile("APRIL_144.EDI"));
    ASSERT_GE(f144.Records.size(), 4u);
    EXPECT_EQ(f144.Records[1][10], "1");
    EXPECT_EQ(f144.Records[3][10], "2599");
    EXPECT_EQ(f144.Value("CWWLs"), "5;0;1");
    EXPECT_EQ(f144.Value("CWWLB"), "0");
}

// A record of 56 bytes: points at 52, bonus at 54.
int16_t PointsOf(const RunningStation& s, const std::string& file, int n) {
    const std::string r = s.ReadFile(file).substr(static_cast<size_t>(n - 1) * 56, 56);
    return static_cast<int16_t>(static_cast<uint8_t>(r[52]) | static_cast<uint8_t>(r[53]) << 8);
}

const std::vector<std::string> kLogFiles = {"APRIL.144", "APRIL.432", "APRIL.~MI", "APRIL.SET"};

// The next start of the program on the files the last one left.
void TakeFiles(const RunningStation& from, RunningStation& to) {
    for (const std::string& f : kLogFiles)
        if (from.FileExists(f)) to.WriteFile(f, from.ReadFile(f));
}

TEST(RulesRecount, ChangingTheRulesRewritesEveryBandFileAndBackAgainRestoresIt) {
    RunningStation typed;
    TypeTheLog(typed);
    typed.Keys.Ext(key::kAlt1 + 1);  // back to 144 MHz: the microwave file is on disk only
    EXPECT_EQ(typed.Run(), -1);

    RunningStation iaru;
    TakeFiles(typed, iaru);
    iaru.Keys.Type("RULES").Enter().Type("i").Enter();
    EXPECT_EQ(iaru.Run(), -1);
    EXPECT_EQ(PointsOf(iaru, "APRIL.144", 2), 1);     // the own sub-square
    EXPECT_EQ(PointsOf(iaru, "APRIL.144", 4), 2599);  // no cap
    EXPECT_EQ(PointsOf(iaru, "APRIL.~MI", 4), 786);   // 10 GHz: no band factor
    EXPECT_EQ(iaru.Ctx.Log.Slot(1).Bonus, 0);
    EXPECT_EQ(iaru.Row(12, 74, 78), "20488");  // the panel's total follows
    EXPECT_EQ(iaru.Row(16, 74, 78), "    0");
    // And the log window: contact 4 on its third line, uncapped and without bonus.
    EXPECT_NE(iaru.Row(12, 2, 60).find("IM98AA SSB 2599    0"), std::string::npos);

    // The next start keeps the rules; back to the log's own, every file is as typed.
    RunningStation back;
    TakeFiles(iaru, back);
    back.Keys.Type("RULES").Enter().Type("t").Enter();
    EXPECT_EQ(back.Run(), -1);
    for (const char* f : {"APRIL.144", "APRIL.432", "APRIL.~MI"})
        EXPECT_EQ(back.ReadFile(f), typed.ReadFile(f)) << f;
    EXPECT_EQ(back.Row(1, 7, 22), std::string(16, '\xCD'));
    EXPECT_NE(back.ReadFile("APRIL.SET").find("RULES=TESKALO\r\n"), std::string::npos);
}

}  // namespace
}  // namespace teskalo
