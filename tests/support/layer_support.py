"""What the Python test layers share: where the builds are, the waits (one
deadline, a wait that ends on its effect, a mark read back from a pty), one
tally of the checks, cases run side by side, the end of a run (its status,
and its temporary folders removed however it ends), and the register files,
loader images and run-time error lines the cases are built of.

A layer imports it with its own folder's sibling on the path:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))), "support"))
    import layer_support as layer
"""
import os
import pickle
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import traceback

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CRLF = b"\r\n"


# --- builds ---------------------------------------------------------------------

def build_folder(variable, *default):
    """The folder the environment variable names, or the tree's default; made
    absolute, since cases run programs from working folders of their own."""
    return os.path.abspath(os.environ.get(variable, os.path.join(REPO, *default)))


def host_bin():
    return build_folder("TEXTPAL_HOST_BIN", "build", "host", "bin")


def dos_bin():
    return build_folder("TEXTPAL_DOS_BIN", "build", "dos", "bin")


def dos_tools(images):
    """The suite's own DOS tools, built beside the images' folder."""
    return build_folder("TEXTPAL_DOS_TOOLS", os.path.dirname(images), "dosbox-tools")


# --- waits -------------------------------------------------------------------------

# How long a wait for an effect (a screen change, a file, an exit) may take
# before its case fails: far above the slowest seen with every core of the
# machine busy, so that only an effect that never comes ends a wait.
WAIT = 60.0

# The shell command that keeps a tmux pane open after what it ran, until the
# layer ends the pane's server.
HOLD_PANE = "exec sleep infinity"

# Written on a program's side of a pty after the program has ended: read on
# the layer's side, it comes after every byte the program sent there. No
# program sends it.
TERMINAL_MARK = b"\0textpal: read to here\0"


def wait_until(predicate, seconds=WAIT):
    """Asks predicate until it gives a true value, which is returned, or
    the time is up: then its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.03)


# --- checks and their count -------------------------------------------------------

class Tally:
    """The layer's checks: each one counted, each failure printed at once on a
    line of its own, and each case (or group of cases) that cannot run on
    this machine on a "skipped: " line that says why; "N passed, N failed,
    N skipped" at the end."""

    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def check(self, what, ok, detail=""):
        """Counts one check; returns whether it held."""
        if ok:
            self.passed += 1
        else:
            self.fail(what, detail)
        return bool(ok)

    def fail(self, what, detail=""):
        self.failed += 1
        print("FAIL: " + ("%s (%s)" % (what, detail) if detail not in ("", None) else what), flush=True)

    def skip(self, what, why, cases=1):
        """Counts cases that cannot run here: what they are, and why."""
        self.skipped += cases
        print("skipped: %s (%s)" % (what, why), flush=True)

    def add(self, passed, failed):
        """Counts checks judged elsewhere, whose failures are already printed."""
        self.passed += passed
        self.failed += failed

    def missing(self, paths):
        """True, with a failure for each, when any of the files a layer runs is
        not there; the layer then stops."""
        absent = [path for path in paths if not os.access(path, os.R_OK)]
        for path in absent:
            self.fail("not built: " + path)
        return bool(absent)

    def summary(self, figures=()):
        """Prints the figures and the count; returns the layer's exit status."""
        for line in figures:
            print("  " + line)
        print("%d passed, %d failed, %d skipped" % (self.passed, self.failed, self.skipped))
        return 1 if self.failed else 0


# --- cases side by side ---------------------------------------------------------------

def side_by_side(tally, cases, workers=None):
    """Runs each case, a (name, function of no arguments) pair, in a process
    of its own forked from this one, up to workers at a time (all at once
    unless given): a case spends its time waiting on programs, rarely on a
    core. Each case's output is printed whole, in the order given, once it
    and every case before it have ended; its checks count on tally. Returns
    what each function returned, in order (None for one that failed to end
    as it should, which is a failure naming the case).

    A case shares nothing with the others but what it inherits: its files,
    sockets, terminals and state files are its own."""
    workers = workers or len(cases)
    results, ended, running = [None] * len(cases), {}, {}
    begun = printed = 0
    try:
        while printed < len(cases):
            while begun < len(cases) and len(running) < workers:
                pid, files = _fork_case(tally, *cases[begun])
                running[pid] = begun, files
                begun += 1
            pid, status = os.waitpid(-1, 0)
            if pid in running:
                index, files = running.pop(pid)
                ended[index] = files, status
            while printed in ended:
                results[printed] = _gather_case(tally, cases[printed][0], *ended.pop(printed))
                printed += 1
    finally:
        for pid in running:
            os.kill(pid, signal.SIGTERM)
        for pid in running:
            os.waitpid(pid, 0)
    return results


