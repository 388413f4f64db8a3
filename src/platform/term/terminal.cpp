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

#include "platform/keys/key_decoder.h"
#include "platform/keys/key_reader.h"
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

constexpr std::array<int, 4> kExitSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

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
struct ChangedRun {
    bool Fits = false;
    int Row = 0, First = 0, Last = 0;
    uint8_t Attr = 0;
};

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
    std::array<Cell, kScreenColumns * kScreenRows> shown{};
    bool fullRedraw = true;
    uint64_t shownGeneration = 0;
    int shownColumn = -1, shownRow = -1;
    CursorShape shownShape = CursorShape::Underline;
    bool shapeKnown = false;

    int height = 0, width = 0;
    bool tooSmall = false;
    bool messageShown = false;

    const char* setCursorStyle = nullptr;  // DECSCUSR, when the terminal has it
    const char* resetCursorStyle = nullptr;
    std::string cursorStyleToSend;  // after the update it belongs to

    // Writing a run in place: save the cursor, move, the characters, restore.
    const char* saveCursor = nullptr;
    const char* restoreCursor = nullptr;
    const char* cursorAddress = nullptr;
    const char* normalColour = nullptr;  // sgr0
    // The colour (PC attribute) the terminal is left in after each update, so
    // that a run in it needs no colour of its own; `resting`: the terminal is
    // in it now, while the library believes it in its normal colour.
    std::optional<uint8_t> restAttr;
    bool resting = false;

    // Ends a WaitKey's wait: the clock tick, a link with news, a signal.
    WakeEvent wake;
    // Poll saw input: a read that then finds nothing counts as failed early.
    bool inputExpected = false;

    KeyReader reader{*this};
    std::array<struct sigaction, kExitSignals.size()> savedActions{};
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
    void InstallSignals();
    void RestoreSignals();
    void InstallResizeSignal();
    void Close();
    void StopProcess();
    void RedrawAfterContinue();

    CellLook LookOf(uint8_t attr) const;
    short PairOf(int fg, int bg) const;
    cchar_t TextCharOf(Cell cell) const;
    void DrawCell(int col, int row, Cell cell);
    void DrawChanges();
    bool Plain(Cell cell, uint8_t attr) const;
    ChangedRun FindChangedRun() const;
    bool WriteRunInPlace(const ChangedRun& run);
    std::optional<std::string> ColourSequence(uint8_t attr) const;
    void RestInColour();
    void LeaveRestingColour();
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
    term = newterm(nullptr, out, stdin);
    if (!term) {
        output.Close();
        throw std::runtime_error("cannot use this terminal (is TERM set?)");
    }
    set_term(term);
    started = true;
    SetUpInput();
    SetUpCharset();
    SetUpColours();
    SetUpCursorStyle();
    InstallSignals();
    InstallResizeSignal();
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
    saveCursor = Capability("sc");
    restoreCursor = Capability("rc");
    cursorAddress = Capability("cup");
    normalColour = Capability("sgr0");
    restAttr.reset();
    resting = false;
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
    for (size_t i = 0; i < kExitSignals.size(); ++i)
        sigaction(kExitSignals[i], &action, &savedActions[i]);
    // In place of the library's own stop handler: the key line must go up first.
    action.sa_handler = OnStopSignal;
    sigaction(SIGTSTP, &action, &savedStopAction);
    action.sa_handler = OnContinue;
    sigaction(SIGCONT, &action, &savedContinueAction);
}

void Terminal::Impl::RestoreSignals() {
    for (size_t i = 0; i < kExitSignals.size(); ++i)
        sigaction(kExitSignals[i], &savedActions[i], nullptr);
    sigaction(SIGTSTP, &savedStopAction, nullptr);
    sigaction(SIGCONT, &savedContinueAction, nullptr);
    gWakeFd = -1;
}

// The terminal is given back as at the end of the run, the process stops, and
// when it continues the next refresh takes the terminal over again.
void Terminal::Impl::StopProcess() {
    LeaveRestingColour();
    if (resetCursorStyle) output.Queue(resetCursorStyle);
    output.Capture([] { curs_set(1); });
    output.Drain(kFinalDrain);
    endwin();
    std::fflush(stdout);
    raise(SIGSTOP);
    RedrawAfterContinue();
}

