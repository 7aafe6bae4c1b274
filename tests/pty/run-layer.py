#!/usr/bin/env python3
"""The host programs in a pseudo-terminal of this layer's own, which answers
like a terminal (or keeps silent) and records every byte a program sends it:
the form the colors are painted in per terminal, the question asked before,
pcadapter paint and release, the editors without a usable terminal, outside
a UTF-8 locale, too small, and under signals and suspend, with the
terminal's modes (stty -g) compared before and after. GNU screen runs in
such a terminal too, and what it passes on to it is read.

Every program gets its own session with the pseudo-terminal as its
controlling terminal (or none at all), its own adapter state file and home.
"""
import fcntl
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
from contextlib import closing

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import layer_support as layer  # noqa: E402
from answering_terminal import ATTRIBUTES_REQUEST, OWN_COLORS, Terminal  # noqa: E402
from layer_support import color_file  # noqa: E402

BIN = layer.host_bin()

COLOR_QUERY = b"\x1b]4;0;?\x1b\\"
SET_COLOR = re.compile(rb"\x1b\]4;(\d+);rgb:([0-9A-F]{2})/([0-9A-F]{2})/([0-9A-F]{2})(\x1b\\|\x07)")
SET_LINUX = re.compile(rb"\x1b\]P([0-9a-f])([0-9a-f]{6})")
SET_DEFAULT = re.compile(rb"\x1b\](1[01]);rgb:([0-9A-F/]{8})")
KP_PLUS = b"\x1bOk"
ESC = b"\x1b"

TALLY = layer.Tally()
check = TALLY.check


class Setting:
    """A temporary home, state file and environment for one case."""

    def __init__(self, term="xterm-256color", **extra):
        self.work = tempfile.mkdtemp(prefix="textpal-pty-")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.work,
                    "XDG_STATE_HOME": os.path.join(self.work, "state"), "LANG": "C.UTF-8",
                    "TEXTPAL_ADAPTER": os.path.join(self.work, "adapter"),
                    # Python would hand a C locale on as C.UTF-8 to what it starts.
                    "PYTHONCOERCECLOCALE": "0"}
        if term is not None:
            self.env["TERM"] = term
        self.env.update(extra)
        for name in [n for n, v in self.env.items() if v is None]:
            del self.env[name]

    def file(self, name, content):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def show(self):
        return subprocess.run([os.path.join(BIN, "pcadapter"), "show"], env=self.env,
                              capture_output=True, stdin=subprocess.DEVNULL,
                              start_new_session=True).stdout

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)


def start(terminal, setting, args, stdout_to_terminal=True):
    """Starts a host program with the terminal as its controlling terminal and
    standard input; standard error (and output, if asked) to pipes."""
    return subprocess.Popen(
        [os.path.join(BIN, args[0])] + args[1:], cwd=setting.work, env=setting.env,
        stdin=terminal.slave, stdout=terminal.slave if stdout_to_terminal else subprocess.PIPE,
        stderr=subprocess.PIPE, start_new_session=True,
        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))


def run(terminal, setting, args):
    """Runs a program to its end: its exit code, output, standard error and
    how long it waited: from its question reaching the terminal (its start
    when it asked none) to its end, so that a slow start on a busy machine
    is not counted as waiting."""
    terminal.asked_at = None
    began = time.monotonic()
    process = start(terminal, setting, args, stdout_to_terminal=False)
    out, err = process.communicate(timeout=layer.WAIT)
    took = time.monotonic() - (terminal.asked_at or began)
    terminal.settle()
    return process.returncode, out, err.decode(), took


def run_elsewhere(setting, args):
    """run, in a terminal of its own that goes at the end: for a step whose
    terminal output no case looks at."""
    with closing(Terminal()) as terminal:
        return run(terminal, setting, args)


# 16 distinct colors: text color c has red c, green 20 + c, blue 40 + c.
NIGHT = color_file([(c, 20 + c, 40 + c) for c in range(16)])
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]


def eight(six):
    return (six << 2 | six >> 4) & 0xFF


def expected_colors():
    return {PC_TO_ANSI[c]: (eight(c), eight(20 + c), eight(40 + c)) for c in range(16)}


def painted(data):
    return {int(m.group(1)): tuple(int(m.group(i), 16) for i in (2, 3, 4))
            for m in SET_COLOR.finditer(data)}


LOADED = (b"VGA color registers loader. Copyright (C) 2026 the textpal authors.\r\n"
          b"Registers loaded.\r\n")


