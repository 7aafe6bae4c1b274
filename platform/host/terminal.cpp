#include "platform/host/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "base/key_codes.h"
#include "platform/host/adapter_store.h"
#include "platform/host/cp437_glyphs.h"
#include "platform/host/display_state.h"
#include "platform/host/held_remarks.h"
#include "platform/host/screen_cells.h"
#include "platform/host/terminal_colors.h"
#include "platform/host/terminal_signals.h"
#include "platform/host/terminfo_initc.h"

namespace {
enum class State { NotTried, Running, Unavailable };
State state = State::NotTried;
SCREEN* terminalScreen = nullptr;
FILE* terminalOutput = nullptr;
bool keypadModeSent = false;
bool sixteenColors = false;
// UTF-8 only where the locale says the terminal takes it; otherwise the
// terminal's line-drawing set and ASCII.
bool utf8 = false;
// The shell's suspend character (Ctrl-Z), which raw mode hands in as a byte.
int suspendByte = -1;

// What the terminal shows now, so that only changed cells are sent.
uint16_t shownCells[ScreenRows][ScreenColumns];
bool shownValid = false;
bool smallShown = false;
// The first row of the screen shown (1 at 24 lines).
uint8_t shownFrom = 0;

KeySequence keypadSequences[2];
// The linux console has a keypad application mode (DECKPAM) that its
// terminfo entry does not name; in it + and - send ESC O l and ESC O S.
bool linuxConsole = false;
const char LinuxKeypadOn[] = "\x1B=";
const char LinuxKeypadOff[] = "\x1B>";
uint8_t keypadCount = 0;

// The terminal's string capability, or nullptr when it has none (tigetstr
// answers -1 for a name that is not a string capability).
const char* Capability(const char* name) {
    const char* sequence = tigetstr(name);
    if (sequence == nullptr || reinterpret_cast<intptr_t>(sequence) == -1) return nullptr;
    return sequence;
}

void KeepKeypadSequence(const char* capability, uint16_t code) {
    const char* sequence = Capability(capability);
    if (sequence == nullptr) return;
    keypadSequences[keypadCount].bytes = sequence;
    keypadSequences[keypadCount].code = code;
    ++keypadCount;
}

int PutTerminalByte(int byte) { return fputc(byte, terminalOutput); }

// Straight to the terminal, after what curses has sent so far.
void Send(const char* sequence) {
    if (tputs(sequence, 1, PutTerminalByte) == OK) (void)fflush(terminalOutput);
}

bool LocaleIsUtf8() {
    return setlocale(LC_CTYPE, "") != nullptr && strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// A terminal whose terminfo entry counts eight colors (TERM=xterm, mlterm)
// but that is known to show sixteen is driven through its entry of more
// colors, which sends SGR 90-97 and 100-107 for the bright ones: the same
// terminal's keys and modes, and every text color and background shown.
const char* EntryShowingSixteen(const char* type, FILE* output, char* wider, size_t size) {
    // Only a terminal of colors is asked (not dumb, not one without an entry).
    const int colors = FindColors(type);
    if (colors <= 0 || colors >= 16 || !isatty(fileno(output)) || !TerminalShowsSixteenColors()) return type;
    const char* const forms[] = {"%s-256color", "%s-16color"};
    for (const char* form : forms)
        if (snprintf(wider, size, form, type) < static_cast<int>(size) && FindColors(wider) >= 16) return wider;
    if (strncmp(type, "xterm", 5) == 0 && FindColors("xterm-16color") >= 16) return "xterm-16color";
    return type;
}

// One color pair per combination of the 16 ANSI colors; on a terminal of
// eight colors the bright foregrounds are the bold ones.
void MakeColorPairs() {
    if (!has_colors()) return;
    start_color();
    sixteenColors = COLORS >= 16 && COLOR_PAIRS > 256;
    const int colors = sixteenColors ? 16 : 8;
    for (int foreground = 0; foreground < colors; ++foreground)
        for (int background = 0; background < colors; ++background)
            init_extended_pair(1 + foreground * colors + background, foreground, background);
}

void EndAtExit() { EndTerminal(); }

// Why curses could not start on the type: the entry read once more, on
// the way out only, to say what is wrong with it.
const char* EntryProblem(const char* type) {
    int found = 0;
    const char* problem = "a terminal of this TERM cannot move the cursor: set your terminal's own TERM, "
                          "for instance TERM=xterm-256color";
    if (setupterm(type, STDOUT_FILENO, &found) != OK || found != 1)
        problem = "this TERM has no terminfo entry here: install it (Debian: ncurses-term) "
                  "or set a known TERM, for instance TERM=xterm-256color";
    if (cur_term != nullptr) del_curterm(cur_term);
    return problem;
}

bool Start() {
    if (state == State::NotTried) {
        const char* type = getenv("TERM");
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || type == nullptr ||
            !StartTerminal(type, stdout, stdin))
            state = State::Unavailable;
    }
    return state == State::Running;
}

// Application keypad mode, so that the keypad's keys are told from the
// main keyboard's. Curses resets the mode as it starts and again at its
// end, so it is sent after a screen; the bytes it makes the keys send are
// decoded here, not by curses.
void KeypadMode(bool on) {
    const char* sequence = Capability(on ? "smkx" : "rmkx");
    if (sequence == nullptr && linuxConsole) sequence = on ? LinuxKeypadOn : LinuxKeypadOff;
    if (sequence != nullptr) Send(sequence);
    keypadModeSent = on;
}

// The character and extra attributes that show a code: its Unicode glyph,
// or its line-drawing or ASCII stand-in.
wchar_t Glyph(uint8_t code, attr_t& extra) {
    if (utf8) return static_cast<wchar_t>(Cp437Glyphs[code]);
    const uint8_t narrow = Cp437Narrow[code];
    if (!(narrow & LineDrawing)) return static_cast<wchar_t>(narrow);
    const chtype drawn = NCURSES_ACS(narrow & 0x7F);
    extra |= drawn & A_ATTRIBUTES;
    return static_cast<wchar_t>(drawn & A_CHARTEXT);
}

void ShowCell(uint8_t row, uint8_t column, uint16_t cell) {
    const uint8_t attribute = static_cast<uint8_t>(cell >> 8);
    int foreground = PcToAnsi[attribute & 0x0F];
    int background = (attribute >> 4) & 0x07;
    attr_t extra = A_NORMAL;
    if (attribute & 0x80) {
        if (HostDisplay.blinking) extra |= A_BLINK;
        else background |= 0x08;
    }
    background = PcToAnsi[background];
    int pair;
    if (sixteenColors) {
        pair = 1 + foreground * 16 + background;
    } else {
        if (foreground >= 8) extra |= A_BOLD;
        pair = 1 + (foreground & 7) * 8 + (background & 7);
    }
    wchar_t glyph[2] = {Glyph(static_cast<uint8_t>(cell & 0xFF), extra), 0};
    cchar_t shown;
    setcchar(&shown, glyph, extra, 0, &pair);
    mvadd_wch(row, column, &shown);
}

// At exactly one line less than the screen (most terminals open at 80 x 24)
// the banner row, the screen's first, is left out.
bool TooSmall() { return LINES < ScreenRows - 1 || COLS < ScreenColumns; }
uint8_t FirstShownRow() { return LINES < ScreenRows ? 1 : 0; }

void ShowTooSmall() {
    if (smallShown) return;
    erase();
    attrset(A_NORMAL);
    mvaddstr(0, 0, "This program needs a terminal");
    mvaddstr(1, 0, "of at least 80 columns and 24 lines.");
    mvaddstr(2, 0, "Make it larger to go on.");
    curs_set(0);
    smallShown = true;
    shownValid = false;
}

// Gives the terminal back to the shell for a while: its modes, the
// keypad, the cursor, the normal screen, and what was said meanwhile.
void LeaveScreen() {
    if (keypadModeSent) KeypadMode(false);
    curs_set(1);
    endwin();
    SayHeldRemarks();
}

// After a stop: the modes again, and the whole screen drawn anew, as the
// shell may have changed both meanwhile.
void ComeBack() {
    HoldRemarks();
    reset_prog_mode();
    clearok(curscr, TRUE);
    shownValid = false;
    smallShown = false;
    PresentScreen();
}

void Suspend() {
    LeaveScreen();
    StopHere();
    ComeBack();
}

// A caught signal, between two keys: a stop suspends, a continue after an
// outside stop restores, the others end the program with the terminal put
// right and the adapter's registers kept.
void Answer(int signal) {
    if (signal == SIGTSTP) {
        Suspend();
    } else if (signal == SIGCONT) {
        ComeBack();
    } else {
        EndTerminal();
        KeepAdapterAtEnd();
        EndBySignal(signal);
    }
}

// Waits for a byte or a caught signal: poll's answer, 0 at the timeout.
int WaitForInput(int timeoutMilliseconds, bool& signalled) {
    struct pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {CaughtSignalsFd(), POLLIN, 0}};
    const nfds_t count = ready[1].fd < 0 ? 1 : 2;
    const int got = poll(ready, count, timeoutMilliseconds);
    signalled = got > 0 && count == 2 && (ready[1].revents & POLLIN) != 0;
    return got;
}
}  // namespace

