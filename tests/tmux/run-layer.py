#!/usr/bin/env python3
"""The host editors in a real terminal: tmux starts rgbedit and paledit in an
80x25 pane with their own adapter state file, send-keys types, capture-pane
reads the screen, and pcadapter shows what the programs left in the adapter.
A color the program left in the pane is read back with an OSC 4 query."""
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import layer_support as layer  # noqa: E402
from layer_support import color_file, palette_file  # noqa: E402

BIN = layer.host_bin()


def shell_name(program):
    """The program's path as a pane's shell command takes it, spaces and all."""
    return shlex.quote(os.path.join(BIN, program))


TALLY = layer.Tally()
report = TALLY.check


class Pane(layer.TmuxPane):
    """A pane of a tmux server of its own in the folder work, read row by row;
    it stays when its command ends."""

    def __init__(self, work, command, env):
        super().__init__(os.path.join(work, "tmux.sock"), command, env)
        self.tmux("set-option", "-g", "remain-on-exit", "on")

    def rows(self):
        text = self.tmux("capture-pane", "-p", "-t", "t", "-S", "0", "-E", "24")
        lines = text.split("\n")
        return (lines + [""] * 25)[:25]

    def wait_for(self, predicate, seconds=layer.WAIT):
        """The rows once predicate holds for them, or when the time is up."""
        layer.wait_until(lambda: predicate(self.rows()), seconds)
        return self.rows()

    def close(self):
        super().close()
        shutil.rmtree(os.path.dirname(self.socket), ignore_errors=True)


check = report


def adapter(env):
    """pcadapter show: {color: (palette, red, green, blue)}."""
    rows = layer.adapter_rows(outside(["pcadapter", "show"], env).stdout.decode())
    return {color: (palette,) + rgb for color, (palette, rgb) in enumerate(rows)}


def adapter_when(env, predicate):
    """The adapter once it satisfies the predicate (or at the deadline): an
    editor keeps its state file when the keys pause, a moment after the
    terminal shows the change."""
    layer.wait_until(lambda: predicate(adapter(env)))
    return adapter(env)


def outside(args, env):
    """A host program run outside the panes: in a session of its own, without
    a controlling terminal, so that it never paints the terminal this layer
    runs in."""
    return subprocess.run([os.path.join(BIN, args[0])] + args[1:], env=env, capture_output=True,
                          stdin=subprocess.DEVNULL, check=False, start_new_session=True)


KP_PLUS = ("1b", "4f", "6b")   # ESC O k: keypad + in application mode
KP_MINUS = ("1b", "4f", "6d")  # ESC O m

def editor_session(program, term="xterm-256color"):
    work = tempfile.mkdtemp(prefix=f"textpal-tmux-{program}-")
    env = dict(os.environ)
    env["TEXTPAL_ADAPTER"] = os.path.join(work, "adapter")
    env.pop("TMUX", None)
    env["TERM"] = term
    query = os.path.join(work, "query.py")
    with open(query, "w") as f:
        f.write(layer.PANE_COLOR_0_QUERY)
    answer = os.path.join(work, "answer")
    status = os.path.join(work, "status")
    outside(["pcadapter", "reset"], env)
    command = (f"cd {work} && TERM={term} {shell_name(program)}; "
               f"echo $? > {status}; python3 {query} {answer}; {layer.HOLD_PANE}")
    pane = Pane(work, command, env)
    pane.tmux("set-option", "-g", "default-terminal", term)
    return pane, env, work, status, answer