// Whatever the shell did to the terminal meanwhile, the program's modes come
// back and the whole screen is sent again.
void Terminal::Impl::RedrawAfterContinue() {
    gContinued = 0;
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
    LeaveRestingColour();
    if (resetCursorStyle) output.Queue(resetCursorStyle);
    output.Capture([] { curs_set(1); });
    // A held terminal must not keep the program from ending.
    output.Drain(kFinalDrain);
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

// A cell whose glyph is text (not the line-drawing set).
cchar_t Terminal::Impl::TextCharOf(Cell cell) const {
    const CellLook look = LookOf(cell.Attr);
    wchar_t text[2] = {static_cast<wchar_t>(look.Blank ? U' ' : glyphs[cell.Char].Char), 0};
    cchar_t cc;
    setcchar(&cc, text, look.Attrs, look.Pair, nullptr);
    return cc;
}

void Terminal::Impl::DrawCell(int col, int row, Cell cell) {
    CellLook look = LookOf(cell.Attr);
    const Glyph& glyph = glyphs[cell.Char];
    // The bottom-right cell reports an error (the cursor cannot advance) but is drawn.
    if (!look.Blank && glyph.Type == Glyph::Kind::LineDrawing) {
        mvwaddch(stdscr, row, col, NCURSES_ACS(glyph.Acs) | look.Attrs | COLOR_PAIR(look.Pair));
        return;
    }
    cchar_t cc = TextCharOf(cell);
    mvwadd_wch(stdscr, row, col, &cc);
}

void Terminal::Impl::DrawChanges() {
    if (fullRedraw) {
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) {
            Cell cell = screen.Get(col, row);
            Cell& old = shown[row * kScreenColumns + col];
            if (!fullRedraw && cell == old) continue;
            DrawCell(col, row, cell);
            old = cell;
        }
    fullRedraw = false;
}

// A character the run writes as it is, in the run's colour.
bool Terminal::Impl::Plain(Cell cell, uint8_t attr) const {
    return cell.Attr == attr && cell.Char >= 0x20 && cell.Char < 0x7F && !LookOf(attr).Blank;
}

ChangedRun Terminal::Impl::FindChangedRun() const {
    ChangedRun run;
    bool any = false;
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenColumns; ++col) {
            Cell cell = screen.Get(col, row);
            if (cell == shown[row * kScreenColumns + col]) continue;
            if (any && row != run.Row) return {};
            if (!any) run = ChangedRun{false, row, col, col, cell.Attr};
            any = true;
            run.Last = col;
        }
    if (!any || run.Last - run.First >= kLongestRunInPlace) return {};
    for (int col = run.First; col <= run.Last; ++col)
        if (!Plain(screen.Get(col, run.Row), run.Attr)) return {};
    run.Fits = true;
    return run;
}

// Save the cursor, move, the characters, restore the cursor: a dozen bytes
// for the clock's second, queued like every update. The library's picture of
// the screen is kept in step by hand: stdscr as always, and curscr (what it
// believes the terminal shows) without moving its cursor.
bool Terminal::Impl::WriteRunInPlace(const ChangedRun& run) {
    const int n = run.Last - run.First + 1;
    std::array<Cell, kLongestRunInPlace> cells{};
    std::string out = saveCursor;
    out.append(tiparm(cursorAddress, run.Row, run.First));
    for (int i = 0; i < n; ++i) {
        cells[i] = screen.Get(run.First + i, run.Row);  // the clock tick may have moved on
        if (!Plain(cells[i], run.Attr)) return false;
        out.push_back(static_cast<char>(glyphs[cells[i].Char].Char));
    }
    out.append(restoreCursor);
    output.Queue(out);
    output.Pump();
    int y = 0, x = 0, curY = 0, curX = 0;
    getyx(stdscr, y, x);
    getyx(curscr, curY, curX);
    for (int i = 0; i < n; ++i) {
        const int col = run.First + i;
        DrawCell(col, run.Row, cells[i]);
        cchar_t cc = TextCharOf(cells[i]);
        mvwadd_wchnstr(curscr, run.Row, col, &cc, 1);
        shown[run.Row * kScreenColumns + col] = cells[i];
    }
    wmove(curscr, curY, curX);
    // Handed on untouched, or the next key read would refresh (and so reset
    // the colour and move the cursor) of its own accord.
    wmove(stdscr, y, x);
    wnoutrefresh(stdscr);
    return true;
}

