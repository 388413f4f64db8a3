#include "platform/term/terminal.h"

// ncursesw: wide characters (cchar_t, wget_wch) need the XSI extensions.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <term.h>  // tputs; its capability macros are not used here
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/keys/key_reader.h"
#include "platform/term/emergency_terminal.h"
#include "platform/term/terminal_glyphs.h"
#include "platform/term/terminal_output.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {
namespace {

// Set by the signal handlers, read by the keyboard. A signal handler can reach
// nothing else, so these flags live outside the objects.
volatile std::sig_atomic_t gPendingSignal = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gContinued = 0;
// The thread that reads the keyboard, set before the handlers are installed.
pthread_t gKeyboardThread{};
// The key wait's wake event, set before the handlers are installed: a signal
// that comes just before the wait begins still ends it.
volatile std::sig_atomic_t gWakeFd = -1;

void SignalWakeFd() {
    const int saved = errno;
    const uint64_t one = 1;
    if (gWakeFd >= 0 && write(gWakeFd, &one, sizeof one) < 0) {
        // A counter at its limit: the waiter wakes anyway.
    }
    errno = saved;
}

// A signal taken by another thread (the tick thread) is passed on, so that the
// keyboard's waiting read returns at once and the main loop sees the flag.
void WakeKeyboardThread(int signal) {
    SignalWakeFd();
    if (!pthread_equal(pthread_self(), gKeyboardThread)) pthread_kill(gKeyboardThread, signal);
}

void OnSignal(int signal) {
    gPendingSignal = signal;
    WakeKeyboardThread(signal);
}

void OnStopSignal(int signal) {
    gStopRequested = 1;
    WakeKeyboardThread(signal);
}

void OnContinue(int signal) {
    gContinued = 1;
    WakeKeyboardThread(signal);
}

// Every signal whose default action ends the process, except the crashes
// (the crash handler's): each ends the run as a confirmed quit does. Not
// SIGXFSZ, which is ignored (the write then fails and is told), nor SIGPIPE.
// The real-time signals are those the C library leaves free (it keeps the
// first few below SIGRTMIN for itself).
std::vector<int> ExitSignals() {
    std::vector<int> signals{SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
                             SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT, SIGXCPU};
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
    return signals;
}

// Set on SIGWINCH. Our own handler rather than the library's: the library
// would look at the new size in the middle of an update, when its descriptor
// points at the capture file (terminal_output.h).
volatile std::sig_atomic_t gResized = 0;

void OnResizeSignal(int) {
    gResized = 1;
    SignalWakeFd();
}

// While output waits for a held terminal the key wait looks at least this
// often, so that the wait hook sees the stall.
constexpr int kStalledWaitMs = 100;
// Without a wake event the clock written by the tick is shown this often.
constexpr int kUnwokenWaitMs = 100;
// An idle hook (news from the rig and rotator links) is asked this often.
constexpr int kIdleHookMs = 100;
constexpr int kSignalledIdleHookMs = 1000;
// The widest run of changed cells (the clock's eight and some) written in place.
constexpr int kLongestRunInPlace = 16;
// xterm's metaSendsEscape (DECSET 1036): Alt sends Esc before the key instead
// of setting bit 8. The user's own setting is saved first (XTSAVE) and put
// back at every way out (XTRESTORE); terminals that do not know them ignore them.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeBack = "\x1b[?1036r";
// The last output at the end of the run gets this long to reach the terminal.
constexpr std::chrono::milliseconds kFinalDrain{500};
// Key codes of the library are searched up to here (its extended keys are
// numbered from KEY_MAX on, a few hundred of them).
constexpr int kLastLibraryKeyCode = KEY_MAX + 1024;

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey)
// to the ANSI order of the terminal's first eight colours.
constexpr std::array<short, 8> kPcToAnsi{0, 4, 2, 6, 1, 5, 3, 7};
// The VGA palette in the xterm 256-colour cube and grey ramp, so the screen
// looks like a PC's whatever the terminal's own 16-colour theme is.
constexpr std::array<short, 16> kPcTo256{16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};

enum class ColourMode { Mono, Eight, Sixteen, Palette256 };

struct CellLook {
    attr_t Attrs = A_NORMAL;
    short Pair = 0;
    bool Blank = false;  // foreground equals background: nothing to see
};

// The changed cells of a refresh when they are one short run of plain
// characters in one colour on one row, as the clock's change is.
using Cells = std::array<Cell, kScreenColumns * kScreenRows>;

struct ChangedRun {
    bool Fits = false;
    int Row = 0, First = 0, Last = 0;
    uint8_t Attr = 0;
};

// What the terminal is in now, as our own output left it: the cursor and the
// pen (attributes, colours, character set). Each is unknown once the library
// has written, or where the terminal may have moved the cursor itself.
struct TermPen {
    enum class Charset { Unknown, Text, Lines };
    attr_t Attrs = A_NORMAL;
    short Fg = -1, Bg = -1;  // -1: the terminal's default, as after sgr0
    Charset Set = Charset::Unknown;
};
struct TermState {
    int Row = -1, Col = -1;  // -1: unknown
    std::optional<TermPen> Pen;
    bool CursorAt(int row, int col) const { return Row == row && Col == col; }
};

