/*
 * Exercises the function key messages from the key press to the Morse on the key line. SendFKey
 * queues a message, where a macro such as %1 waits until the keyer reaches it, so tests read
 * Queue() before the ticks run and Sent() after Drain(). Other tests cover what a new message does
 * to one still going out: cut it, replace it or follow it.
 */
#include "keyer/fkey_messages.h"

#include <gtest/gtest.h>

#include "app/field_editor.h"
#include "keyer/cq_loop.h"
#include "keyer/cw_abbreviate.h"
#include "keyer/send_queue.h"
#include "message_fixture.h"

namespace teskalo::test {
namespace {

constexpr uint8_t kF2 = key::kF1 + 1, kF3 = key::kF1 + 2;
const std::string kMark(1, kEndOfLoopMark);

using FKeyMessagesTest = MessageFixture;

// With the flag on, 9 becomes N, 0 becomes T and the result is cut to six characters, so 1090
// gives 1TNT.
TEST(CwAbbreviateTest, CutsNinesAndZerosOnlyWhenOn) {
    struct Case {
        const char* In;
        bool On;
        const char* Out;
    };
    const Case cases[] = {
        {"599", true, "5NN"},   {"509", true, "5TN"},
        {"1090", true, "1TNT"}, {"12345678", true, "123456"},
        {"599", false, "599"},  {"1090", false, "1090"},
        {"", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CwAbbreviate(c.In, c.On).Str(), c.Out) << c.In;
}

TEST_F(FKeyMessagesTest, MacrosExpandWhenTheyReachTheFront) {
    struct Case {
        const char* Message;
        bool Abbrev;
        const char* Number;
        const char* Sent;
    };
    // %1 gives the call, %2 the report and %3 the serial number. The number is padded to three
    // digits before its zeros are cut, so 7 becomes 007 and then TT7. An undefined pair such as %4
    // or %A is removed whole.
    const Case cases[] = {
        {"%1 %2", true, "   7", "QB2CD 5NN"},
        {"%1 %2", false, "   7", "QB2CD 599"},
        {"%3", true, "   7", "TT7"},
        {"%3", false, "  90", "090"},
        {"%3", true, "", ""},  // no serial number: nothing
        {"%4E", true, "   7", "E"},
        {"%AE", true, "   7", "E"},
        {"% E", true, "   7", "E"},
        {"E%", true, "   7", "E"},  // a "%" at the very end goes alone
    };
    for (const Case& c : cases) {
        Line.clear();
        Ctx().Entry.AbbrevOn = c.Abbrev;
        Qso().Number = c.Number;
        Ctx().Station.FKeyMessages[1] = c.Message;
        SendFKey(Ctx(), kF2);
        Drain();
        EXPECT_EQ(Sent(), c.Sent) << c.Message << " abbrev " << c.Abbrev;
    }
}

TEST_F(FKeyMessagesTest, AWaitingMacroTakesTheCallTypedMeanwhile) {
    Ctx().Station.FKeyMessages[1] = "%1";
    SendFKey(Ctx(), kF3);
    SendFKey(Ctx(), kF2);
    EXPECT_EQ(Queue(), "TU  QA1AB %1 ");
    Tick(50);
    // The call changes while %1 still waits in the queue; expanding it when it was queued would
    // have sent QB2CD.
    Qso().Call = "QC3EF";
    Drain();
    EXPECT_EQ(Sent(), "TU QA1AB QC3EF");
}

TEST_F(FKeyMessagesTest, InsertSendsTheExchangeWithTheCallAccelerated) {
    Ctx().Station.CwAcceleration = 10;
    SendFKey(Ctx(), key::kInsert);
    EXPECT_EQ(Queue(), "+QB2CD  5NN -JO59JW");
    EXPECT_TRUE(Ctx().Entry.CallSent);
    Drain();
    EXPECT_EQ(Sent(), "QB2CD 5NN JO59JW");
    // Q is dash dash dot dash at speed 42; J is dot dash dash dash at 32.
    const std::vector<int> marks = Marks();
    ASSERT_GE(marks.size(), 20u);
    // At 32 + 10 = 42 a dash is 900 / 42 = 21 ticks and a dot 300 / 42 = 7; after the minus sign,
    // speed 32 gives 28 and 9.
    EXPECT_EQ(marks[0], 21);
    EXPECT_EQ(marks[2], 7);
    const size_t j = marks.size() - 24;  // J O 5 9 J W: 4+3+5+5+4+3 marks
    EXPECT_EQ(marks[j], 9);
    EXPECT_EQ(marks[j + 1], 28);
}

// A dupe gets no exchange: the waiting TEST is replaced by the call and the F9 text, with no plus
// or minus sign around the call.
TEST_F(FKeyMessagesTest, InsertForADupeSendsTheCallWithoutSpacesAndF9) {
    Qso().Call = "QB2 CD";
    Ctx().Entry.DupeFlag = true;
    Ctx().Keyer.CwSendQueue = "TEST";
    SendFKey(Ctx(), key::kInsert);
    EXPECT_EQ(Queue(), "QB2CD SRI QSO B4 ");
    Drain();
    EXPECT_EQ(Sent(), "QB2CD SRI QSO B4");
}

// The mark is not sent as Morse. Reaching it sets the timer to 0, and with the loop off no further
// call follows.
TEST_F(FKeyMessagesTest, F1WithTheLoopOffSendsOnceAndItsMarkResetsTheTimer) {
    K().CqTimer = 77;
    SendFKey(Ctx(), key::kF1);
    EXPECT_EQ(Queue(), "CQ TEST  QA1AB  QA1AB" + kMark);
    Drain();
    EXPECT_EQ(Sent(), "CQ TEST QA1AB QA1AB");
    EXPECT_EQ(K().CqTimer, 0);
    Tick(5000);
    EXPECT_TRUE(K().CwSendQueue.Empty());
}

TEST_F(FKeyMessagesTest, F3CutsACqCallAndPausesTheLoop) {
    ToggleCqLoop(Ctx(), "");
    SendFKey(Ctx(), key::kF1);
    Tick(40);
    ASSERT_TRUE(KeyIsDown() || K().CwSendQueue.Size() > 10);
    SendFKey(Ctx(), kF3);
    EXPECT_FALSE(KeyIsDown());
    EXPECT_TRUE(K().CqLoopPaused);
    EXPECT_EQ(Queue(), " TU  QA1AB ");
    Line.clear();
    Drain();
    EXPECT_EQ(Sent(), "TU QA1AB");
    Tick(3000);  // paused: no CQ call comes back
    EXPECT_TRUE(K().CwSendQueue.Empty());
}

TEST_F(FKeyMessagesTest, F2DuringF3FollowsIt) {
    Ctx().Station.FKeyMessages[1] = "TEST";
    SendFKey(Ctx(), kF3);
    Tick(60);
    // F3's text is not a CQ call, so F2 is added behind it and does not cut it.
    SendFKey(Ctx(), kF2);
    Drain();
    EXPECT_EQ(Sent(), "TU QA1AB TEST");
}

TEST_F(FKeyMessagesTest, DupeNoticeCutsAMessageButLeavesAnIdleKeyerAlone) {
    DupeNotice(Ctx());
    EXPECT_TRUE(K().CwSendQueue.Empty());
    SendFKey(Ctx(), kF3);
    Tick(30);
    DupeNotice(Ctx());
    EXPECT_EQ(Queue(), "  SRI QSO B4 ");
    EXPECT_FALSE(KeyIsDown());
}

// The first letter of a call stops a CQ call, not a message sent on purpose.
TEST_F(FKeyMessagesTest, TypingACallStopsOnlyTheCqCall) {
    ToggleCqLoop(Ctx(), "");
    SendFKey(Ctx(), key::kF1);
    Tick(40);
    Qso().Call = "";
    H.Keys.Type("Q").Enter();
    uint8_t row = 1;
    CallFieldEditor(Ctx(), 14, row, 10, Qso().Call);
    EXPECT_TRUE(K().CwSendQueue.Empty());
    EXPECT_FALSE(KeyIsDown());
    EXPECT_TRUE(K().CqLoopPaused);

    SendFKey(Ctx(), kF3);
    Tick(40);
    H.Keys.Type("B").Enter();
    CallFieldEditor(Ctx(), 14, row, 10, Qso().Call);
    // Only the tail is compared, because the 40 ticks have already taken some characters off the
    // front.
    EXPECT_EQ(Queue().substr(Queue().size() - 4), "1AB ");

    // F1 resumes the loop: after its mark the next call comes by itself.
    Drain();
    SendFKey(Ctx(), key::kF1);
    EXPECT_FALSE(K().CqLoopPaused);
    Drain();
    Tick(11 * 62);
    EXPECT_FALSE(K().CwSendQueue.Empty());
}

}  // namespace
}  // namespace teskalo::test