// The bytes that put the terminal from any colour into `attr`; none when the
// terminal lacks a capability for it.
std::optional<std::string> Terminal::Impl::ColourSequence(uint8_t attr) const {
    if (!normalColour || !saveCursor || !restoreCursor || !cursorAddress) return std::nullopt;
    const CellLook look = LookOf(attr);
    std::string out = normalColour;
    const std::array<std::pair<attr_t, const char*>, 3> modes{
        {{A_BOLD, "bold"}, {A_BLINK, "blink"}, {A_REVERSE, "rev"}}};
    for (const auto& [mode, name] : modes) {
        if (!(look.Attrs & mode)) continue;
        const char* cap = Capability(name);
        if (!cap) return std::nullopt;
        out.append(cap);
    }
    if (look.Pair == 0) return out;
    short fg = 0, bg = 0;
    const char* setForeground = Capability("setaf");
    const char* setBackground = Capability("setab");
    if (pair_content(look.Pair, &fg, &bg) == ERR || !setForeground || !setBackground)
        return std::nullopt;
    out.append(tiparm(setForeground, fg));
    out.append(tiparm(setBackground, bg));
    return out;
}

// After an update (the library ends each in its normal colour) the terminal
// goes into the resting colour; the library is not told, so every update and
// every hand-back of the terminal is preceded by LeaveRestingColour.
void Terminal::Impl::RestInColour() {
    if (!restAttr) return;
    std::optional<std::string> colour = ColourSequence(*restAttr);
    if (!colour) {
        restAttr.reset();
        return;
    }
    output.Queue(*colour);
    resting = true;
}

void Terminal::Impl::LeaveRestingColour() {
    if (!resting) return;
    output.Queue(normalColour);
    resting = false;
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
        cursorStyleToSend = tiparm(setCursorStyle, shape == CursorShape::Block ? 1 : 3);
    } else {
        curs_set(shape == CursorShape::Block ? 2 : 1);
    }
}

void Terminal::Impl::ShowCursor(int col, int row, CursorShape shape) {
    ApplyCursorShape(shape);
    wmove(stdscr, row, col);
    shownColumn = col;
    shownRow = row;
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
    const std::string lines[] = {
        "Please enlarge the terminal to at least 80 x 25",
        "(now " + std::to_string(width) + " x " + std::to_string(height) + ")"};
    shapeKnown = false;
    Update([&] {
        werase(stdscr);
        clearok(curscr, TRUE);
        int row = 0;
        // Wrapped by hand so a very narrow terminal still shows all of it.
        for (const std::string& text : lines)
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
    LeaveRestingColour();
    output.Capture([&] {
        draw();
        wnoutrefresh(stdscr);
        doupdate();
    });
    if (!cursorStyleToSend.empty()) {
        output.Queue(cursorStyleToSend);
        cursorStyleToSend.clear();
    }
    RestInColour();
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
    uint64_t generation = screen.Generation();
    int col = std::clamp(console.CursorScreenColumn(), 0, kScreenColumns - 1);
    int row = std::clamp(console.CursorScreenRow(), 0, kScreenRows - 1);
    CursorShape shape = console.GetCursorShape();
    const bool cursorStays =
        !fullRedraw && col == shownColumn && row == shownRow && shapeKnown && shape == shownShape;
    if (cursorStays && generation == shownGeneration) return;
    const ChangedRun run = cursorStays ? FindChangedRun() : ChangedRun{};
    if (run.Fits && resting && restAttr == run.Attr && WriteRunInPlace(run)) {
        shownGeneration = generation;
        return;
    }
    // Left in the colour of a run like this, the next such run needs no colour.
    if (run.Fits) restAttr = run.Attr;
    Update([&] {
        DrawChanges();
        ShowCursor(col, row, shape);
    });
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