// tputs hands each byte to a function of one argument and nothing else; the
// text it collects into is named here for the length of one call, on the
// calling thread only.
thread_local std::string* tCollecting = nullptr;

int CollectByte(int ch) {
    tCollecting->push_back(static_cast<char>(ch));
    return ch;
}

// A terminfo string with its padding done as this terminal needs it ("$<2>"
// is a delay, never text), appended to `out`.
void AppendCap(std::string& out, const char* cap) {
    if (cap == nullptr) return;
    tCollecting = &out;
    tputs(cap, 1, CollectByte);
    tCollecting = nullptr;
}

const char* Capability(const char* name) {
    char* s = tigetstr(name);
    return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Only the character type is taken from the environment: number formatting
// elsewhere in the program must not follow the user's locale. The terminal
// is taken to be in the locale's character set: an 8-bit terminal under
// LANG=C or an ISO 8859 locale reads UTF-8 bytes as C1 controls.
void SelectLocale() {
    std::setlocale(LC_CTYPE, "");
}

bool Meta8Wanted() {
    const char* value = std::getenv("TESKALO_META8");
    return value && std::strcmp(value, "1") == 0;
}

// The locale has the character, and writing it sends no control.
bool LocaleShows(char32_t ch) {
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return false;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) != static_cast<size_t>(-1);
}

// The characters of a single-byte locale's bytes.
TermCharset LocaleCharset() {
    TermCharset charset;
    charset.Utf8 = LocaleIsUtf8();
    charset.Meta8 = Meta8Wanted();
    if (charset.Utf8) return charset;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t ch = 0;
        std::mbstate_t state{};
        if (std::mbrtowc(&ch, &byte, 1, &state) == 1) charset.Bytes[b] = static_cast<char32_t>(ch);
    }
    return charset;
}

}  // namespace

struct Terminal::Impl : TermInputSource {
    Impl(ScreenArray& s, const Console& c) : screen(s), console(c) {}

    ScreenArray& screen;
    const Console& console;
    SCREEN* term = nullptr;
    bool started = false;
    ColourMode colourMode = ColourMode::Mono;
    TerminalOutput output;
    GlyphTable glyphs = UnicodeGlyphs();

    // What the terminal shows now, to send only the changes.
    Cells shown{};
    bool fullRedraw = true;
    uint64_t shownGeneration = 0;
    CursorShape shownShape = CursorShape::Underline;
    bool shapeKnown = false;

    int height = 0, width = 0;
    bool tooSmall = false;
    bool messageShown = false;

    const char* setCursorStyle = nullptr;  // DECSCUSR, when the terminal has it
    const char* resetCursorStyle = nullptr;
    std::string cursorStyleToSend;  // after the update it belongs to

    // The capabilities our own output uses, every one sent through tputs.
    const char* cursorAddress = nullptr;  // cup
    const char* columnAddress = nullptr;  // hpa
    const char* cursorRight = nullptr;    // cuf
    const char* cursorRight1 = nullptr;   // cuf1
    const char* saveCursor = nullptr;     // sc: also the pen, on the terminals that have it
    const char* restoreCursor = nullptr;  // rc
    const char* normalColour = nullptr;   // sgr0
    const char* boldOn = nullptr;
    const char* blinkOn = nullptr;
    const char* reverseOn = nullptr;
    const char* setForeground = nullptr;
    const char* setBackground = nullptr;
    const char* linesOn = nullptr;   // smacs
    const char* linesOff = nullptr;  // rmacs
    bool normalEndsLines = false;    // sgr0 also leaves the line-drawing set
    bool lastCellScrolls = false;    // auto margins without the newline glitch
    TermState state;

    // Ends a WaitKey's wait: the clock tick, a link with news, a signal.
    WakeEvent wake;
    // Poll saw input: a read that then finds nothing counts as failed early.
    bool inputExpected = false;

    KeyReader reader{*this};
    // Given back by the crash handler when the program cannot do it.
    EmergencyTerminal emergency;
    std::vector<int> exitSignals = ExitSignals();
    std::vector<struct sigaction> savedActions = std::vector<struct sigaction>(exitSignals.size());
    struct sigaction savedResizeAction {};
    struct sigaction savedStopAction {};
    struct sigaction savedContinueAction {};
    std::function<void()> beforeStop;

    void Open();
    void SetUpInput();
    void TakeOverKeyDecoding();
    void SetUpCharset();
    void SetUpColours();
    void SetUpCursorStyle();
    void PrepareEmergencyReset();
    void HandBack();
    void InstallSignals();
    void RestoreSignals();
    void InstallResizeSignal();
    void Close();
    void StopProcess();
    void RedrawAfterContinue();

