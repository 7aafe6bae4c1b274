"""Runs many DOS cases in one headless DOSBox start and gives back what each
left behind: its standard output bytes, exact exit code, the files of its
working directory, and the adapter's registers and text screen afterwards.

Each case gets its own working directory C:\\W\\Cnnn holding its input files;
what the harness itself records lands in C:\\H\\nnn, out of the case's way.
A case's program runs through RUNX.COM (DOS EXEC, then the child's exit code
from function 4Dh), and REGDUMP.COM reads the registers back after it.

Usage:
    batch = Batch(programs=[".../RGBSET.COM"], tools_dir=".../dosbox-tools")
    i = batch.add(Case(r"C:\\RGBSET.COM", "NIGHT.VGA", files={"NIGHT.VGA": data}))
    results = batch.run()
    results[i].exit_code, results[i].stdout, results[i].colors[0x14], ...
"""

import os
import re
import shutil
import subprocess
import tempfile

TOOL_NAMES = ("RUNX.COM", "REGDUMP.COM")
DUMP_SIZE = 16 + 256 * 3 + 4000
KEY_CODES_HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "base", "key_codes.h")


def key_codes():
    """The BIOS key codes by their names in the programs' own header, so
    that a script feeds the keys the programs compare against."""
    with open(KEY_CODES_HEADER) as header:
        found = re.findall(r"^const uint16_t (\w+) = 0x([0-9A-F]{4});", header.read(), re.M)
    return {name: int(code, 16) for name, code in found}


class Case:
    """One program run.

    program: the DOS path of the program, with its extension if it has one
        (EXEC needs the whole name; a loader image may have none), e.g.
        r"C:\\RGBSET.COM" or r"C:\\W\\C003\\BLUE".
    params: the command tail given to the program.
    files: name -> bytes, placed in the case's working directory.
    readonly: names among files that get no write permission on the host,
        which DOSBox (running as a user other than root) reports as
        read-only.
    dirs: empty subdirectories to create in the working directory.
    console: leave standard output on the screen instead of redirecting it
        to a file; the screen is in the dump afterwards. (The screen is not
        cleared first: DOSBox's CLS sets the video mode again, which resets
        the palette and color registers.)
    before: DOS commands run in the working directory before the program.
    break_at_write: raise Ctrl-Break (INT 23h) in the program at its n-th
        write request, before DOS carries it out.
    hook: an interrupt vector (0x10, say) that another program holds for
        the run, with a handler that only passes every call on.
    """

    def __init__(self, program, params="", files=None, readonly=(), dirs=(),
                 console=False, before=(), break_at_write=None, hook=None):
        self.program = program
        self.params = params
        self.files = dict(files or {})
        self.readonly = set(readonly)
        self.dirs = list(dirs)
        self.console = console
        self.before = list(before)
        self.break_at_write = break_at_write
        self.hook = hook


class Result:
    def __init__(self):
        self.stdout = None      # bytes, or None for a console case
        self.exit_code = None   # the child's exit code (AL of 4Dh)
        self.end_type = None    # AH of 4Dh: 0 normal, 1 Ctrl-Break, 2 critical error
        self.exec_error = None  # DOS error when EXEC itself failed
        self.palette = None     # 16 palette register values
        self.colors = None      # 256 (red, green, blue) tuples
        self.screen = None      # 4000 bytes: character, attribute pairs
        self.files = {}         # upper-case name -> bytes, the working directory afterwards

    @property
    def ran(self):
        return self.exit_code is not None

    def screen_rows(self):
        """The 25 rows of the text screen as strings (CP437 decoded)."""
        if self.screen is None:
            return []
        chars = bytes(self.screen[0::2])
        return [chars[r * 80:(r + 1) * 80].decode("cp437") for r in range(25)]


def _read_upper(directory, name):
    for entry in os.listdir(directory):
        if entry.upper() == name.upper():
            with open(os.path.join(directory, entry), "rb") as f:
                return f.read()
    return None