def rgbedit_case(term):
    """term: xterm-256color has initc and the keypad keys in terminfo;
    tmux's own tmux-256color has neither, and must work all the same."""
    pane, env, work, status, answer = editor_session("rgbedit", term)

    def check(name, ok, detail=""):
        report(f"{name} ({term})", ok, detail)

    try:
        rows = pane.wait_for(lambda r: "Color register : Black" in r[17])
        check("rgbedit banner", "VGA color registers service." in rows[0], rows[0])
        check("rgbedit info window", "Adapter : VGA" in rows[5] and "--------" in rows[5],
              rows[5])
        check("rgbedit start panel", "\u25baRed\u25c4" in rows[19] and rows[19].rstrip()
              .endswith("0%  \u2551"), rows[19])
        check("rgbedit box 0 selected", rows[12].startswith("\u25540\u2550\u2550\u2557"),
              rows[12])
        pane.hex_keys(*KP_PLUS)
        pane.hex_keys(*KP_PLUS)
        rows = pane.wait_for(lambda r: "3%" in r[19])
        check("rgbedit gray + twice: bar and percentage",
              "\u2591\u2591 " in rows[19] and "3%" in rows[19], rows[19])
        # The main keyboard's + and - (also what the keypad sends under
        # NumLock) step the value as the gray keys do.
        pane.keys("+")
        rows = pane.wait_for(lambda r: "4%" in r[19])
        check("rgbedit main + steps up", "4%" in rows[19], rows[19])
        pane.keys("-")
        rows = pane.wait_for(lambda r: "3%" in r[19])
        check("rgbedit main - steps down", "3%" in rows[19], rows[19])
        pane.keys("Right")
        rows = pane.wait_for(lambda r: "Color register : Blue" in r[17])
        check("rgbedit right selects color 1", "Color register : Blue" in rows[17], rows[17])
        pane.keys("Down")
        rows = pane.wait_for(lambda r: "\u25baGreen\u25c4" in r[21])
        check("rgbedit down marks green", "\u25baGreen\u25c4" in rows[21]
              and "\u25baRed" not in rows[19], rows[21])
        pane.hex_keys(*KP_MINUS)
        # Blue's green is 0: gray - changes nothing; then blue's own beam.
        pane.keys("Down")
        pane.hex_keys(*KP_MINUS)
        rows = pane.wait_for(lambda r: "65%" in r[23])
        check("rgbedit gray - on blue of color 1", "65%" in rows[23], rows[23])
        pane.keys("F2")
        rows = pane.wait_for(lambda r: "FileName to save :colors.vga" in r[5])
        check("rgbedit F2 offers colors.vga", "FileName to save :colors.vga" in rows[5], rows[5])
        pane.keys("Enter")
        rows = pane.wait_for(lambda r: "FileName : colors.vga" in r[5])
        check("rgbedit F2 saves under that name", "FileName : colors.vga" in rows[5], rows[5])
        # A name that names no file: the picker hands it back, it can't be
        # opened, and the error shows in the terminal during its pause.
        pane.keys("F3")
        pane.wait_for(lambda r: "FileName to load :colors.vga" in r[5])
        pane.keys(*(["BSpace"] * 10))
        pane.keys("-l", "nofile.vga")
        # The error shows for a moment only: what the editor wrote is read too.
        mark = pane.press(["Enter"])
        check("rgbedit F3 on a missing file shows the error", pane.wait_for_text("Error in file...", since=mark),
              pane.rows()[5])
        rows = pane.wait_for(lambda r: "FileName : --------" in r[5])
        check("rgbedit forgets the name after the error", "FileName : --------" in rows[5],
              rows[5])
        pane.keys("Escape")
        pane.wait_for(lambda r: os.path.exists(status) and os.path.exists(answer))
        rows = pane.rows()
        code = open(status).read().strip() if os.path.exists(status) else "none"
        check("rgbedit exit code 0 after Esc", code == "0", code)
        check("rgbedit screen cleared after Esc",
              not any("Color register" in r or "VGA color" in r for r in rows), "\n".join(rows))
        table = adapter(env)
        check("rgbedit colors stay after Esc: color 0",
              table.get(0) == (0x00, 2, 0, 0), str(table.get(0)))
        check("rgbedit colors stay after Esc: color 1",
              table.get(1) == (0x01, 0, 0, 41), str(table.get(1)))
        # The saved file gives the same colors on a freshly reset adapter.
        outside(["pcadapter", "reset"], env)
        outside(["rgbset", os.path.join(work, "colors.vga")], env)
        check("rgbset of the saved file gives the same colors", adapter(env) == table,
              str(adapter(env).get(1)))
        reply = open(answer, "rb").read() if os.path.exists(answer) else b""
        check("rgbedit left color 0 in the pane", b"rgb:" in reply and
              not reply.split(b"rgb:")[1].startswith(b"00"), repr(reply))
    finally:
        pane.close()