    CellLook LookOf(uint8_t attr) const;
    short PairOf(int fg, int bg) const;
    void MoveTo(std::string& out, TermState& st, int row, int col) const;
    void SetPen(std::string& out, TermState& st, uint8_t attr, bool lineDrawing) const;
    void PutCell(std::string& out, TermState& st, int col, int row, Cell cell) const;
    std::string DrawChanges(const Cells& now, TermState& st, int cursorCol, int cursorRow) const;
    bool Plain(Cell cell, uint8_t attr) const;
    ChangedRun FindChangedRun(const Cells& now) const;
    std::optional<std::string> RunInPlace(const Cells& now, TermState& st,
                                          const ChangedRun& run) const;
    void HandBackPen();
    void ClearThroughLibrary();
    void ShowCursor(int col, int row, CursorShape shape);
    void ApplyCursorShape(CursorShape shape);
    bool UpdateSize();
    void ShowEnlargeMessage();
    void Refresh();
    void Update(const std::function<void()>& draw);
    void OnResize();

    int earlyFailures = 0;
    void NoteFailedRead(int timeoutMs, std::chrono::steady_clock::duration took);
    void NoteEarlyFailure();
    void WaitForInput(int timeoutMs);
    TermInput Next(int timeoutMs) override;
};

// ---- start and stop ----

void Terminal::Impl::Open() {
    SelectLocale();
    FILE* out = output.Open(STDOUT_FILENO);
    if (!out) throw std::runtime_error("cannot write to the terminal");
    sigaction(SIGWINCH, nullptr, &savedResizeAction);
    emergency.SaveModes(STDOUT_FILENO);  // before the library changes them
    term = newterm(nullptr, out, stdin);
    if (!term) {
        emergency.Disarm();
        output.Close();
        throw std::runtime_error("cannot use this terminal (is TERM set?)");
    }
    set_term(term);
    started = true;
    SetUpInput();
    SetUpCharset();
    SetUpColours();
    SetUpCursorStyle();
    PrepareEmergencyReset();
    InstallSignals();
    InstallResizeSignal();
    output.Queue(kMetaSendsEscapeOn);
    fullRedraw = true;
    shapeKnown = false;
    UpdateSize();
}

void Terminal::Impl::SetUpInput() {
    // raw, not cbreak: Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z are keys of the PC keyboard.
    raw();
    noecho();
    // Without nonl Enter would arrive as 10, the code of Ctrl-Enter.
    nonl();
    // The keypad-transmit mode stays the library's to switch (also after a
    // stop and resume), but the bytes are decoded by our own reader.
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    // The reader tells Esc from Alt by its own wait.
    set_escdelay(0);
    TakeOverKeyDecoding();
}

// The keys the terminal's description names go to our reader, and the
// library's own decoding of them is switched off: it would deliver the keys
// it knows and leave the rest as loose bytes.
void Terminal::Impl::TakeOverKeyDecoding() {
    for (int code = KEY_MIN; code <= kLastLibraryKeyCode; ++code) {
        const char* name = keyname(code);
        std::optional<PcKey> key = name ? DecodeKeyName(name) : std::nullopt;
        for (int count = 0;; ++count) {
            char* bytes = keybound(code, count);
            if (!bytes) break;
            if (key) reader.AddSequence(bytes, *key);
            std::free(bytes);
        }
        keyok(code, FALSE);  // every binding of the code
    }
}

void Terminal::Impl::SetUpCharset() {
    const TermCharset charset = LocaleCharset();
    reader.SetCharset(charset);
    glyphs = charset.Utf8 ? UnicodeGlyphs() : LocaleGlyphs(LocaleShows);
}

void Terminal::Impl::SetUpColours() {
    colourMode = ColourMode::Mono;
    if (!has_colors() || start_color() == ERR) return;
    const int needed = 1 + 16 * 8;
    if (COLORS >= 256 && COLOR_PAIRS >= needed)
        colourMode = ColourMode::Palette256;
    else if (COLORS >= 16 && COLOR_PAIRS >= needed)
        colourMode = ColourMode::Sixteen;
    else
        colourMode = ColourMode::Eight;
    const int foregrounds = colourMode == ColourMode::Eight ? 8 : 16;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < foregrounds; ++fg) {
            short pair = PairOf(fg, bg);
            if (pair == 0) continue;
            short f = colourMode == ColourMode::Palette256 ? kPcTo256[fg]
                      : fg < 8                             ? kPcToAnsi[fg]
                               : static_cast<short>(kPcToAnsi[fg - 8] + 8);
            short b = colourMode == ColourMode::Palette256 ? kPcTo256[bg] : kPcToAnsi[bg];
            init_pair(pair, f, b);
        }
}

