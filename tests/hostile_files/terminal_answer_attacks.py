"""Forged, late and oversized terminal answers, as a slow link or a hostile
terminal would send them, against the programs that ask (TERM=xterm: its
entry has no initc, so they ask whether the terminal takes OSC 4): every
answer up to the device attributes answer is read whole, none is left in
the terminal's input for the shell, and one that comes after the wait is
never taken as a key.

A table driven by the hostile-files layer: cases(tally).
"""
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import layer_support as layer  # noqa: E402
from answering_terminal import ATTRIBUTES_ANSWER, Terminal  # noqa: E402

BIN = layer.host_bin()
NIGHT = layer.color_file([(c, 20 + c, 40 + c) for c in range(16)])
LOADED = (b"VGA color registers loader. Copyright (C) 2026 the textpal authors.\r\n"
          b"Registers loaded.\r\n")
KP_PLUS, ESC = b"\x1bOk", b"\x1b"
# Color 0 of a power-on adapter after one gray + on red, in pcadapter show.
STEPPED = "    0      00h    1      0     0"


def padded(size):
    """An answer with a long string of the terminal's own before the
    attributes answer: the whole is longer than any buffer of the asker's."""
    def spoil(answer):
        return answer.replace(ATTRIBUTES_ANSWER, b"\x1b]777;" + b"x" * size + b"\x1b\\" + ATTRIBUTES_ANSWER)
    return spoil


def long_attributes(answer):
    """An attributes answer of 300 bytes of parameters."""
    return answer.replace(ATTRIBUTES_ANSWER, b"\x1b[?" + b";".join([b"62"] * 100) + b"c")


# The most an asker reads before the attributes answer (terminal_query.h),
# and the three more its last read of at most four bytes may take; what a
# flooding terminal sends beyond them stays in the terminal's input.
READ_LIMIT = 65536 + 3
FLOOD = 100000


def flood(answer):
    """Junk that never ends in an attributes answer, more than an asker
    reads."""
    return b"z" * FLOOD


# name, program, terminal's answers (delay in seconds, spoil, pieces),
# what is expected: painted (the color answer was read within the wait),
# the longest the program may take to end (its own wait is a second; the
# rest is room for a loaded machine), and what it leaves unread in the
# terminal's input: nothing, or of a flood at least what lies beyond its
# read limit (on a busy machine it may read less of it within its wait)
CASES = [
    ("an answer 300 ms late", "rgbset", dict(delay=0.3), True, 10, 0),
    ("an answer of 600 bytes", "rgbset", dict(spoil=padded(600)), True, 10, 0),
    ("an answer of 20,000 bytes", "rgbset", dict(spoil=padded(20000)), True, 10, 0),
    ("an answer in seven pieces", "rgbset", dict(pieces=7), True, 10, 0),
    ("an attributes answer of 300 bytes", "rgbset", dict(spoil=long_attributes), True, 10, 0),
    ("a flood without an attributes answer", "rgbset", dict(spoil=flood), False, 10, FLOOD - READ_LIMIT),
    ("the editor, an answer 300 ms late", "rgbedit", dict(delay=0.3), True, 15, 0),
    ("the editor, an answer of 600 bytes", "rgbedit", dict(spoil=padded(600)), True, 15, 0),
    ("the editor, an answer after the wait", "rgbedit", dict(delay=1.4), False, 15, 0),
    ("the editor, a long attributes answer after the wait", "rgbedit",
     dict(delay=1.4, spoil=long_attributes), False, 15, 0),
]


def start(terminal, env, work, args, stdout=None):
    return subprocess.Popen([os.path.join(BIN, args[0])] + args[1:], cwd=work, env=env, stdin=terminal.slave,
                            stdout=stdout or terminal.slave, stderr=subprocess.PIPE, start_new_session=True,
                            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))


def show(env):
    return subprocess.run([os.path.join(BIN, "pcadapter"), "show"], env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, start_new_session=True).stdout


def ended(process, seconds):
    try:
        process.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return False


def run_case(check, name, program, answers, painted, seconds, left):
    work = tempfile.mkdtemp(prefix="textpal-answers-")
    terminal = Terminal(**answers)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "TERM": "xterm", "LANG": "C.UTF-8",
           "TEXTPAL_ADAPTER": os.path.join(work, "adapter")}
    try:
        vga = os.path.join(work, "night.vga")
        with open(vga, "wb") as f:
            f.write(NIGHT)
        if left:
            # Raw, as the program leaves it: a line-editing terminal would
            # drop what a line cannot hold, and the rest of the flood could
            # not be counted.
            tty.setraw(terminal.slave)
        began = time.time()
        if program == "rgbset":
            process = start(terminal, dict(env), work, ["rgbset", vga], stdout=subprocess.PIPE)
            done = ended(process, seconds)
            took = time.time() - began
            out = process.stdout.read()
            check(f"{name}: rgbset ends within {seconds} s", done, "%.2f s" % took)
            check(f"{name}: output and exit code as on DOS", process.returncode == 0 and out == LOADED,
                  f"{process.returncode} {out!r}")
        else:
            process = start(terminal, dict(env), work, ["rgbedit"])
            # Once the answer was sent and read, the editor must still run
            # (and the step below act).
            terminal.wait_for(lambda d: b"Color register : Black" in d, layer.WAIT)
            layer.wait_until(lambda: terminal.answered > 0 and terminal.idle() and terminal.unread() == 0)
            check(f"{name}: the editor is not ended by the answer", process.poll() is None,
                  str(process.returncode))
            terminal.type(KP_PLUS)
            stepped = layer.wait_until(lambda: STEPPED in show(env))
            terminal.type(ESC)
            done = ended(process, seconds)
            check(f"{name}: the keys after it act", stepped and done and process.returncode == 0,
                  f"{process.returncode} {show(env)[:200]!r}")
        err = process.stderr.read().decode()
        if left:
            # The rest of the flood, read here once the terminal has sent
            # it all (until then it reads nothing the program sent).
            unread = terminal.drain()
            check(f"{name}: it stops at its read limit", unread >= left, "%d bytes left" % unread)
        # Every byte the program sent, read before it is judged.
        terminal.settle()
        remark = "this terminal cannot change its colors (TERM=xterm)\n"
        check(f"{name}: painted or the remark", (b"\x1b]4;1;rgb:" in terminal.bytes()) == painted and
              (err == "") == painted and err in ("", remark), repr(err))
        if not left:
            # What a shell started next would read, once no answer is on
            # its way.
            layer.wait_until(terminal.idle)
            check(f"{name}: nothing left in the terminal's input", terminal.unread() == 0,
                  "%d bytes" % terminal.unread())
    finally:
        terminal.close()
        shutil.rmtree(work, ignore_errors=True)


def cases(tally):
    """The table's cases, each (name, function of no arguments)."""
    return [(case[0], lambda case=case: run_case(tally.check, *case)) for case in CASES]


if __name__ == "__main__":
    def main():
        tally = layer.Tally()
        layer.side_by_side(tally, cases(tally))
        return tally.summary()
    layer.run(main)