def painting_cases():
    """Which form each terminal gets, and the question asked before."""
    cases = [
        # name, TERM, extra environment, color answer, attributes answer,
        # query expected, form expected
        ("xterm, answering", "xterm", {}, True, True, True, "osc4"),
        ("xterm, silent on the color", "xterm", {}, False, True, True, None),
        ("xterm, silent on everything", "xterm", {}, False, False, True, None),
        ("xterm-color, answering", "xterm-color", {}, True, True, True, "osc4"),
        ("xterm-256color", "xterm-256color", {}, False, False, False, "osc4"),
        ("an unknown TERM, answering", "kitty-nowhere", {}, True, True, True, "osc4"),
        ("linux console", "linux", {}, False, False, False, "linux"),
        ("tmux pane", "tmux-256color", {"TMUX": "/tmp/tmux-0/default,1,0"}, False, False, False,
         "osc4"),
        ("GNU screen session", "screen", {"STY": "1.pts-0.host"}, False, False, False, "screen"),
        ("dumb", "dumb", {}, True, True, False, None),
    ]
    for name, term, extra, color, attributes, asks, form in cases:
        with closing(Setting(term, **extra)) as setting, \
                closing(Terminal(answers_color=color, answers_attributes=attributes)) as terminal:
            vga = setting.file("night.vga", NIGHT)
            code, out, err, took = run(terminal, setting, ["rgbset", vga])
            data = terminal.bytes()
            check(f"{name}: output and exit code as on DOS", code == 0 and out == LOADED,
                  f"{code} {out!r}")
            check(f"{name}: the question asked or not", (COLOR_QUERY + ATTRIBUTES_REQUEST in data)
                  == asks, repr(data[:60]))
            if form is None:
                check(f"{name}: nothing painted", not painted(data) and b"\x1b]P" not in data,
                      repr(data[:80]))
                check(f"{name}: one line on standard error",
                      err == f"this terminal cannot change its colors (TERM={term})\n", repr(err))
                check(f"{name}: no long wait", took < 1.5, f"{took:.2f}s")
            else:
                check(f"{name}: nothing on standard error", err == "", repr(err))
            if form in ("osc4", "screen"):
                check(f"{name}: the sixteen colors", painted(data) == expected_colors(),
                      repr(painted(data)))
                defaults = dict((m.group(1), m.group(2)) for m in SET_DEFAULT.finditer(data))
                white, black = expected_colors()[7], expected_colors()[0]
                check(f"{name}: default colors follow text colors 7 and 0",
                      defaults == {b"10": b"%02X/%02X/%02X" % white,
                                   b"11": b"%02X/%02X/%02X" % black}, repr(defaults))
                wrapped = data.count(b"\x1bP\x1b]4;") == 16 and data.count(b"\x07\x1b\\") == 18
                check(f"{name}: GNU screen's pass-through or none", wrapped == (form == "screen"),
                      repr(data[:80]))
            if form == "linux":
                shown = {int(m.group(1), 16): m.group(2) for m in SET_LINUX.finditer(data)}
                check(f"{name}: ESC ] P for the sixteen colors",
                      shown == {n: b"%02x%02x%02x" % rgb for n, rgb in expected_colors().items()},
                      repr(shown))


# Runs the program in a process group of its own, in the background of
# the terminal; ends with its exit code.
BACKGROUND = """
import os, sys
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.execv(sys.argv[1], sys.argv[1:])
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
"""