void Terminal::Impl::SetUpCursorStyle() {
    setCursorStyle = Capability("Ss");
    resetCursorStyle = Capability("Se");
    cursorAddress = Capability("cup");
    columnAddress = Capability("hpa");
    cursorRight = Capability("cuf");
    cursorRight1 = Capability("cuf1");
    saveCursor = Capability("sc");
    restoreCursor = Capability("rc");
    normalColour = Capability("sgr0");
    boldOn = Capability("bold");
    blinkOn = Capability("blink");
    reverseOn = Capability("rev");
    setForeground = Capability("setaf");
    setBackground = Capability("setab");
    linesOn = Capability("smacs");
    linesOff = Capability("rmacs");
    normalEndsLines = normalColour && linesOff && std::strstr(normalColour, linesOff);
    lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    state = {};
}

// What the end of the run sends (normal colours, the cursor back, the keypad's
// normal mode, the shell's screen), formatted now: a crash can format nothing.
// CAN first ends an escape sequence the crash cut off.
void Terminal::Impl::PrepareEmergencyReset() {
    std::string bytes = "\x18";
    for (const char* cap : {Capability("sgr0"), resetCursorStyle, Capability("cnorm"),
                            Capability("rmkx"), Capability("rmcup")})
        if (cap) AppendCap(bytes, cap);  // padding applied, never sent as text
    bytes += kMetaSendsEscapeBack;       // the operator's own Alt setting back
    emergency.SetResetBytes(bytes);
}

void Terminal::Impl::InstallSignals() {
    gPendingSignal = 0;
    gStopRequested = 0;
    gContinued = 0;
    gKeyboardThread = pthread_self();
    gWakeFd = wake.Fd();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a waiting read returns at once and the keyboard sees the flag.
    action.sa_flags = 0;
    action.sa_handler = OnSignal;
    for (size_t i = 0; i < exitSignals.size(); ++i)
        sigaction(exitSignals[i], &action, &savedActions[i]);
    // In place of the library's own stop handler: the key line must go up first.
    action.sa_handler = OnStopSignal;
    sigaction(SIGTSTP, &action, &savedStopAction);
    action.sa_handler = OnContinue;
    sigaction(SIGCONT, &action, &savedContinueAction);
}

void Terminal::Impl::RestoreSignals() {
    for (size_t i = 0; i < exitSignals.size(); ++i)
        sigaction(exitSignals[i], &savedActions[i], nullptr);
    sigaction(SIGTSTP, &savedStopAction, nullptr);
    sigaction(SIGCONT, &savedContinueAction, nullptr);
    gWakeFd = -1;
}

// What the end of the run and a stop give back: the colours, the cursor's
// shape, the operator's own Alt setting, the cursor on the last line (the
// library's idea of it is ours no more: from anywhere). A held terminal must
// not keep the program from ending, so the output is drained with a limit.
void Terminal::Impl::HandBack() {
    HandBackPen();
    if (resetCursorStyle) {
        std::string reset;
        AppendCap(reset, resetCursorStyle);
        output.Queue(reset);
    }
    output.Queue(kMetaSendsEscapeBack);
    output.Capture([] {
        curs_set(1);
        mvcur(-1, -1, LINES - 1, 0);
    });
    output.Drain(kFinalDrain);
}

// The terminal is given back as at the end of the run, the process stops, and
// when it continues the next refresh takes the terminal over again.
void Terminal::Impl::StopProcess() {
    HandBack();
    endwin();
    std::fflush(stdout);
    raise(SIGSTOP);
    RedrawAfterContinue();
}

// Whatever the shell did to the terminal meanwhile, the program's modes come
// back and the whole screen is sent again.
void Terminal::Impl::RedrawAfterContinue() {
    gContinued = 0;
    output.Queue(kMetaSendsEscapeOn);
    UpdateSize();
    fullRedraw = true;
    shapeKnown = false;
    messageShown = false;
    Refresh();
}

void Terminal::Impl::InstallResizeSignal() {
    gResized = 0;
    struct sigaction action {};
    action.sa_handler = OnResizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // a waiting read returns at once
    sigaction(SIGWINCH, &action, nullptr);
}

void Terminal::Impl::Close() {
    if (!started) return;
    started = false;
    emergency.Disarm();  // given back here, in order
    HandBack();
    endwin();
    delscreen(term);
    term = nullptr;
    output.Close();
    sigaction(SIGWINCH, &savedResizeAction, nullptr);
    RestoreSignals();
}

// ---- drawing ----

short Terminal::Impl::PairOf(int fg, int bg) const {
    int pair = colourMode == ColourMode::Eight ? 1 + fg + 8 * bg : 1 + fg + 16 * bg;
    return pair < COLOR_PAIRS ? static_cast<short>(pair) : 0;
}