bool StartTerminal(const char* type, FILE* output, FILE* input) {
    utf8 = LocaleIsUtf8();
    struct termios shell;
    suspendByte = tcgetattr(fileno(input), &shell) == 0 && shell.c_cc[VSUSP] != _POSIX_VDISABLE
                      ? shell.c_cc[VSUSP]
                      : -1;
    // The presenter's own terminal only is asked: a test's files never are.
    char wider[128];
    const char* entry = EntryShowingSixteen(type, output, wider, sizeof wider);
    terminalScreen = newterm(entry, output, input);
    if (terminalScreen == nullptr) return false;
    set_term(terminalScreen);
    // Before any mode is set or byte sent, so that it is left untouched.
    if (Capability("cup") == nullptr) {
        delscreen(terminalScreen);
        terminalScreen = nullptr;
        return false;
    }
    // The colors' form is then found in this entry, not read again.
    KnowEntryInitc(entry, Capability("initc"));
    // The terminal's colors belong to the simulated adapter: the sequence
    // that resets them (oc) must never be sent, at the start, the end or a
    // resume. Curses keeps its own copy of the entry, which is what
    // tigetstr hands out: it is emptied there too.
    orig_colors = nullptr;
    char* resetColors = tigetstr("oc");
    if (resetColors != nullptr && reinterpret_cast<intptr_t>(resetColors) != -1) resetColors[0] = '\0';
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    MakeColorPairs();
    keypadCount = 0;
    KeepKeypadSequence("kpADD", GrayPlusKey);
    KeepKeypadSequence("kpSUB", GrayMinusKey);
    linuxConsole = Capability("smkx") == nullptr && strncmp(type, "linux", 5) == 0;
    if (linuxConsole) {
        keypadSequences[0] = KeySequence{"\x1BOS", GrayMinusKey};
        keypadCount = 1;
    }
    terminalOutput = output;
    keypadModeSent = false;
    state = State::Running;
    shownValid = false;
    smallShown = false;
    HoldRemarks();
    static bool endRegistered = false;
    if (!endRegistered) endRegistered = atexit(EndAtExit) == 0;
    return true;
}