def _run_as_other_user():
    """DOSBox opens host files with the host's permissions, which root ignores;
    a read-only file only counts as one for another user."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        return []
    return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


class Batch:
    def __init__(self, programs, tools_dir, machine="svga_s3", timeout=180, keep=False, tree=None):
        """tree: a host folder copied onto drive C: as it is (an unpacked
        release, for instance), besides the programs copied to C:\\."""
        self.programs = list(programs)
        self.tree = tree
        self.tools_dir = tools_dir
        self.machine = machine
        self.timeout = timeout
        self.keep = keep
        self.cases = []
        self.log = ""

    def add(self, case):
        self.cases.append(case)
        return len(self.cases) - 1

    def _batch_lines(self):
        lines = ["@ECHO OFF"]
        for i, case in enumerate(self.cases):
            n = "%03d" % (i + 1)
            rec = "C:\\H\\" + n
            lines.append("CD \\W\\C" + n)
            lines.extend(case.before)
            option = "/B%d " % case.break_at_write if case.break_at_write else ""
            option += "/H%X " % case.hook if case.hook else ""
            run = ("C:\\RUNX.COM %s%s\\EXIT %s %s" % (option, rec, case.program, case.params)).rstrip()
            if case.console:
                lines.append(run)
            else:
                lines.append("%s > %s\\OUT" % (run, rec))
            lines.append("C:\\REGDUMP.COM %s\\REGS" % rec)
        for line in lines:
            if len(line) > 126:
                raise ValueError("DOS command line too long: " + line)
        return lines

    def _prepare(self, root):
        drive = os.path.join(root, "c")
        if self.tree:
            shutil.copytree(self.tree, drive)
        os.makedirs(os.path.join(drive, "W"))
        os.makedirs(os.path.join(drive, "H"))
        for path in self.programs + [os.path.join(self.tools_dir, t) for t in TOOL_NAMES]:
            shutil.copy(path, os.path.join(drive, os.path.basename(path).upper()))
        for i, case in enumerate(self.cases):
            n = "%03d" % (i + 1)
            os.makedirs(os.path.join(drive, "H", n))
            work = os.path.join(drive, "W", "C" + n)
            os.makedirs(work)
            for d in case.dirs:
                os.makedirs(os.path.join(work, d.upper()))
            for name, data in case.files.items():
                with open(os.path.join(work, name.upper()), "wb") as f:
                    f.write(data)
        for dirpath, dirnames, filenames in os.walk(root):
            os.chmod(dirpath, 0o777)
            for name in filenames:
                os.chmod(os.path.join(dirpath, name), 0o666)
        for i, case in enumerate(self.cases):
            work = os.path.join(drive, "W", "C%03d" % (i + 1))
            for name in case.readonly:
                os.chmod(os.path.join(work, name.upper()), 0o444)
        conf = os.path.join(root, "dosbox.conf")
        with open(conf, "w") as f:
            f.write("[dosbox]\nmachine=%s\n[cpu]\ncycles=max\n[autoexec]\n" % self.machine)
            # DOSBox's own autoexec holds only a few kilobytes: the cases go in a batch file.
            f.write("mount c %s\nC:\nCALL C:\\CASES.BAT\nexit\n" % drive)
        with open(os.path.join(drive, "CASES.BAT"), "wb") as f:
            f.write("\r\n".join(self._batch_lines()).encode("ascii") + b"\r\n")
        return drive, conf

    def _collect(self, drive):
        results = []
        for i, case in enumerate(self.cases):
            n = "%03d" % (i + 1)
            rec = os.path.join(drive, "H", n)
            r = Result()
            exit_text = _read_upper(rec, "EXIT")
            if exit_text is not None:
                words = exit_text.decode("ascii", "replace").split()
                if words[:2] == ["EXEC", "ERROR"]:
                    r.exec_error = int(words[2])
                elif len(words) == 2:
                    r.exit_code, r.end_type = int(words[0]), int(words[1])
            if not case.console:
                r.stdout = _read_upper(rec, "OUT")
            dump = _read_upper(rec, "REGS")
            if dump is not None and len(dump) == DUMP_SIZE:
                r.palette = list(dump[:16])
                r.colors = [tuple(dump[16 + 3 * k:19 + 3 * k]) for k in range(256)]
                r.screen = dump[16 + 768:]
            work = os.path.join(drive, "W", "C" + n)
            for entry in os.listdir(work):
                path = os.path.join(work, entry)
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        r.files[entry.upper()] = f.read()
            results.append(r)
        return results

    def run(self):
        as_other = _run_as_other_user()
        # The other user must reach the directory: TMPDIR may lie under root's home.
        root = tempfile.mkdtemp(prefix="textpal-dosbox-", dir="/tmp" if as_other else None)
        try:
            drive, conf = self._prepare(root)
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=root)
            cmd = as_other + ["dosbox", "-conf", conf, "-noconsole", "-exit"]
            try:
                proc = subprocess.run(cmd, cwd=drive, env=env, timeout=self.timeout,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                self.log = proc.stdout.decode("utf-8", "replace")
            except subprocess.TimeoutExpired:
                self.log = "DOSBox did not finish within %d s" % self.timeout
            except OSError as error:
                self.log = "DOSBox could not start: %s" % error
            return self._collect(drive)
        finally:
            if self.keep:
                print("DOSBox batch kept in " + root)
            else:
                shutil.rmtree(root, ignore_errors=True)