CellLook Terminal::Impl::LookOf(uint8_t attr) const {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    CellLook look;
    if (attr & 0x80) look.Attrs |= A_BLINK;
    switch (colourMode) {
        case ColourMode::Mono:
            if (fg & 8) look.Attrs |= A_BOLD;
            if (bg != 0) look.Attrs |= A_REVERSE;
            look.Blank = (fg & 7) == bg;
            break;
        case ColourMode::Eight:
            if (fg & 8) look.Attrs |= A_BOLD;
            fg &= 7;
            // Same colour on same colour shows nothing; drawn as a blank it
            // needs no pair of its own (light grey on light grey has none).
            if (fg == bg && !(attr & 0x08)) {
                look.Blank = true;
                fg = bg == 0 ? 7 : 0;
            }
            look.Pair = PairOf(fg, bg);
            // Too few pairs (64 on many 8-colour entries): keep the text readable.
            if (look.Pair == 0) look.Pair = PairOf(bg == 0 ? 7 : 0, bg);
            break;
        case ColourMode::Sixteen:
        case ColourMode::Palette256:
            look.Pair = PairOf(fg, bg);
            break;
    }
    return look;
}

// The cheapest way from where the cursor is to (row, col).
void Terminal::Impl::MoveTo(std::string& out, TermState& st, int row, int col) const {
    if (st.CursorAt(row, col)) return;
    std::string best;
    AppendCap(best, tiparm(cursorAddress, row, col));
    auto consider = [&best](const char* cap) {
        std::string candidate;
        AppendCap(candidate, cap);
        if (cap && !candidate.empty() && candidate.size() < best.size()) best = candidate;
    };
    if (st.Row == row && st.Col >= 0) {
        if (columnAddress) consider(tiparm(columnAddress, col));
        if (col == st.Col + 1) consider(cursorRight1);
        if (col > st.Col && cursorRight) consider(tiparm(cursorRight, col - st.Col));
    }
    out += best;
    st.Row = row;
    st.Col = col;
}

// Puts the terminal into the look of `attr`, sending only what differs: a
// reset only where an attribute must go, a colour only where it changes.
void Terminal::Impl::SetPen(std::string& out, TermState& st, uint8_t attr, bool lineDrawing) const {
    const CellLook look = LookOf(attr);
    short fg = -1, bg = -1;
    if (look.Pair != 0) pair_content(look.Pair, &fg, &bg);
    const bool mustReset = !st.Pen || (st.Pen->Attrs & ~look.Attrs) != 0 ||
                           (look.Pair == 0 && (st.Pen->Fg != -1 || st.Pen->Bg != -1));
    if (mustReset) {
        AppendCap(out, normalColour);
        const TermPen::Charset set = st.Pen && !normalEndsLines ? st.Pen->Set
                                     : normalEndsLines          ? TermPen::Charset::Text
                                                                : TermPen::Charset::Unknown;
        st.Pen = TermPen{A_NORMAL, -1, -1, set};
    }
    TermPen& pen = *st.Pen;
    const std::array<std::pair<attr_t, const char*>, 3> modes{
        {{A_BOLD, boldOn}, {A_BLINK, blinkOn}, {A_REVERSE, reverseOn}}};
    for (const auto& [mode, cap] : modes)
        if ((look.Attrs & mode) && !(pen.Attrs & mode)) AppendCap(out, cap);
    pen.Attrs = look.Attrs;
    if (fg >= 0 && fg != pen.Fg && setForeground) AppendCap(out, tiparm(setForeground, fg));
    if (bg >= 0 && bg != pen.Bg && setBackground) AppendCap(out, tiparm(setBackground, bg));
    pen.Fg = fg;
    pen.Bg = bg;
    const TermPen::Charset want = lineDrawing ? TermPen::Charset::Lines : TermPen::Charset::Text;
    if (pen.Set != want) AppendCap(out, lineDrawing ? linesOn : linesOff);
    pen.Set = want;
}

void Terminal::Impl::PutCell(std::string& out, TermState& st, int col, int row, Cell cell) const {
    // Writing the last cell would scroll the screen on such a terminal.
    if (lastCellScrolls && row == kScreenRows - 1 && col == kScreenColumns - 1) return;
    const CellLook look = LookOf(cell.Attr);
    const Glyph& glyph = glyphs[cell.Char];
    std::string bytes;
    bool lineDrawing = false;
    if (!look.Blank && glyph.Type == Glyph::Kind::LineDrawing) {
        // The terminal's own line-drawing set, or the library's stand-in for it.
        const chtype ch = NCURSES_ACS(glyph.Acs);
        lineDrawing = (ch & A_ALTCHARSET) != 0 && linesOn != nullptr;
        bytes.push_back(static_cast<char>(ch & A_CHARTEXT));
    } else {
        char mb[MB_LEN_MAX];
        std::mbstate_t mbs{};
        const wchar_t wc = look.Blank ? L' ' : static_cast<wchar_t>(glyph.Char);
        const size_t n = std::wcrtomb(mb, wc, &mbs);
        bytes = n == static_cast<size_t>(-1) ? std::string("?") : std::string(mb, n);
    }
    MoveTo(out, st, row, col);
    SetPen(out, st, cell.Attr, lineDrawing);
    out += bytes;
    // At the right edge the terminal may wait to wrap: where the cursor is then is its own.
    if (++st.Col >= kScreenColumns) st = TermState{-1, -1, st.Pen};
}