def paledit_case():
    pane, env, work, status, answer = editor_session("paledit")
    try:
        rows = pane.wait_for(lambda r: "Register : Black" in r[17])
        check("paledit banner", "EGA palette registers service." in rows[0], rows[0])
        check("paledit panel is narrow", rows[19][41:42] == "\u2551" and
              rows[19][42:].strip() == "", rows[19])
        for expected in ("33%", "66%", "100%"):
            pane.hex_keys(*KP_PLUS)
            rows = pane.wait_for(lambda r, e=expected: e in r[19])
            check(f"paledit gray + to {expected}", expected in rows[19], rows[19])
        check("paledit full red bar", "\u2591" * 24 in rows[19], rows[19])
        table = adapter_when(env, lambda t: t.get(0, (None,))[0] == 0x24)
        check("paledit red of color 0 at level 3, kept while the editor runs",
              table.get(0, (None,))[0] == 0x24, str(table.get(0)))
        pane.keys("Right")
        pane.keys("F5")
        rows = pane.wait_for(lambda r: "Register : Blue" in r[17])
        check("paledit right selects color 1", "Register : Blue" in rows[17], rows[17])
        # The line editor still takes + and - as characters.
        pane.keys("F2")
        pane.wait_for(lambda r: "FileName to save :" in r[5])
        pane.keys(*(["BSpace"] * 12))
        pane.keys("-l", "a+b-c.ega")
        pane.keys("Enter")
        pane.wait_for(lambda r: "FileName : a+b-c.ega" in r[5])
        check("paledit F2 saves a name with + and -", os.path.exists(os.path.join(work, "a+b-c.ega")),
              str(os.listdir(work)))
        pane.keys("Escape")
        pane.wait_for(lambda r: os.path.exists(status) and os.path.exists(answer))
        code = open(status).read().strip() if os.path.exists(status) else "none"
        check("paledit exit code 0 after Esc", code == "0", code)
        table = adapter(env)
        check("paledit palette stays after Esc", table.get(0, (None,))[0] == 0x24,
              str(table.get(0)))
        reply = open(answer, "rb").read() if os.path.exists(answer) else b""
        # Palette 24h names color register 36: red 42, green 0, blue 0 at power-on.
        check("paledit left color 0 in the pane", b"rgb:" in reply and
              not reply.split(b"rgb:")[1].startswith(b"00"), repr(reply))
    finally:
        pane.close()


def families_case():
    """PALSET points text color 1 at color register 4, whose reset value
    (48, 0, 0) differs from its power-on value; RGBEDIT's F5 on color 1 and
    then RGBSET follow the new palette."""
    pane, env, work, status, answer = editor_session_after_palset()
    try:
        pane.wait_for(lambda r: "Color register : Black" in r[17])
        pane.keys("Right")
        pane.wait_for(lambda r: "Color register : Blue" in r[17])
        pane.keys("F5")
        rows = pane.wait_for(lambda r: "76%" in r[19])
        check("families: F5 on color 1 shows register 4's reset", "76%" in rows[19], rows[19])
        pane.keys("Escape")
        pane.wait_for(lambda r: os.path.exists(status))
        table = adapter(env)
        check("families: F5 wrote color register 4", table.get(1) == (4, 48, 0, 0)
              and table.get(4) == (4, 48, 0, 0), (table.get(1), table.get(4)))
        colors = os.path.join(work, "c.vga")
        with open(colors, "wb") as f:
            f.write(color_file([(c, c, c) for c in range(16)]))
        outside(["rgbset", colors], env)
        table = adapter(env)
        check("families: RGBSET writes color 4's triple last to register 4",
              table.get(1) == (4, 4, 4, 4) and table.get(0) == (0, 0, 0, 0),
              (table.get(0), table.get(1)))
    finally:
        pane.close()


def editor_session_after_palset():
    work = tempfile.mkdtemp(prefix="textpal-tmux-families-")
    env = dict(os.environ, TEXTPAL_ADAPTER=os.path.join(work, "adapter"), TERM="xterm-256color")
    env.pop("TMUX", None)
    outside(["pcadapter", "reset"], env)
    palette = os.path.join(work, "pal.ega")
    with open(palette, "wb") as f:
        f.write(palette_file([0, 4, 2, 3, 4, 5, 0x14, 7] + list(range(0x38, 0x40))))
    outside(["palset", palette], env)
    status = os.path.join(work, "status")
    command = f"cd {work} && {shell_name('rgbedit')}; echo $? > {status}; {layer.HOLD_PANE}"
    return Pane(work, command, env), env, work, status, None