def background_case():
    """A program in the terminal's background would be stopped for changing
    the modes to ask: it asks nothing, paints nothing, says nothing."""
    with closing(Setting("xterm")) as setting, closing(Terminal()) as terminal:
        vga = setting.file("night.vga", NIGHT)
        process = subprocess.Popen(
            [sys.executable, "-c", BACKGROUND, os.path.join(BIN, "rgbset"), vga], cwd=setting.work,
            env=setting.env, stdin=terminal.slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        out, err = process.communicate(timeout=layer.WAIT)
        terminal.settle()
        check("in the background: output and exit code as on DOS",
              process.returncode == 0 and out == LOADED, f"{process.returncode} {out!r}")
        check("in the background: no question, no painting, no remark",
              terminal.bytes() == b"" and err == b"", f"{terminal.bytes()!r} {err!r}")


def silent_wait_case():
    """A terminal that answers nothing costs at most the one second wait for
    the attributes answer."""
    with closing(Setting("xterm")) as setting, \
            closing(Terminal(answers_color=False, answers_attributes=False)) as terminal:
        vga = setting.file("night.vga", NIGHT)
        # At least the second on the whole run, at most a little more from
        # the question on.
        timings, waits = [], []
        for _ in range(3):
            began = time.monotonic()
            waits.append(run(terminal, setting, ["rgbset", vga])[3])
            timings.append(time.monotonic() - began)
        check("a silent terminal: the wait is 1 s, not more", 0.95 < min(timings) and min(waits) < 1.6,
              f"runs {timings}, from the question on {waits}")


# A palette of sixteen colors each the 8-bit form of a 6-bit level (text
# color c: c, 20 + c, 40 + c, as NIGHT), and default colors apart from 7 and 0.
CAPTURED = {PC_TO_ANSI[c]: (eight(c), eight(20 + c), eight(40 + c)) for c in range(16)}


def capture_cases():
    """rgbtheme capture asks the terminal it runs in for its sixteen colors
    (fenced by the attributes request) and writes them only when every one
    came; the terminal's modes are as before."""
    rgbtheme = ["rgbtheme", "capture", "captured.vga"]
    cases = [
        # name, palette, answers attributes, answers with the numbers, exit
        # code, what standard error holds
        ("every color told", {**CAPTURED, "10": (1, 2, 3), "11": CAPTURED[0]}, True, True, 0, ""),
        ("colors 8..15 not told", {n: CAPTURED[n] for n in range(8)}, True, True, 1,
         "did not tell its colors 8, 9, 10, 11, 12, 13, 14, 15; no register file written"),
        ("no color told", {}, True, True, 1, "does not tell its colors (it answers no OSC 4 query)"),
        ("told without the numbers", CAPTURED, True, False, 1, "answers without the colors' numbers"),
        ("silent on everything", {}, False, True, 1, "does not tell its colors"),
    ]
    for name, palette, attributes, numbered, status, says in cases:
        with closing(Setting("xterm-256color")) as setting, \
                closing(Terminal(answers_attributes=attributes, told=palette, numbered=numbered)) as terminal:
            before = terminal.modes()
            code, out, err, took = run(terminal, setting, rgbtheme)
            target = os.path.join(setting.work, "captured.vga")
            asked = b"".join(b"\x1b]4;%d;?\x1b\\" % n for n in range(16)) + b"\x1b]10;?\x1b\\\x1b]11;?\x1b\\"
            check(f"capture, {name}: the sixteen colors and the defaults asked, fenced",
                  terminal.bytes() == asked + ATTRIBUTES_REQUEST, repr(terminal.bytes()))
            check(f"capture, {name}: exit {status}, the refusal said", code == status and says in err,
                  f"{code} {err!r}")
            check(f"capture, {name}: modes kept", terminal.modes() == before)
            if status == 0:
                check(f"capture, {name}: the register file holds the colors shown",
                      open(target, "rb").read() == NIGHT and (os.stat(target).st_mode & 0o777) == 0o600)
                check(f"capture, {name}: a default color apart from 7 is reported, one that is 0 is not",
                      b"default foreground #010203 is not color 7" in out and b"background" not in out,
                      repr(out))
            else:
                check(f"capture, {name}: nothing written", not os.path.exists(target))
            # An answering terminal is known at its attributes answer, a
            # silent one at the end of the wait.
            check(f"capture, {name}: the wait ends on its answer", took < (10 if not attributes else 2),
                  repr(took))
    with closing(Setting("xterm-256color")) as setting, closing(Terminal(told=CAPTURED)) as terminal:
        kept = setting.file("captured.vga", b"mine")
        code, _, err, _ = run(terminal, setting, rgbtheme)
        check("capture: an existing file is left as it is",
              code == 1 and open(kept, "rb").read() == b"mine" and "exists already" in err, err)
        process = subprocess.run([os.path.join(BIN, "rgbtheme"), "capture", "none.vga"], cwd=setting.work,
                                 env=setting.env, capture_output=True, stdin=subprocess.DEVNULL,
                                 start_new_session=True, timeout=20)
        check("capture without a controlling terminal: refused, nothing written",
              process.returncode == 1 and b"no controlling terminal" in process.stderr
              and not os.path.exists(os.path.join(setting.work, "none.vga")), process.stderr)


def pcadapter_cases():
    # A terminal that reads back is first given one color and asked for it:
    # one that ignores the sets has nothing to give back.
    probe = b"\x1b]4;15;rgb:01/02/03\x1b\\\x1b]4;15;?\x1b\\\x1b[c"
    for term, reset in (("xterm-256color", probe + b"\x1b]104\x1b\\\x1b]110\x1b\\\x1b]111\x1b\\"),
                        ("linux", b"\x1b]R"),
                        ("screen", b"\x1bP\x1b]104\x07\x1b\\\x1bP\x1b]110\x07\x1b\\"
                                   b"\x1bP\x1b]111\x07\x1b\\")):
        with closing(Setting(term)) as setting, closing(Terminal()) as terminal:
            vga = setting.file("night.vga", NIGHT)
            run_elsewhere(setting, ["rgbset", vga])
            before = setting.show()
            code, out, err, _ = run(terminal, setting, ["pcadapter", "release"])
            check(f"pcadapter release ({term}): the resets", terminal.bytes() == reset and code == 0,
                  f"{code} {terminal.bytes()!r} {err!r}")
            check(f"pcadapter release ({term}): the adapter stays", setting.show() == before)
    with closing(Setting("xterm-256color")) as setting, closing(Terminal()) as terminal:
        run_elsewhere(setting, ["rgbset", setting.file("night.vga", NIGHT)])
        code, out, err, _ = run(terminal, setting, ["pcadapter", "paint"])
        check("pcadapter paint: the adapter's colors", code == 0 and
              painted(terminal.bytes()) == expected_colors(), repr(terminal.bytes()[:80]))
        code, out, err, _ = run_elsewhere(setting, ["pcadapter", "show"])
        lines = out.decode().splitlines()
        check("pcadapter show: the class and a heading",
              lines[0] == "Adapter class 4 (VGA)" and lines[1].startswith("color  palette"), lines[:2])
        check("pcadapter show: names and #rrggbb",
              lines[3].split()[6:] == ["Blue"] and lines[3].split()[2:6] ==
              ["1", "21", "41", "#%02x%02x%02x" % expected_colors()[4]], lines[3])
        process = start(terminal, setting, ["pcadapter", "show"])
        process.wait(timeout=layer.WAIT)
        terminal.settle()
        check("pcadapter show on a terminal: a swatch per color",
              b"\x1b[44m    \x1b[0m  Blue" in terminal.bytes() and
              b"\x1b[107m    \x1b[0m  Light white" in terminal.bytes(), repr(terminal.bytes()[-200:]))


def no_terminal_cases():
    """Editors stop at once with one line on standard error, exit code 1, and
    touch nothing: no state file, no byte to the terminal."""
    for name, term, how in (("standard output a pipe", "xterm-256color", "pipe"),
                            ("standard input /dev/null", "xterm-256color", "null"),
                            ("TERM unset", None, "tty"),
                            ("TERM=dumb", "dumb", "tty"),
                            ("TERM without an entry", "foot-nowhere", "tty")):
        for program in ("rgbedit", "paledit"):
            with closing(Setting(term)) as setting, closing(Terminal()) as terminal:
                stdin = subprocess.DEVNULL if how == "null" else terminal.slave
                stdout = subprocess.PIPE if how == "pipe" else terminal.slave
                process = subprocess.Popen(
                    [os.path.join(BIN, program)], cwd=setting.work, env=setting.env, stdin=stdin,
                    stdout=stdout, stderr=subprocess.PIPE, start_new_session=True,
                    preexec_fn=lambda: fcntl.ioctl(terminal.slave, termios.TIOCSCTTY, 0))
                try:
                    out, err = process.communicate(timeout=layer.WAIT)
                except subprocess.TimeoutExpired:
                    process.kill()
                    out, err = process.communicate()
                terminal.settle()
                lines = err.decode().splitlines()
                case = f"{program}, {name}"
                check(f"{case}: exit code 1", process.returncode == 1, str(process.returncode))
                check(f"{case}: one line saying why", len(lines) == 1 and lines[0].startswith(program + ": ")
                      and "TERM" in lines[0], repr(err))
                check(f"{case}: nothing sent", terminal.bytes() == b"" and not out,
                      repr(terminal.bytes()[:40]))
                check(f"{case}: no state", os.listdir(setting.work) == [], repr(os.listdir(setting.work)))


# The editor as a shell's job, so that a stop stops it.
JOB = os.path.join(REPO, "tests", "support", "foreground_job.py")


class Editor:
    """An editor running in its own terminal as a shell's job."""

    def __init__(self, program="rgbedit", rows=25, columns=80, term="xterm-256color", terminal=None, **extra):
        self.terminal = terminal or Terminal(rows=rows, columns=columns)
        self.setting = Setting(term, **extra)
        self.modes_before = self.terminal.modes()
        pid_file = os.path.join(self.setting.work, "job.pid")
        self.process = subprocess.Popen(
            [sys.executable, JOB, pid_file, os.path.join(BIN, program)], cwd=self.setting.work,
            env=self.setting.env, stdin=self.terminal.slave, stdout=self.terminal.slave,
            stderr=subprocess.PIPE, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        layer.wait_until(lambda: os.path.exists(pid_file) and open(pid_file).read())
        self.pid = int(open(pid_file).read())
        os.unlink(pid_file)

    def signal(self, number):
        os.kill(self.pid, number)

    def wait_for(self, text, seconds=layer.WAIT, since=0):
        return self.terminal.wait_for(lambda d: text in d[since:], seconds)

    def shown(self, since=0):
        """Whether the screen is drawn and the editor's question (its colors
        asked back once it first paints them) answered and read: until then
        a key typed would be read as part of the answer."""
        return self.wait_for(SCREEN_SHOWN, since=since) and layer.wait_until(
            lambda: self.terminal.answered > 0 and self.terminal.idle() and self.terminal.unread() == 0)

    def step(self, what):
        """Gray + on red, then its effect: the terminal's color 0 painted
        anew."""
        mark = len(self.terminal.bytes())
        self.terminal.type(KP_PLUS)
        check(f"{what}: gray + painted color 0", self.wait_for(STEP_PAINTED, since=mark),
              repr(self.terminal.bytes()[mark:][:120]))

    def took_input(self, before, typed):
        """Whether the editor has read the bytes typed since it had read
        before bytes: its reads grew by as many, and none waits in the
        terminal."""
        return layer.wait_until(lambda: self.bytes_read() - before >= typed
                                and self.terminal.unread() == 0)

    def bytes_read(self):
        with open(f"/proc/{self.pid}/io") as f:
            return int(next(line for line in f if line.startswith("rchar:")).split()[1])

    def ended(self, seconds=layer.WAIT):
        """Whether the editor ended; if so, every byte it sent has been read."""
        try:
            self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return False
        return self.terminal.settle()

    def close(self):
        if self.process.poll() is None:
            os.kill(self.pid, signal.SIGKILL)
            self.process.wait()
        self.terminal.close()
        self.setting.close()


SCREEN_SHOWN = b"Color register : Black"
# What leaving the screen must send: keypad mode off, the normal screen
# back, the cursor shown.
KEYPAD_OFF, NORMAL_SCREEN, CURSOR_ON = b"\x1b>", b"\x1b[?1049l", b"\x1b[?25h"


# Color 0 after one gray + on red, in pcadapter show, and as the editor
# paints it in the terminal: red 1 of 63 is 04h of 255.
STEPPED = b"    0      00h    1      0     0"
STEP_PAINTED = b"\x1b]4;0;rgb:04/00/00"


def stopped(pid):
    def state():
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "T"
    return layer.wait_until(state)


def signal_cases():
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
        name = signal.Signals(number).name
        editor = Editor()
        try:
            shown = editor.shown()
            check(f"{name}: the editor is shown", shown, repr(editor.terminal.bytes()[-80:]))
            check(f"{name}: the editor changes the modes", editor.terminal.modes()
                  != editor.modes_before)
            editor.step(name)
            mark = len(editor.terminal.bytes())
            editor.signal(number)
            check(f"{name}: the editor ends", editor.ended())
            check(f"{name}: ends by the signal", editor.process.returncode == 128 + number,
                  str(editor.process.returncode))
            check(f"{name}: the modes as before", editor.terminal.modes() == editor.modes_before)
            tail = editor.terminal.bytes()[mark:]
            check(f"{name}: keypad mode off, normal screen, cursor shown",
                  all(s in tail for s in (KEYPAD_OFF, NORMAL_SCREEN, CURSOR_ON)), repr(tail))
            check(f"{name}: the adapter keeps the step", STEPPED in editor.setting.show(),
                  editor.setting.show()[:200])
        finally:
            editor.close()

    for name, stop in (("SIGTSTP from outside", lambda e: e.signal(signal.SIGTSTP)),
                       ("Ctrl-Z", lambda e: e.terminal.type(b"\x1a"))):
        editor = Editor()
        try:
            editor.shown()
            mark = len(editor.terminal.bytes())
            stop(editor)
            check(f"{name}: the editor stops", stopped(editor.pid))
            editor.terminal.wait_for(lambda d: NORMAL_SCREEN in d[mark:])
            check(f"{name}: stopped with the modes as before",
                  editor.terminal.modes() == editor.modes_before)
            check(f"{name}: keypad mode off and normal screen while stopped",
                  KEYPAD_OFF in editor.terminal.bytes()[mark:])
            mark = len(editor.terminal.bytes())
            editor.signal(signal.SIGCONT)
            check(f"{name}: drawn again after fg", editor.shown(since=mark))
            check(f"{name}: keypad mode again after fg", editor.wait_for(b"\x1b[?1h\x1b=", since=mark))
            editor.step(name + " after fg")
            editor.terminal.type(ESC)
            check(f"{name}: Esc leaves with exit code 0", editor.ended() and
                  editor.process.returncode == 0, str(editor.process.returncode))
            check(f"{name}: gray + works after fg", STEPPED in editor.setting.show(),
                  editor.setting.show()[:160])
            check(f"{name}: the colors never reset", b"\x1b]104" not in editor.terminal.bytes())
            check(f"{name}: the modes as before at the end", editor.terminal.modes() == editor.modes_before)
        finally:
            editor.close()

    editor = Editor()
    try:
        editor.shown()
        editor.signal(signal.SIGSTOP)
        stopped(editor.pid)
        mark = len(editor.terminal.bytes())
        editor.signal(signal.SIGCONT)
        check("SIGSTOP and SIGCONT: the screen drawn anew", editor.shown(since=mark))
        editor.terminal.type(ESC)
        check("SIGSTOP and SIGCONT: the modes as before at the end",
              editor.ended() and editor.terminal.modes() == editor.modes_before)
    finally:
        editor.close()


def charset_cases():
    for lang, high in (("C", False), ("C.UTF-8", True)):
        editor = Editor(LANG=lang)
        try:
            editor.shown()
            editor.step(f"LANG={lang}")
            editor.terminal.type(ESC)
            check(f"LANG={lang}: Esc leaves", editor.ended())
            data = editor.terminal.bytes()
            check(f"LANG={lang}: bytes above 7Fh or none", any(b > 0x7F for b in data) == high,
                  repr([hex(b) for b in data if b > 0x7F][:8]))
            check(f"LANG={lang}: frames through the line-drawing set or UTF-8",
                  (b"\x1b(0" in data) != high and ("\u2550".encode() in data) == high)
            check(f"LANG={lang}: the banner", b"VGA color registers service." in data)
        finally:
            editor.close()


def too_small_case():
    """Keys typed while the terminal is too small are read and dropped: when
    it grows, a step on red is the only change the editor made."""
    editor = Editor(rows=20, columns=60)
    try:
        check("too small: the message", editor.wait_for(b"80 columns and 24 lines"))
        keys = (KP_PLUS, b"+", b"\x1b[C", b"\x1b[15~")
        before = editor.bytes_read()
        for key in keys:
            editor.terminal.type(key)
        check("too small: the editor read the keys", editor.took_input(before, sum(map(len, keys))))
        mark = len(editor.terminal.bytes())
        editor.terminal.resize(25, 80)
        editor.signal(signal.SIGWINCH)
        check("too small: the screen when it grows", editor.shown(since=mark))
        # The step comes after whatever the editor would have done with the
        # keys before it.
        editor.step("too small, grown")
        editor.terminal.resize(20, 60)
        editor.signal(signal.SIGWINCH)
        check("too small again: the message", editor.wait_for(b"80 columns and 24 lines", since=mark))
        editor.terminal.type(ESC)
        check("too small: Esc still leaves", editor.ended() and editor.process.returncode == 0)
        check("too small: keys did nothing meanwhile",
              STEPPED in editor.setting.show() and b"Color register : Blue" not in editor.terminal.bytes()[mark:],
              editor.setting.show()[:200])
    finally:
        editor.close()


REMARK = "this terminal cannot change its colors (TERM=%s)\n"


def ignoring_terminal_cases():
    """A terminal that answers the color query with its own palette but
    ignores every set (as zutty does) is found by reading the colors back:
    the one-line remark, standard output and exit code as on DOS; paint and
    release in it fail."""
    for term in ("xterm-256color", "xterm"):
        with closing(Setting(term)) as setting, closing(Terminal(takes_sets=False)) as terminal:
            vga = setting.file("night.vga", NIGHT)
            code, out, err, _ = run(terminal, setting, ["rgbset", vga])
            check(f"ignored sets ({term}): output and exit code as on DOS", code == 0 and out == LOADED,
                  f"{code} {out!r}")
            check(f"ignored sets ({term}): the remark", err == REMARK % term, repr(err))
            check(f"ignored sets ({term}): the colors asked back", b"\x1b]4;15;?" in terminal.bytes(),
                  repr(terminal.bytes()[-120:]))
            for verb in ("paint", "release"):
                code, out, err, _ = run(terminal, setting, ["pcadapter", verb])
                check(f"ignored sets ({term}): pcadapter {verb} fails with the remark",
                      code == 1 and err == REMARK % term, f"{code} {err!r}")
            check(f"ignored sets ({term}): the terminal keeps its colors", terminal.palette == OWN_COLORS)
    with closing(Setting("xterm")) as setting, closing(Terminal(answers_color=False)) as terminal:
        code, out, err, _ = run(terminal, setting, ["pcadapter", "paint"])
        check("pcadapter paint where nothing can be painted: exit 1 and the remark",
              code == 1 and err == REMARK % "xterm", f"{code} {err!r}")


def expected_palette():
    """The fake terminal's palette after NIGHT is painted."""
    colors = expected_colors()
    return [colors[n] for n in range(16)] + [colors[7], colors[0]]


def release_cases():
    """pcadapter release after rgbset, in terminals that honor different
    resets: the terminal's own colors come back exactly, or release says
    what it could not give back and fails."""
    st_like = ("104;n",)
    cases = [
        # name, TERM, environment, terminal's resets, answers the default
        # colors, the palette after release, exit code, message
        ("xterm", "xterm-256color", {}, ("104", "110", "111", "104;n"), True, OWN_COLORS, 0, ""),
        ("st: OSC 104;n, defaults kept", "st-256color", {}, st_like, True, OWN_COLORS, 0, ""),
        ("mlterm: its kept colors", "mlterm", {"MLTERM": "3.9.0"}, st_like, True, OWN_COLORS, 0, ""),
        ("urxvt: no reset at all, kept colors", "rxvt-unicode-256color", {}, (), True, OWN_COLORS, 0, ""),
        ("urxvt: its default colors never told", "rxvt-unicode-256color", {}, (), False,
         OWN_COLORS[:16] + expected_palette()[16:], 1,
         "pcadapter: this terminal's default colors could not be given back (TERM=rxvt-unicode-256color)\n"),
    ]
    for name, term, extra, resets, defaults, after, code_expected, message in cases:
        with closing(Setting(term, **extra)) as setting, \
                closing(Terminal(resets=resets, answers_defaults=defaults)) as terminal:
            vga = setting.file("night.vga", NIGHT)
            code, out, err, _ = run(terminal, setting, ["rgbset", vga])
            check(f"release, {name}: painted", code == 0 and err == "" and
                  terminal.palette == expected_palette(), f"{err!r} {terminal.palette}")
            # A second painting must not take the painted colors for the own.
            run(terminal, setting, ["rgbset", vga])
            code, out, err, _ = run(terminal, setting, ["pcadapter", "release"])
            check(f"release, {name}: the colors after", terminal.palette == after, repr(terminal.palette))
            check(f"release, {name}: exit code and message", code == code_expected and err == message,
                  f"{code} {err!r}")
    # Two terminals of one user, each with its own colors: each gets its own back.
    other_own = [(255 - r, g, b) for r, g, b in OWN_COLORS]
    first, second = Terminal(resets=()), Terminal(resets=(), own=other_own)
    setting = Setting("rxvt-unicode-256color")
    try:
        vga = setting.file("night.vga", NIGHT)
        for terminal in (first, second):
            run(terminal, setting, ["rgbset", vga])
        for terminal, own in ((first, OWN_COLORS), (second, other_own)):
            code, out, err, _ = run(terminal, setting, ["pcadapter", "release"])
            check("release, two urxvt terminals: each its own colors", code == 0 and terminal.palette == own,
                  f"{code} {err!r} {terminal.palette[:3]}")
    finally:
        first.close()
        second.close()
        setting.close()
    # Released before anything was kept: nothing to give back, and it says so.
    with closing(Setting("rxvt-unicode-256color")) as setting, closing(Terminal(resets=())) as terminal:
        code, out, err, _ = run(terminal, setting, ["pcadapter", "release"])
        check("release, urxvt never painted here: exit 1 and why", code == 1 and
              "were not kept" in err, f"{code} {err!r}")


def tilix_case():
    """tilix draws its own background: the sixteen colors are painted, the
    default foreground and background left alone."""
    with closing(Setting("xterm-256color", TILIX_ID="1234-abcd", VTE_VERSION="7006")) as setting, \
            closing(Terminal()) as terminal:
        code, out, err, _ = run(terminal, setting, ["rgbset", setting.file("night.vga", NIGHT)])
        check("tilix: the sixteen colors", painted(terminal.bytes()) == expected_colors() and err == "",
              f"{painted(terminal.bytes())} {err!r}")
        check("tilix: no default foreground nor background", not SET_DEFAULT.search(terminal.bytes()),
              repr(terminal.bytes()[-80:]))


def konsole_cases():
    """Konsole takes its colors through a color scheme in its data folder and
    its profile escape; release gives back its default profile's scheme."""
    for profile, scheme in ((None, "Breeze"), ("Mine.profile", "Solarized")):
        terminal = Terminal(takes_sets=False)
        setting = Setting("xterm-256color", KONSOLE_VERSION="221203", KONSOLE_DBUS_SESSION="/Sessions/1",
                          XDG_DATA_HOME=None, XDG_CONFIG_HOME=None)
        try:
            folder = os.path.join(setting.work, ".local", "share", "konsole")
            if profile:
                os.makedirs(folder)
                setting.file(".local/share/konsole/" + profile, b"[Appearance]\nColorScheme=%s\n" % scheme.encode())
                os.makedirs(os.path.join(setting.work, ".config"))
                setting.file(".config/konsolerc", b"[Desktop Entry]\nDefaultProfile=%s\n" % profile.encode())
            vga = setting.file("night.vga", NIGHT)
            code, out, err, _ = run(terminal, setting, ["rgbset", vga])
            data = terminal.bytes()
            names = [n for n in os.listdir(folder) if n.endswith(".colorscheme")] if os.path.isdir(folder) else []
            check(f"Konsole ({scheme}): rgbset as on DOS, nothing on standard error",
                  code == 0 and out == LOADED and err == "", f"{code} {err!r}")
            check(f"Konsole ({scheme}): one scheme file, shown by the profile escape", len(names) == 1 and
                  data.endswith(b"\x1b]50;ColorScheme=%s\x07" % names[0][:-len(".colorscheme")].encode()),
                  f"{names} {data[-60:]!r}")
            check(f"Konsole ({scheme}): no OSC 4", not painted(data), repr(data[:60]))
            if names:
                with open(os.path.join(folder, names[0])) as f:
                    text = f.read()
                colors = expected_colors()
                wanted = ["[Background]\nColor=%d,%d,%d\n" % colors[0], "[Foreground]\nColor=%d,%d,%d\n" % colors[7],
                          "[Color1]\nColor=%d,%d,%d\n" % colors[1], "[Color1Intense]\nColor=%d,%d,%d\n" % colors[9]]
                check(f"Konsole ({scheme}): the scheme holds the colors", all(w in text for w in wanted), text[:300])
                mode = os.stat(os.path.join(folder, names[0])).st_mode & 0o777
                check(f"Konsole ({scheme}): the scheme is private", mode == 0o600, oct(mode))
            # Other colors: another scheme, the older one removed.
            other = setting.file("other.vga", color_file([(63 - c, c, 0) for c in range(16)]))
            run(terminal, setting, ["rgbset", other])
            again = [n for n in os.listdir(folder) if n.endswith(".colorscheme")]
            check(f"Konsole ({scheme}): a new scheme replaces the older one", len(again) == 1 and again != names,
                  f"{names} {again}")
            code, out, err, _ = run(terminal, setting, ["pcadapter", "release"])
            check(f"Konsole ({scheme}): release shows the profile's own scheme", code == 0 and
                  terminal.bytes().endswith(b"\x1b]50;ColorScheme=%s\x07" % scheme.encode()),
                  f"{code} {err!r} {terminal.bytes()[-50:]!r}")
        finally:
            terminal.close()
            setting.close()


BRIGHT_SGR = re.compile(rb"\x1b\[(?:9[0-7]|10[0-7])m")


def bright_colors_cases():
    """On a terminfo entry of eight colors (TERM=xterm), a terminal known to
    show sixteen (it answered the color query) gets SGR 90-97 and 100-107
    for the bright colors; one that did not answer keeps bold."""
    for name, answers, bright in (("answered", True, True), ("silent", False, False)):
        editor = Editor(term="xterm", terminal=Terminal(answers_color=answers))
        try:
            shown = editor.shown()
            editor.terminal.type(ESC)
            editor.ended()
            found = sorted(set(BRIGHT_SGR.findall(editor.terminal.bytes())))
            check(f"TERM=xterm, {name}: the editor is shown", shown)
            check(f"TERM=xterm, {name}: bright colors by SGR 90-97 and 100-107 or not",
                  (len(found) >= 8) == bright, repr(found))
        finally:
            editor.close()


def lines_24_case():
    """At 80x24 the editor leaves out its banner row and works as at 25."""
    editor = Editor(rows=24)
    try:
        check("80x24: the editor is shown", editor.shown(), repr(editor.terminal.bytes()[-200:]))
        data = editor.terminal.bytes()
        check("80x24: no banner row, no message", b"VGA color registers service." not in data and
              b"80 columns" not in data)
        check("80x24: nothing drawn below line 24", b"\x1b[25;" not in data)
        editor.step("80x24")
        editor.terminal.type(ESC)
        check("80x24: gray + and Esc act", editor.ended() and editor.process.returncode == 0 and
              STEPPED in editor.setting.show(), editor.setting.show()[:160])
    finally:
        editor.close()


def gnu_screen_case():
    """GNU screen in this layer's terminal: what RGBSET sends inside it
    reaches the terminal as OSC 4."""
    if shutil.which("screen") is None:
        check("GNU screen installed", False, "install the Debian package screen")
        return
    with closing(Setting("xterm-256color")) as setting, closing(Terminal()) as terminal:
        folder = os.path.join(setting.work, "screens")
        os.mkdir(folder, 0o700)
        rc = setting.file("screenrc", b"startup_message off\ndeflogin off\n")
        vga = setting.file("night.vga", NIGHT)
        env = dict(setting.env, SCREENDIR=folder)
        # The window stays until its colors have reached the terminal, so
        # that screen passes them on before it ends.
        go = os.path.join(setting.work, "go")
        inner = (f"{shlex.quote(os.path.join(BIN, 'rgbset'))} {vga} 2> {setting.work}/err; "
                 f"while [ ! -e {shlex.quote(go)} ]; do sleep 0.05; done")
        process = subprocess.Popen(["screen", "-c", rc, "-S", "textpal", "sh", "-c", inner],
                                   cwd=setting.work, env=env, stdin=terminal.slave,
                                   stdout=terminal.slave, stderr=terminal.slave,
                                   start_new_session=True,
                                   preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        terminal.wait_for(lambda d: painted(d) == expected_colors())
        open(go, "w").close()
        process.wait(timeout=layer.WAIT)
        terminal.settle()
        check("GNU screen: the sixteen colors reach its terminal",
              painted(terminal.bytes()) == expected_colors(), repr(painted(terminal.bytes())))
        with open(os.path.join(setting.work, "err")) as f:
            check("GNU screen: nothing on standard error", f.read() == "")


def main():
    if TALLY.missing(os.path.join(BIN, p) for p in ("rgbedit", "paledit", "pcadapter", "rgbset", "rgbtheme")):
        return TALLY.summary()
    # Each case has its own terminal, home and state file: they all run at once.
    layer.side_by_side(TALLY, [(case.__name__, case) for case in (
        painting_cases,
        silent_wait_case,
        background_case,
        pcadapter_cases,
        capture_cases,
        no_terminal_cases,
        signal_cases,
        charset_cases,
        too_small_case,
        gnu_screen_case,
        ignoring_terminal_cases,
        release_cases,
        tilix_case,
        konsole_cases,
        bright_colors_cases,
        lines_24_case,
    )])
    return TALLY.summary()


if __name__ == "__main__":
    layer.run(main)