// Every changed cell (every cell after a clear), then the cursor to where the
// console has it. Updates `st`; `shown` is left to the caller.
std::string Terminal::Impl::DrawChanges(const Cells& now, TermState& st, int cursorCol,
                                        int cursorRow) const {
    std::string out;
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) {
            const Cell cell = now[row * kScreenColumns + col];
            if (!fullRedraw && cell == shown[row * kScreenColumns + col]) continue;
            PutCell(out, st, col, row, cell);
        }
    MoveTo(out, st, cursorRow, cursorCol);
    return out;
}

// A character the run writes as it is, in the run's colour.
bool Terminal::Impl::Plain(Cell cell, uint8_t attr) const {
    return cell.Attr == attr && cell.Char >= 0x20 && cell.Char < 0x7F && !LookOf(attr).Blank;
}

ChangedRun Terminal::Impl::FindChangedRun(const Cells& now) const {
    ChangedRun run;
    bool any = false;
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) {
            const Cell cell = now[row * kScreenColumns + col];
            if (cell == shown[row * kScreenColumns + col]) continue;
            if (any && row != run.Row) return {};
            if (!any) run = ChangedRun{false, row, col, col, cell.Attr};
            any = true;
            run.Last = col;
        }
    if (!any || run.Last - run.First >= kLongestRunInPlace) return {};
    for (int col = run.First; col <= run.Last; ++col)
        if (!Plain(now[run.Row * kScreenColumns + col], run.Attr)) return {};
    run.Fits = true;
    return run;
}

// The clock's second away from the cursor: the run's colour first, then save
// the cursor, move, the characters, restore. The colour goes before the save,
// so the terminal stays in it whether the restore brings back the pen or not:
// the next second needs no colour, and the next typed character pays for its
// own colour once.
std::optional<std::string> Terminal::Impl::RunInPlace(const Cells& now, TermState& st,
                                                      const ChangedRun& run) const {
    if (!saveCursor || !restoreCursor || !cursorAddress) return std::nullopt;
    std::string out;
    SetPen(out, st, run.Attr, false);
    AppendCap(out, saveCursor);
    AppendCap(out, tiparm(cursorAddress, run.Row, run.First));
    for (int col = run.First; col <= run.Last; ++col) {
        const Cell cell = now[run.Row * kScreenColumns + col];
        out.push_back(static_cast<char>(cell.Char));
    }
    AppendCap(out, restoreCursor);
    return out;
}

// Before the library writes: it believes the terminal in its normal colour
// and its own character set.
void Terminal::Impl::HandBackPen() {
    if (state.Pen && state.Pen->Attrs == A_NORMAL && state.Pen->Fg < 0 && state.Pen->Bg < 0 &&
        state.Pen->Set == TermPen::Charset::Text) {
        state = {};
        return;
    }
    std::string out;
    AppendCap(out, normalColour);
    if (!normalEndsLines) AppendCap(out, linesOff);
    output.Queue(out);
    state = {};
}

// A whole redraw starts from a screen the library has cleared (and, after a
// stop, with the modes it sets again).
void Terminal::Impl::ClearThroughLibrary() {
    Update([] {
        werase(stdscr);
        clearok(curscr, TRUE);
    });
}

void Terminal::Impl::ApplyCursorShape(CursorShape shape) {
    if (shapeKnown && shape == shownShape) return;
    shownShape = shape;
    shapeKnown = true;
    if (shape == CursorShape::Hidden) {
        curs_set(0);
        return;
    }
    if (setCursorStyle) {
        // DECSCUSR 3: blinking underline, 1: blinking block, as the PC cursor blinks.
        // Sent by us after the update: the library would keep it until it ends.
        curs_set(1);
        cursorStyleToSend.clear();
        AppendCap(cursorStyleToSend, tiparm(setCursorStyle, shape == CursorShape::Block ? 1 : 3));
    } else {
        curs_set(shape == CursorShape::Block ? 2 : 1);
    }
}

// Reads the terminal's size; true when it changed.
bool Terminal::Impl::UpdateSize() {
    int h = 0, w = 0;
    getmaxyx(stdscr, h, w);
    if (h == height && w == width) return false;
    height = h;
    width = w;
    tooSmall = h < kScreenRows || w < kScreenColumns;
    fullRedraw = true;
    messageShown = false;
    shapeKnown = false;
    return true;
}

void Terminal::Impl::ShowEnlargeMessage() {
    if (messageShown) return;
    messageShown = true;
    const std::string texts[] = {
        "Please enlarge the terminal to at least 80 x 25",
        "(now " + std::to_string(width) + " x " + std::to_string(height) + ")"};
    shapeKnown = false;
    Update([&] {
        werase(stdscr);
        clearok(curscr, TRUE);
        int row = 0;
        // Wrapped by hand so a very narrow terminal still shows all of it.
        for (const std::string& text : texts)
            for (size_t pos = 0; pos < text.size() && row < height && width > 0; pos += width)
                mvwaddnstr(stdscr, row++, 0, text.c_str() + pos, width);
        curs_set(0);
    });
}