void EndTerminal() {
    if (state != State::Running) return;
    LeaveScreen();
    delscreen(terminalScreen);
    terminalScreen = nullptr;
    state = State::NotTried;
}

bool TerminalUsable(const char* program) {
    const char* type = getenv("TERM");
    const char* problem = nullptr;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        problem = "needs a terminal: its standard input and output must not be redirected";
    } else if (type == nullptr || type[0] == '\0') {
        problem = "TERM is not set: set it to your terminal's type, for instance TERM=xterm-256color";
    } else if (!Start()) {
        problem = EntryProblem(type);
    }
    if (problem == nullptr) return true;
    (void)fprintf(stderr, "%s: %s (TERM=%s)\n", program, problem, type == nullptr ? "" : type);
    return false;
}

bool TerminalTooSmall() { return state == State::Running && TooSmall(); }

void PresentScreen() {
    if (!Start()) return;
    if (TooSmall()) {
        ShowTooSmall();
        refresh();
        return;
    }
    const uint8_t first = FirstShownRow();
    if (smallShown || first != shownFrom) {
        erase();
        smallShown = false;
        shownValid = false;
        shownFrom = first;
    }
    for (uint8_t row = first; row < ScreenRows; ++row)
        for (uint8_t column = 0; column < ScreenColumns; ++column) {
            const uint16_t cell = ScreenCells[row][column];
            if (shownValid && shownCells[row][column] == cell) continue;
            ShowCell(static_cast<uint8_t>(row - first), column, cell);
            shownCells[row][column] = cell;
        }
    shownValid = true;
    if (HostDisplay.cursorVisible && HostDisplay.cursorRow > first) {
        curs_set(1);
        move(HostDisplay.cursorRow - 1 - first, HostDisplay.cursorColumn - 1);
    } else {
        curs_set(0);
    }
    refresh();
    if (!keypadModeSent) KeypadMode(true);
}