def _fork_case(tally, name, function):
    """Starts one case in a child process, its output (standard output and
    error) and its result (its counts and what it returned) going to files
    of its own; the child's pid and the two files."""
    output, result = tempfile.TemporaryFile(), tempfile.TemporaryFile()
    sys.stdout.flush()
    sys.stderr.flush()
    pid = os.fork()
    if pid:
        return pid, (output, result)
    try:
        _run_case(tally, name, function, output, result)
    finally:
        # The child never returns into the parent's code (its finally
        # blocks would remove the run's folders).
        os._exit(0)


def _run_case(tally, name, function, output, result):
    os.dup2(output.fileno(), 1)
    os.dup2(output.fileno(), 2)
    # Ended from outside (./test ends the layer's whole session, and the
    # parent its children), the case goes through its finally blocks once.
    signal.signal(signal.SIGTERM, _end_once)
    tally.passed = tally.failed = tally.skipped = 0
    value = None
    try:
        value = function()
    except BaseException:  # a case that raised, or was ended, fails; the rest go on
        traceback.print_exc()
        tally.fail("%s: the case did not end as it should" % name)
    sys.stdout.flush()
    sys.stderr.flush()
    pickle.dump((tally.passed, tally.failed, tally.skipped, value), result)
    result.flush()


def _end_once(number, _):
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    sys.exit(128 + number)


def _gather_case(tally, name, files, status):
    """Prints an ended case's output and counts its checks; what it returned."""
    output, result = files
    output.seek(0)
    sys.stdout.flush()
    os.write(1, output.read())
    result.seek(0)
    try:
        passed, failed, skipped, value = pickle.load(result)
    except (EOFError, pickle.UnpicklingError):
        passed, failed, skipped, value = 0, 0, 0, None
        tally.fail("%s: the case died before it handed its result back (wait status %d)" % (name, status))
    output.close()
    result.close()
    tally.add(passed, failed)
    tally.skipped += skipped
    return value


# --- the end of a run ---------------------------------------------------------------

def remove_tree(path):
    """Removes a folder that cases may have left read-only inside."""
    def writable(function, name, _):
        os.chmod(os.path.dirname(name), stat.S_IRWXU)
        if os.path.isdir(name) and not os.path.islink(name):
            os.chmod(name, stat.S_IRWXU)
        function(name)
    if os.path.lexists(path):
        shutil.rmtree(path, onerror=writable)


def run(main, scratch=None):
    """Runs the layer's main and exits with its status.

    Ended by SIGTERM (./test stopping its layers), the run still goes through
    its finally blocks. With scratch, a name prefix, every temporary folder
    the layer makes (tempfile, under $TMPDIR) lies in one of the run's own,
    removed however the run ends."""
    signal.signal(signal.SIGTERM, lambda number, _: sys.exit(128 + number))
    if scratch:
        tempfile.tempdir = tempfile.mkdtemp(prefix=scratch)
    try:
        status = main()
    finally:
        if scratch:
            remove_tree(tempfile.tempdir)
    sys.exit(status)


# --- case builders -------------------------------------------------------------------

# The VGA power-on palette of the text modes, and its color registers.
POWER_ON_PALETTE = [0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F]


def _level(v, primary, secondary):
    return (42 if v & primary else 0) + (21 if v & secondary else 0)


POWER_ON_DAC = [(_level(v, 4, 32), _level(v, 2, 16), _level(v, 1, 8)) for v in range(64)]

COLOR_HEADER, PALETTE_HEADER = 0x56, 0x45   # "V" and "E"


def color_file(triples, header=COLOR_HEADER):
    """A .vga register file: its header and sixteen (red, green, blue)."""
    return bytes([header] + [v for t in triples for v in t])


def palette_file(values, header=PALETTE_HEADER):
    """An .ega register file: its header and sixteen palette values."""
    return bytes([header] + list(values))


# The converters' loader images: code, then the registers last to first.
COLOR_HEAD = bytes.fromhex("1E B8 00 00 50 8C DA EB 32 90 56")
COLOR_TAIL = bytes.fromhex(
    "FC BE 0B 01 B9 0F 00 B4 10 B0 07 8A D9 CD 10 88 3E 0A 01 51"
    "AC 8A F0 AC 8A E8 AC 8A C8 B7 00 8A 1E 0A 01 B4 10 B0 10 CD"
    "10 59 E2 DB B4 10 B0 07 B3 00 CD 10 88 3E 0A 01 AC 8A F0 AC"
    "8A E8 AC 8A C8 B7 00 8A 1E 0A 01 B4 10 B0 10 CD 10 CB")