// One update of the terminal: drawn into the library's screen, written to the
// capture file, offered to the terminal without waiting.
void Terminal::Impl::Update(const std::function<void()>& draw) {
    // After a stop the first update restores the terminal's modes: that must
    // reach the terminal itself, not the capture file.
    if (isendwin()) reset_prog_mode();
    HandBackPen();
    output.Capture([&] {
        draw();
        wnoutrefresh(stdscr);
        doupdate();
    });
    output.Pump();
}

void Terminal::Impl::Refresh() {
    if (!started) return;
    // What another thread wrote before this point is drawn now, or once the
    // terminal has taken the last update.
    wake.Clear();
    // The terminal has not taken the last update: the changes wait, and are
    // sent together once it has.
    if (!output.Pump()) return;
    UpdateSize();
    if (tooSmall) {
        ShowEnlargeMessage();
        return;
    }
    // Read before drawing: a change made meanwhile leaves the next refresh work to do.
    const uint64_t generation = screen.Generation();
    const int col = std::clamp(console.CursorScreenColumn(), 0, kScreenColumns - 1);
    const int row = std::clamp(console.CursorScreenRow(), 0, kScreenRows - 1);
    const CursorShape shape = console.GetCursorShape();
    const bool shapeStays = shapeKnown && shape == shownShape;
    const bool cursorStays = !fullRedraw && state.CursorAt(row, col) && shapeStays;
    if (cursorStays && generation == shownGeneration) return;
    if (fullRedraw) ClearThroughLibrary();
    // One picture of the screen for the whole refresh: the clock tick writes on.
    Cells now;
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenColumns; ++c) now[r * kScreenColumns + c] = screen.Get(c, r);
    TermState drawn = state;
    std::string out = DrawChanges(now, drawn, col, row);
    if (cursorStays) {
        TermState inPlace = state;
        const ChangedRun run = FindChangedRun(now);
        std::optional<std::string> alone = run.Fits ? RunInPlace(now, inPlace, run) : std::nullopt;
        if (alone && alone->size() < out.size()) {
            out = std::move(*alone);
            drawn = inPlace;
        }
    }
    shown = now;
    fullRedraw = false;
    state = drawn;
    output.Queue(out);
    if (!shapeStays) {
        output.Capture([&] { ApplyCursorShape(shape); });
        output.Queue(cursorStyleToSend);
        cursorStyleToSend.clear();
    }
    output.Pump();
    shownGeneration = generation;
}

void Terminal::Impl::OnResize() {
    // Only a real change: the library announces every resize it is told of
    // with a resize key of its own, which would bring us back here.
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        is_term_resized(size.ws_row, size.ws_col))
        resizeterm(size.ws_row, size.ws_col);
    // Resized windows count as changed, and the library would redraw them
    // itself, straight to the terminal, on the next read: hand them over.
    wnoutrefresh(stdscr);
    // All that was shown is gone.
    UpdateSize();
    fullRedraw = true;
    messageShown = false;
}

// ---- input ----

// A read that fails long before its timeout, again and again, means the
// terminal is gone (end of input, a revoked tty): leave as on a hang-up rather
// than spin.
void Terminal::Impl::NoteFailedRead(int timeoutMs, std::chrono::steady_clock::duration took) {
    if (std::exchange(inputExpected, false)) {
        NoteEarlyFailure();  // poll saw input, the read found none
        return;
    }
    if (timeoutMs <= 0 || took >= std::chrono::milliseconds(timeoutMs / 2)) {
        earlyFailures = 0;
        return;
    }
    NoteEarlyFailure();
}

void Terminal::Impl::NoteEarlyFailure() {
    constexpr int kFailuresMeaningHangUp = 20;
    if (++earlyFailures >= kFailuresMeaningHangUp && gPendingSignal == 0) gPendingSignal = SIGHUP;
}

// Waits up to timeoutMs (negative: without end) for the terminal to send a
// byte, for the wake event, for a signal and, while output waits, for the
// terminal to take more of it. Reads nothing: the keyboard reads next.
void Terminal::Impl::WaitForInput(int timeoutMs) {
    if (!started) return;
    const bool outputWaits = output.Pending();
    if (outputWaits)
        timeoutMs = timeoutMs < 0 ? kStalledWaitMs : std::min(timeoutMs, kStalledWaitMs);
    if (wake.Fd() < 0)
        timeoutMs = timeoutMs < 0 ? kUnwokenWaitMs : std::min(timeoutMs, kUnwokenWaitMs);
    std::array<pollfd, 3> fds{{{STDIN_FILENO, POLLIN, 0}, {wake.Fd(), POLLIN, 0}, {-1, 0, 0}}};
    if (outputWaits) fds[2] = {output.WriterFd(), POLLOUT, 0};
    // Interrupted by a signal (a resize, a stop, an exit signal): the keyboard looks.
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        if (gPendingSignal == 0) gPendingSignal = SIGHUP;
        return;
    }
    if (fds[0].revents & POLLIN) inputExpected = true;
}

