#include "platform/terminal.h"

// ncursesw: wide characters (cchar_t, wget_wch) need the XSI extensions.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace teskalo {
namespace {

// Set by the signal handlers, read by the keyboard. A signal handler can reach
// nothing else, so this one flag lives outside the objects.
volatile std::sig_atomic_t gPendingSignal = 0;

void OnSignal(int signal) {
    gPendingSignal = signal;
}

constexpr std::array<int, 3> kExitSignals{SIGTERM, SIGHUP, SIGINT};

// Key codes handed to define_key for our own sequences: far above the codes the
// library gives its own extended keys (a few hundred above KEY_MAX).
constexpr int kOwnKeyBase = 0x2000;

constexpr int kRefreshIntervalMs = 100;
constexpr int kEscDelayMs = 25;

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

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Only the character type is taken from the environment: number formatting
// elsewhere in the program must not follow the user's locale.
void SelectUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (LocaleIsUtf8()) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && LocaleIsUtf8()) return;
    std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

}  // namespace

struct Terminal::Impl : TermInputSource {
    Impl(ScreenArray& s, const Console& c) : screen(s), console(c) {}

    ScreenArray& screen;
    const Console& console;
    SCREEN* term = nullptr;
    bool started = false;
    ColourMode colourMode = ColourMode::Mono;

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

    std::vector<std::string> ownSequences;  // index: key code - kOwnKeyBase
    KeyReader reader{*this};
    std::array<struct sigaction, kExitSignals.size()> savedActions{};

    void Open();
    void SetUpInput();
    void SetUpColours();
    void SetUpCursorStyle();
    void InstallSignals();
    void RestoreSignals();
    void Close();

    CellLook LookOf(uint8_t attr) const;
    short PairOf(int fg, int bg) const;
    void DrawCell(int col, int row, Cell cell);
    void DrawChanges();
    void ShowCursor(int col, int row, CursorShape shape);
    void ApplyCursorShape(CursorShape shape);
    bool UpdateSize();
    void ShowEnlargeMessage();
    void Refresh();
    void OnResize();

    int earlyFailures = 0;
    void NoteFailedRead(int timeoutMs, std::chrono::steady_clock::duration took);
    TermInput Next(int timeoutMs) override;
};

// ---- start and stop ----

void Terminal::Impl::Open() {
    SelectUtf8Locale();
    term = newterm(nullptr, stdout, stdin);
    if (!term) throw std::runtime_error("cannot use this terminal (is TERM set?)");
    set_term(term);
    started = true;
    SetUpInput();
    SetUpColours();
    SetUpCursorStyle();
    InstallSignals();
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
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    set_escdelay(kEscDelayMs);
    // Register every known sequence, so the keys decode whatever TERM says.
    ownSequences.clear();
    for (const KeySequence& s : KnownKeySequences()) {
        define_key(s.Bytes.c_str(), kOwnKeyBase + static_cast<int>(ownSequences.size()));
        ownSequences.push_back(s.Bytes);
    }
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
    auto capability = [](const char* name) -> const char* {
        char* s = tigetstr(name);
        return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
    };
    setCursorStyle = capability("Ss");
    resetCursorStyle = capability("Se");
}

void Terminal::Impl::InstallSignals() {
    gPendingSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a waiting read returns at once and the keyboard sees the flag.
    action.sa_flags = 0;
    for (size_t i = 0; i < kExitSignals.size(); ++i)
        sigaction(kExitSignals[i], &action, &savedActions[i]);
}

void Terminal::Impl::RestoreSignals() {
    for (size_t i = 0; i < kExitSignals.size(); ++i)
        sigaction(kExitSignals[i], &savedActions[i], nullptr);
}