def unknown_adapter_case():
    """Classes 6 and above: an adapter that no BIOS service knows, which the
    editor names Unknown and still runs on."""
    for number in ("6", "255"):
        work = tempfile.mkdtemp(prefix="textpal-tmux-class-")
        env = dict(os.environ, TEXTPAL_ADAPTER=os.path.join(work, "adapter"), TERM="xterm-256color")
        env.pop("TMUX", None)
        taken = subprocess.run([os.path.join(BIN, "pcadapter"), "class", number], env=env,
                               capture_output=True, text=True, check=False)
        check(f"pcadapter class {number} is taken", taken.returncode == 0, taken.stderr)
        pane = Pane(work, f"cd {work} && {shell_name('rgbedit')}; {layer.HOLD_PANE}", env)
        try:
            rows = pane.wait_for(lambda r: "Adapter :" in r[5] and "Color register" in r[17])
            check(f"rgbedit on class {number} shows an unknown adapter",
                  "Adapter : Unknown" in rows[5], rows[5])
        finally:
            pane.close()
FLAGS = "#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}"

# The editor as a shell's job, so that a stop stops it.
JOB = os.path.join(REPO, "tests", "support", "foreground_job.py")


def signal_case(number):
    """A signal leaves the pane's modes and the terminal's as they were
    before the editor started; Ctrl-Z (number None) stops it with them so
    and fg brings its own back."""
    name = signal.Signals(number).name if number else "Ctrl-Z"
    work = tempfile.mkdtemp(prefix="textpal-tmux-signal-")
    env = dict(os.environ, TEXTPAL_ADAPTER=os.path.join(work, "adapter"), TERM="tmux-256color")
    env.pop("TMUX", None)
    pid_file, status = os.path.join(work, "pid"), os.path.join(work, "status")
    # Each file appears whole (a rename), so that a wait for it never reads it half written.
    command = (f"cd {work} && stty -g > before.new && mv before.new before; while [ ! -e go ]; do sleep 0.05; done; "
               f"python3 {shlex.quote(JOB)} {pid_file} {shell_name('rgbedit')}; echo $? > {status}; "
               f"stty -g > after.new && mv after.new after; {layer.HOLD_PANE}")
    pane = Pane(work, command, env)
    try:
        pane.wait_for(lambda r: os.path.exists(os.path.join(work, "before")))
        before = pane.tmux("display", "-p", "-t", "t", FLAGS).strip()
        open(os.path.join(work, "go"), "w").close()
        pane.wait_for(lambda r: "Color register : Black" in r[17])
        during = pane.tmux("display", "-p", "-t", "t", FLAGS).strip()
        check(f"{name}: the editor sets its modes", during != before, during)
        pid = int(open(pid_file).read())
        if number is None:
            pane.keys("C-z")
            pane.wait_for(lambda r: pane.tmux("display", "-p", "-t", "t", FLAGS).strip() == before)
            stopped = pane.tmux("display", "-p", "-t", "t", FLAGS).strip()
            check(f"{name}: stopped with the pane's modes as before", stopped == before,
                  f"{stopped} / {before}")
            os.kill(pid, signal.SIGCONT)
            pane.wait_for(lambda r: "Color register : Black" in r[17])
            again = pane.tmux("display", "-p", "-t", "t", FLAGS).strip()
            check(f"{name}: fg brings the editor's modes back", again == during, again)
            pane.hex_keys(*KP_PLUS)
            rows = pane.wait_for(lambda r: "1%" in r[19])
            check(f"{name}: gray + after fg", "1%" in rows[19], rows[19])
            pane.keys("Escape")
        else:
            os.kill(pid, number)
        pane.wait_for(lambda r: os.path.exists(os.path.join(work, "after")))
        code = open(status).read().strip() if os.path.exists(status) else "none"
        check(f"{name}: the editor ends as it should", code == str(128 + number if number else 0),
              code)
        after = pane.tmux("display", "-p", "-t", "t", FLAGS).strip()
        check(f"{name}: the pane's modes as before", after == before, f"{after} / {before}")
        modes = [open(os.path.join(work, n)).read() for n in ("before", "after")]
        check(f"{name}: stty -g as before", modes[0] == modes[1], repr(modes))
    finally:
        pane.close()