// One byte as the terminal sent it (the library decodes nothing), or a resize.
TermInput Terminal::Impl::Next(int timeoutMs) {
    if (!started) return {};
    const TermInput resized{TermInput::Kind::Resize, 0};
    if (gResized) {
        gResized = 0;
        return resized;
    }
    wtimeout(stdscr, timeoutMs < 0 ? -1 : timeoutMs);
    auto begin = std::chrono::steady_clock::now();
    const int result = wgetch(stdscr);
    if (result == ERR) {
        if (gResized) {
            gResized = 0;
            return resized;
        }
        NoteFailedRead(timeoutMs, std::chrono::steady_clock::now() - begin);
        return {};
    }
    earlyFailures = 0;
    inputExpected = false;
    if (result == KEY_RESIZE) return resized;
    if (result < 0 || result > 0xFF) return {};
    return {TermInput::Kind::Byte, static_cast<uint8_t>(result)};
}

// ---- Terminal ----

Terminal::Terminal(ScreenArray& screen, const Console& console)
    : impl_(std::make_unique<Impl>(screen, console)) {}

Terminal::~Terminal() {
    Stop();
}

void Terminal::Start() {
    if (!impl_->started) impl_->Open();
}

void Terminal::Stop() {
    impl_->Close();
}

bool Terminal::Started() const {
    return impl_->started;
}

void Terminal::Refresh() {
    impl_->Refresh();
}

bool Terminal::TooSmall() const {
    return impl_->started && impl_->tooSmall;
}

std::chrono::milliseconds Terminal::OutputStalledFor() const {
    return impl_->output.StalledFor();
}

bool Terminal::TakeEightBitAltSeen() {
    return impl_->reader.TakeEightBitAltSeen();
}

int Terminal::PendingSignal() {
    return gPendingSignal;
}

void Terminal::SetBeforeStop(std::function<void()> beforeStop) {
    impl_->beforeStop = std::move(beforeStop);
}

void Terminal::ServeStopAndContinue() {
    if (!impl_->started) return;
    if (gStopRequested) {
        gStopRequested = 0;
        if (impl_->beforeStop) impl_->beforeStop();
        impl_->StopProcess();
    }
    if (gContinued) impl_->RedrawAfterContinue();  // stopped from outside (SIGSTOP)
}

// ---- TerminalKeyboard ----

namespace {

void ThrowOnSignal() {
    if (int signal = Terminal::PendingSignal()) throw SignalExit{signal};
}

}  // namespace

WakeEvent& Terminal::Wake() {
    return impl_->wake;
}

const EmergencyTerminal& Terminal::Emergency() const {
    return impl_->emergency;
}

bool TerminalKeyboard::ReadOnce(int timeoutMs) {
    if (!terminal_.Started()) throw std::logic_error("keyboard read before Terminal::Start");
    KeyEvent event = terminal_.impl_->reader.Read(timeoutMs);
    if (event.Type == KeyEvent::Kind::Resize) {
        terminal_.impl_->OnResize();
        terminal_.Refresh();
        return true;
    }
    if (event.Type != KeyEvent::Kind::Key) return false;
    // While the terminal is too small the operator cannot see what a key would do.
    typeAhead_.Add(event.Key, terminal_.TooSmall());
    return true;
}

PcKey TerminalKeyboard::WaitKey() {
    for (bool woken = false;; woken = true) {
        terminal_.ServeStopAndContinue();
        ThrowOnSignal();
        if (std::optional<PcKey> key = typeAhead_.Take(terminal_.TooSmall())) return *key;
        if (woken && IdleHookWantsNews()) return Ext(key::kOutsideNews);
        terminal_.Refresh();
        if (waitHook_) waitHook_(terminal_.OutputStalledFor());
        // What the library has read already poll cannot see: taken first.
        if (ReadOnce(0)) continue;
        // An idle hook asks for news at least every 100 ms, once a second
        // when its news comes with the wake event.
        int every = waitEveryMs_ > 0 ? waitEveryMs_ : -1;
        const int hookMs = idleSignalled_ ? kSignalledIdleHookMs : kIdleHookMs;
        if (HasIdleHook()) every = every > 0 ? std::min(every, hookMs) : hookMs;
        terminal_.impl_->WaitForInput(every);
    }
}

bool TerminalKeyboard::Poll() {
    terminal_.ServeStopAndContinue();
    ThrowOnSignal();
    if (typeAhead_.Ready(terminal_.TooSmall())) return true;
    terminal_.Refresh();
    // A loop that polls (the screen saver) must not hide a stall; the end of
    // one is left to WaitKey, where the screen is the program's own again.
    if (waitHook_ && terminal_.OutputStalledFor().count() > 0)
        waitHook_(terminal_.OutputStalledFor());
    if (!terminal_.Started()) return false;
    // Resizes and dropped inputs are consumed; stop at the first key or when nothing waits.
    while (ReadOnce(0))
        if (typeAhead_.Ready(terminal_.TooSmall())) return true;
    return false;
}

}  // namespace teskalo