void Terminal::Impl::Close() {
    if (!started) return;
    started = false;
    if (resetCursorStyle) putp(resetCursorStyle);
    curs_set(1);
    endwin();
    delscreen(term);
    term = nullptr;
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

void Terminal::Impl::DrawCell(int col, int row, Cell cell) {
    CellLook look = LookOf(cell.Attr);
    wchar_t text[2] = {static_cast<wchar_t>(look.Blank ? U' ' : Cp437ToUnicode(cell.Char)), 0};
    cchar_t cc;
    setcchar(&cc, text, look.Attrs, look.Pair, nullptr);
    // The bottom-right cell reports an error (the cursor cannot advance) but is drawn.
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
        curs_set(1);
        putp(tiparm(setCursorStyle, shape == CursorShape::Block ? 1 : 3));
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
    werase(stdscr);
    clearok(curscr, TRUE);
    int row = 0;
    // Wrapped by hand so a very narrow terminal still shows all of it.
    for (const std::string& text : lines)
        for (size_t pos = 0; pos < text.size() && row < height && width > 0; pos += width)
            mvwaddnstr(stdscr, row++, 0, text.c_str() + pos, width);
    curs_set(0);
    shapeKnown = false;
    wnoutrefresh(stdscr);
    doupdate();
}

void Terminal::Impl::Refresh() {
    if (!started) return;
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
    if (!fullRedraw && generation == shownGeneration && col == shownColumn && row == shownRow &&
        shapeKnown && shape == shownShape)
        return;
    DrawChanges();
    shownGeneration = generation;
    ShowCursor(col, row, shape);
    wnoutrefresh(stdscr);
    doupdate();
}

void Terminal::Impl::OnResize() {
    // The library has already resized its windows; all that was shown is gone.
    UpdateSize();
    fullRedraw = true;
    messageShown = false;
}

// ---- input ----

// A read that fails long before its timeout, again and again, means the
// terminal is gone (end of input, a revoked tty): leave as on a hang-up rather
// than spin.
void Terminal::Impl::NoteFailedRead(int timeoutMs, std::chrono::steady_clock::duration took) {
    constexpr int kFailuresMeaningHangUp = 20;
    if (timeoutMs <= 0 || took >= std::chrono::milliseconds(timeoutMs / 2)) {
        earlyFailures = 0;
        return;
    }
    if (++earlyFailures >= kFailuresMeaningHangUp && gPendingSignal == 0) gPendingSignal = SIGHUP;
}

TermInput Terminal::Impl::Next(int timeoutMs) {
    if (!started) return {};
    wtimeout(stdscr, timeoutMs < 0 ? -1 : timeoutMs);
    wint_t ch = 0;
    auto begin = std::chrono::steady_clock::now();
    int result = wget_wch(stdscr, &ch);
    TermInput input;
    if (result == ERR) {
        NoteFailedRead(timeoutMs, std::chrono::steady_clock::now() - begin);
        return input;
    }
    earlyFailures = 0;
    if (result == KEY_CODE_YES) {
        int code = static_cast<int>(ch);
        int own = code - kOwnKeyBase;
        if (own >= 0 && own < static_cast<int>(ownSequences.size())) {
            input.Type = TermInput::Kind::Sequence;
            input.Text = ownSequences[own];
        } else {
            const char* name = keyname(code);
            input.Type = TermInput::Kind::KeyName;
            input.Text = name ? name : "";
        }
        return input;
    }
    input.Type = TermInput::Kind::Char;
    input.Char = static_cast<char32_t>(ch);
    return input;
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

int Terminal::PendingSignal() {
    return gPendingSignal;
}

// ---- TerminalKeyboard ----

namespace {

void ThrowOnSignal() {
    if (int signal = Terminal::PendingSignal()) throw SignalExit{signal};
}

}  // namespace

std::optional<PcKey> TerminalKeyboard::ReadOnce(int timeoutMs) {
    if (!terminal_.Started()) throw std::logic_error("keyboard read before Terminal::Start");
    KeyEvent event = terminal_.impl_->reader.Read(timeoutMs);
    if (event.Type == KeyEvent::Kind::Resize) {
        terminal_.impl_->OnResize();
        terminal_.Refresh();
        return std::nullopt;
    }
    // While the terminal is too small the operator cannot see what a key would do.
    if (event.Type != KeyEvent::Kind::Key || terminal_.TooSmall()) return std::nullopt;
    return event.Key;
}

PcKey TerminalKeyboard::WaitKey() {
    for (;;) {
        ThrowOnSignal();
        if (lookahead_) {
            PcKey key = *lookahead_;
            lookahead_.reset();
            return key;
        }
        WhileWaiting();
        terminal_.Refresh();
        if (std::optional<PcKey> key = ReadOnce(kRefreshIntervalMs)) return *key;
    }
}

bool TerminalKeyboard::Poll() {
    ThrowOnSignal();
    if (lookahead_) return true;
    terminal_.Refresh();
    if (!terminal_.Started()) return false;
    // Resizes and dropped inputs are consumed; stop at the first key or when nothing waits.
    for (;;) {
        KeyEvent event = terminal_.impl_->reader.Read(0);
        if (event.Type == KeyEvent::Kind::None) return false;
        if (event.Type == KeyEvent::Kind::Resize) {
            terminal_.impl_->OnResize();
            terminal_.Refresh();
            continue;
        }
        if (terminal_.TooSmall()) continue;
        lookahead_ = event.Key;
        return true;
    }
}

}  // namespace teskalo