# Asks the pane for its sixteen colors and default colors, writes the
# answers to the file named first, then runs the rest of the command line.
PALETTE_QUERY = r'''
import os, select, subprocess, sys, termios, tty
def ask():
    fd = os.open("/dev/tty", os.O_RDWR)
    old = termios.tcgetattr(fd)
    tty.setraw(fd)
    query = b"".join(b"\x1b]4;%d;?\x1b\\" % n for n in range(16)) + b"\x1b]10;?\x1b\\\x1b]11;?\x1b\\\x1b[c"
    os.write(fd, query)
    answer = b""
    while select.select([fd], [], [], 2)[0]:
        answer += os.read(fd, 4096)
        if answer.endswith(b"c"):
            break
    termios.tcsetattr(fd, termios.TCSANOW, old)
    os.close(fd)
    return answer
before = ask()
subprocess.run(sys.argv[3:])
open(sys.argv[1], "wb").write(before)
open(sys.argv[2], "wb").write(ask())
'''


def layers_leave_the_palette_case():
    """The layers that start host programs, run in a terminal (this pane),
    leave its palette and default colors as they were. tmux 3.3 answers
    the query for colors 0..7 and the default colors, which any painting
    changes too."""
    work = tempfile.mkdtemp(prefix="textpal-tmux-palette-")
    env = dict(os.environ, TERM="tmux-256color", TEXTPAL_HOST_BIN=BIN)
    env.pop("TMUX", None)
    query = os.path.join(work, "query.py")
    with open(query, "w") as f:
        f.write(PALETTE_QUERY)
    before, after = os.path.join(work, "before"), os.path.join(work, "after")
    # A palette of its own first, which no program of this tree would set.
    marks = "".join(f"\\033]4;{n};rgb:{n:02x}/{n + 16:02x}/{n + 32:02x}\\033\\\\" for n in range(16))
    layers = [os.path.join(REPO, "tests", "cli", "run-layer.py")]
    unit = os.path.join(os.path.dirname(BIN), "test-bin", "host_platform_test")
    if os.access(unit, os.X_OK):
        layers.append(unit)
    runs = " ".join(f"python3 {query} {before}.{i} {after}.{i} {shlex.quote(program)} >/dev/null 2>&1;"
                    for i, program in enumerate(layers))
    marks += "\\033]10;rgb:12/34/56\\033\\\\\\033]11;rgb:65/43/21\\033\\\\"
    command = f"printf '{marks}'; {runs} touch {work}/done; {layer.HOLD_PANE}"
    pane = Pane(work, command, env)
    try:
        pane.wait_for(lambda r: os.path.exists(os.path.join(work, "done")), 120)
        for i, program in enumerate(layers):
            name = os.path.basename(program) if program == unit else os.path.relpath(os.path.dirname(program), REPO)
            got = [open(f"{p}.{i}", "rb").read() if os.path.exists(f"{p}.{i}") else b""
                   for p in (before, after)]
            check(f"{name} leaves the calling terminal's palette as it was",
                  got[0] == got[1] and got[0].count(b"rgb:") == 10 and b"6565/4343/2121" in got[0],
                  repr(got))
    finally:
        pane.close()


def main():
    if TALLY.missing(os.path.join(BIN, p) for p in ("rgbedit", "paledit", "pcadapter", "palset", "rgbset")):
        return TALLY.summary()
    # Each case has its own tmux server, folder and state file: they all
    # run at once.
    cases = [("rgbedit (xterm-256color)", lambda: rgbedit_case("xterm-256color")),
             ("rgbedit (tmux-256color)", lambda: rgbedit_case("tmux-256color")),
             ("paledit", paledit_case), ("families", families_case), ("unknown adapters", unknown_adapter_case)]
    cases += [(signal.Signals(number).name if number else "Ctrl-Z", lambda number=number: signal_case(number))
              for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, None)]
    cases.append(("the layers leave the palette", layers_leave_the_palette_case))
    layer.side_by_side(TALLY, cases)
    return TALLY.summary()


if __name__ == "__main__":
    layer.run(main)