PALETTE_HEAD = bytes.fromhex("1E B8 00 00 50 8C DA EB 12 90 45")
PALETTE_TAIL = bytes.fromhex(
    "FC BE 0B 01 B9 0F 00 8A D9 AC 8A F8 B0 00 B4 10"
    "CD 10 E2 F3 B3 00 AC 8A F8 B0 00 B4 10 CD 10 CB")


def color_image(triples):
    return COLOR_HEAD + bytes(v for t in reversed(triples) for v in t) + COLOR_TAIL


def palette_image(values):
    return PALETTE_HEAD + bytes(reversed(values)) + PALETTE_TAIL


def start_xvfb(size, env, *options):
    """Xvfb on a display number of its own choosing (-displayfd), so that
    it never takes a display another run or the user has, in a session of
    its own; the process and the display's name (":N")."""
    read, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % tuple(size), "-nolisten", "tcp",
         "-noreset", *options], env=env, pass_fds=[write_end], stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return process, ":" + number.decode().strip()


class TmuxPane:
    """A tmux server of its own (its own socket) with one 80x25 pane that
    runs a shell command, from cwd when given; prefix runs tmux as another
    user (setpriv, say). What the pane's program writes is also kept, from
    just after it starts, in the file beside the socket."""

    def __init__(self, socket, command, env, cwd=None, prefix=()):
        self.socket, self.env, self.prefix = socket, env, list(prefix)
        self.record = socket + ".out"
        where = ["-c", cwd] if cwd else []
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25", *where,
                  "sh", "-c", command)
        self.tmux("pipe-pane", "-t", "t", "cat >> " + shlex.quote(self.record))

    def tmux(self, *args):
        return subprocess.run(self.prefix + ["tmux", "-S", self.socket] + list(args), env=self.env,
                              capture_output=True, text=True, check=False, stdin=subprocess.DEVNULL).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "t")

    def written(self):
        """What the pane's program has written so far (since just after it
        started); its length marks a moment for wait_for_text."""
        try:
            with open(self.record, "rb") as f:
                return f.read()
        except OSError:
            return b""

    def wait_for_text(self, text, seconds=WAIT, since=None):
        """Whether the text is on the screen, or, given since (a length of
        written()), was written after that moment: a text shown only for a
        moment (an error display) is seen however slowly the busy machine
        lets the screen be read."""
        sent = text.encode()
        return wait_until(lambda: text in self.screen() or since is not None and sent in self.written()[since:],
                          seconds)

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "t", *keys)

    def hex_keys(self, *codes):
        self.tmux("send-keys", "-t", "t", "-H", *codes)

    def press(self, keys):
        """Sends each key, a tmux key name or a tuple of hex byte codes;
        returns the length of written() before them, the moment for
        wait_for_text's since."""
        mark = len(self.written())
        for key in keys:
            if isinstance(key, tuple):
                self.hex_keys(*key)
            else:
                self.keys(key)
        return mark

    def close(self):
        self.tmux("kill-server")


# A script to run in a tmux pane, after an editor there: asks the pane for
# ANSI color 0 and writes the answer to the file it is given, which appears
# whole.
PANE_COLOR_0_QUERY = r'''
import os, sys, termios, tty, select
fd = os.open("/dev/tty", os.O_RDWR)
old = termios.tcgetattr(fd)
tty.setraw(fd)
try:
    os.write(fd, b"\x1b]4;0;?\x1b\\")
    answer = b""
    while select.select([fd], [], [], 2)[0]:
        answer += os.read(fd, 100)
        if answer.endswith(b"\x1b\\") or answer.endswith(b"\x07"):
            break
finally:
    termios.tcsetattr(fd, termios.TCSANOW, old)
open(sys.argv[1] + ".part", "wb").write(answer)
os.rename(sys.argv[1] + ".part", sys.argv[1])
'''


def adapter_rows(show):
    """pcadapter show's text as its sixteen rows, each (palette register,
    (red, green, blue)): the class and heading lines come first, each
    color's hexadecimal and name after its beams."""
    rows = []
    for line in show.splitlines():
        fields = line.split()
        if len(fields) >= 5 and fields[0].isdigit():
            rows.append((int(fields[1].rstrip("h"), 16), tuple(int(f) for f in fields[2:5])))
    return rows


def run_error(number, step, offset):
    """The run-time error report's line, without its line end."""
    return "Runtime error %03d at %04X:%04X." % (number, step, offset)