int ReadTerminalByte(int timeoutMilliseconds) {
    if (!Start()) {
        // No terminal: the keys come as bytes on standard input.
        struct pollfd ready = {STDIN_FILENO, POLLIN, 0};
        if (poll(&ready, 1, timeoutMilliseconds) == 0) return TerminalTimeout;
        unsigned char byte;
        return read(STDIN_FILENO, &byte, 1) == 1 ? byte : TerminalClosed;
    }
    // What curses holds already comes first: a new size it was told of
    // while nobody waited (during a frame, say) cuts no later wait short.
    timeout(0);
    int byte = getch();
    int waited = 1;
    while (byte == ERR) {
        bool signalled = false;
        waited = WaitForInput(timeoutMilliseconds, signalled);
        if (signalled) {
            Answer(TakeCaughtSignal());
            return TerminalResized;
        }
        if (waited == 0) return TerminalTimeout;
        byte = getch();
        // A wait that another signal cut short goes on; one with an end is
        // taken as over.
        if (waited > 0 || timeoutMilliseconds >= 0) break;
    }
    if (byte == KEY_RESIZE) return TerminalResized;
    // Readable yet nothing to read: the terminal is gone.
    if (byte == ERR) return waited > 0 ? TerminalClosed : TerminalTimeout;
    if (byte == suspendByte) {
        Suspend();
        return TerminalResized;
    }
    return byte & 0xFF;
}

bool TerminalByteWithin(int timeoutMilliseconds) {
    if (!Start()) {
        struct pollfd ready = {STDIN_FILENO, POLLIN, 0};
        return poll(&ready, 1, timeoutMilliseconds) != 0;
    }
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        // A byte taken to look is handed back; the next read takes it
        // from curses first.
        timeout(0);
        const int held = getch();
        if (held == KEY_RESIZE) {
            PresentScreen();
            continue;
        }
        if (held != ERR) {
            ungetch(held);
            return true;
        }
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (spent >= timeoutMilliseconds) return false;
        bool signalled = false;
        const int waited = WaitForInput(static_cast<int>(timeoutMilliseconds - spent), signalled);
        if (signalled) Answer(TakeCaughtSignal());
        // Readable: a byte, or a terminal that is gone, which the read tells.
        else if (waited > 0) return true;
    }
}

const KeySequence* TerminalKeySequences(uint8_t& count) {
    count = keypadCount;
    return keypadSequences;
}

void RingTerminalBell() {
    if (Start()) {
        beep();
        refresh();
    } else {
        const char bellCharacter = '\a';
        if (write(STDOUT_FILENO, &bellCharacter, 1) < 0) return;
    }
}
