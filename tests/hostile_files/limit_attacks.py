"""The host programs under hard limits: tables of cases that the
hostile-files layer drives, as its own user (a limit binds root as it binds
anyone), each case naming itself in its failures:

- a file-size limit below the state file's size: the command-line programs
  say once that the adapter cannot be kept and go on, leaving the state as
  it was and no temporary file beside it; a listing cut short fails;
- the editors' F2 under a file-size limit fails like a full disk ("Error in
  file...", the partial file removed) and the editor goes on;
- the editors with few free file descriptors either stop at once, naming
  the cause, with the terminal's modes as they were, or work whole: a load
  through the picker, a step, a save, the state kept. Never blind.

Run as a script, it is the wrapper that puts a limit on a program:
    limit_attacks.py fsize|nofile N PROGRAM [ARGUMENTS]
"""
import os
import resource
import shlex
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import layer_support as layer  # noqa: E402

LIMITS = {"fsize": resource.RLIMIT_FSIZE, "nofile": resource.RLIMIT_NOFILE}
KP_PLUS = ("1b", "4f", "6b")  # ESC O k: keypad + in application mode
FLAGS = "#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}"
# Far beyond any start or key on a loaded machine; a wait ends on its effect.
DEADLINE = 30.0
NIGHT = layer.color_file([(10, 20, 30)] + [(i, 63 - i, i // 2) for i in range(1, 16)])
BLUE = layer.palette_file([0x01, 0x08] + list(range(2, 16)))
# Each editor's register file for a load, its default save name and the
# title its panel shows for text color 1.
EDITORS = {"rgbedit": ("night.vga", NIGHT, "colors.vga", "Color register : Blue"),
           "paledit": ("blue.ega", BLUE, "palette.ega", "Register : Blue")}


def limited(kind, value, argv):
    """The command that runs argv under the limit with SIGXFSZ at its
    default, as from a shell (Python ignores it, and exec keeps it so)."""
    # -B: the wrapper writes no compiled files into the tree.
    return [sys.executable, "-B", os.path.abspath(__file__), kind, str(value)] + argv


def exec_limited(kind, value, argv):
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
    resource.setrlimit(LIMITS[kind], (int(value), int(value)))
    os.execv(argv[0], argv)


def environment(folder):
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder, "LANG": "C.UTF-8",
            "SHELL": "/bin/sh", "TERM": "xterm-256color", "TEXTPAL_ADAPTER": os.path.join(folder, "adapter"),
            "XDG_STATE_HOME": os.path.join(folder, "state")}


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def case_folder(top):
    """A fresh folder with a register file of each family in it."""
    folder = tempfile.mkdtemp(prefix="limit-", dir=top)
    for name, data, _, _ in EDITORS.values():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return folder


def run(bin_dir, folder, argv, limit=None, stdout=subprocess.PIPE, state="adapter"):
    """(exit, standard output, standard error) of a program without a
    terminal, as text; limit: (kind, value)."""
    command = [os.path.join(bin_dir, argv[0])] + argv[1:]
    r = subprocess.run(limited(*limit, command) if limit else command, cwd=folder,
                       env=dict(environment(folder), TEXTPAL_ADAPTER=os.path.join(folder, state)),
                       stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE, timeout=DEADLINE,
                       start_new_session=True)
    return r.returncode, (r.stdout or b"").decode("latin-1"), r.stderr.decode("latin-1")


def power_on_rows(bin_dir, folder):
    return layer.adapter_rows(run(bin_dir, folder, ["pcadapter", "show"], state="power-on")[1])


# ------------------------------------------------------ the command line

# A file-size limit below the state file's size: (case, the pcadapter
# command that makes the state first or None, the program, the limit).
# Each runs twice, so that a temporary file left would show at once.
STATE_UNDER_A_LIMIT = [
    ("pcadapter reset", ["class", "3"], ["pcadapter", "reset"], 100),
    ("pcadapter class 5", ["class", "3"], ["pcadapter", "class", "5"], 100),
    ("pcadapter class 3 with no state file yet", None, ["pcadapter", "class", "3"], 0),
    ("rgbset", ["reset"], ["rgbset", "night.vga"], 100),
    ("palset", None, ["palset", "blue.ega"], 10),
]


def state_under_a_limit(check, bin_dir, top):
    for case, before, argv, limit in STATE_UNDER_A_LIMIT:
        folder = case_folder(top)
        if before:
            run(bin_dir, folder, ["pcadapter"] + before)
        state = read(os.path.join(folder, "adapter"))
        # The lock file, empty, stays beside the state file.
        files = sorted(set(os.listdir(folder)) | {"adapter.lock"})
        for attempt in (1, 2):
            what = "%s under a file-size limit of %d bytes (run %d)" % (case, limit, attempt)
            code, _, said = run(bin_dir, folder, argv, ("fsize", limit))
            check(code == 0, "%s: exit %s, said %r" % (what, code, said))
            check(said.count("\n") == 1 and "cannot be kept" in said and "File too large" in said,
                  "%s: did not say once that the state cannot be kept (%r)" % (what, said))
            left = sorted(os.listdir(folder))
            check(left == files, "%s: the folder holds %s, not %s" % (what, left, files))
            check(read(os.path.join(folder, "adapter")) == state, "%s: the state file changed" % what)


def listing_cut_short(check, bin_dir, top):
    """pcadapter show into a file that the limit cuts: a failure, said."""
    folder = case_folder(top)
    with open(os.path.join(folder, "shown"), "wb") as out:
        code, _, said = run(bin_dir, folder, ["pcadapter", "show"], ("fsize", 100), stdout=out)
    check(code == 1 and "File too large" in said,
          "pcadapter show cut by a file-size limit of 100 bytes: exit %s, said %r" % (code, said))


# ------------------------------------------------------------ the editors


class LimitedEditor:
    """An editor under a limit in a tmux pane of its own, the pane's modes
    and stty -g taken before it starts and after it ends."""

    def __init__(self, bin_dir, folder, name, limit):
        self.folder = folder
        command = limited(*limit, [os.path.join(bin_dir, name)])
        script = ("stty -g > before; while [ ! -e go ]; do sleep 0.05; done; %s; echo $? > done; "
                  "stty -g > after; %s" % (shlex.join(command), layer.HOLD_PANE))
        self.pane = layer.TmuxPane(os.path.join(folder, "tmux"), script, environment(folder), cwd=folder)
        # stty makes the file before it writes the modes in it.
        self.until(lambda: read(self.path("before")))
        self.modes_before = self.modes()
        open(self.path("go"), "w").close()

    def path(self, name):
        return os.path.join(self.folder, name)

    def until(self, effect):
        """Waits for the effect; whether it came."""
        return bool(layer.wait_until(effect))

    def shows(self, text):
        return text in self.pane.screen()

    def exit_code(self):
        """The editor's exit code once the shell has noted it, else None."""
        done = read(self.path("done"))
        return int(done) if done and done.endswith(b"\n") and read(self.path("after")) else None

    def modes(self):
        return self.pane.tmux("display", "-p", "-t", "t", FLAGS).strip()

    def modes_kept(self):
        """The pane's modes and stty -g as they were before; or what differs."""
        now = self.modes()
        if now != self.modes_before:
            return "the pane's modes are %s, were %s" % (now, self.modes_before)
        if read(self.path("after")) != read(self.path("before")):
            return "stty -g differs"
        return None

    def step(self, keys, effect):
        """Sends the keys (hex byte tuples or tmux key names), then waits for
        the effect, a function or a text on screen (or written since the
        keys: an error display shows only for a moment)."""
        mark = self.pane.press(keys)
        return self.until(effect) if callable(effect) else self.pane.wait_for_text(effect, since=mark)

    def leave(self):
        """Esc; the exit code, None when the editor did not end."""
        self.pane.keys("Escape")
        self.until(lambda: self.exit_code() is not None)
        return self.exit_code()

    def close(self):
        self.pane.close()


# F2 under a file-size limit: (editor, limit in bytes).
SAVE_UNDER_A_LIMIT = [("rgbedit", 10), ("paledit", 10), ("rgbedit", 0)]


def save_under_a_limit(check, bin_dir, top):
    for name, limit in SAVE_UNDER_A_LIMIT:
        _, _, saved, next_title = EDITORS[name]
        what = "%s, F2 under a file-size limit of %d bytes" % (name, limit)
        folder = case_folder(top)
        editor = LimitedEditor(bin_dir, folder, name, ("fsize", limit))
        try:
            steps = [([], "--------", "did not start"),
                     (["F2"], "FileName to save :", "F2 did not offer a name"),
                     (["Enter"], "Error in file...", "the failed save was not shown"),
                     ([], lambda: not editor.shows("Error in file..."), "the error display did not end"),
                     (["Right"], next_title, "the editor did not go on after the save")]
            if all(check(editor.step(keys, effect), "%s: %s" % (what, meaning)) for keys, effect, meaning in steps):
                code = editor.leave()
                check(code == 0, "%s: Esc did not end the editor (exit %s)" % (what, code))
                check(editor.modes_kept() is None, "%s: %s" % (what, editor.modes_kept()))
            check(not os.path.lexists(os.path.join(folder, saved)),
                  "%s: the partial %s is left (%r)" % (what, saved, read(os.path.join(folder, saved))))
        finally:
            editor.close()


# Open files the editors may have, standard input, output and error
# included: (editor, limit). Each either stops at once or works whole.
FEW_DESCRIPTORS = [("rgbedit", n) for n in (3, 4, 5, 6, 7, 8, 9, 12, 64)] + \
                  [("paledit", n) for n in (5, 8, 64)]


def few_descriptors(check, bin_dir, top):
    worked = {}
    for name, limit in FEW_DESCRIPTORS:
        what = "%s with at most %d open files" % (name, limit)
        folder = case_folder(top)
        editor = LimitedEditor(bin_dir, folder, name, ("nofile", limit))
        try:
            started = editor.until(lambda: editor.exit_code() is not None or editor.shows("--------"))
            if not check(started, "%s: neither stopped nor showed its screen (it runs blind)" % what):
                continue
            if editor.exit_code() is not None:
                screen = editor.pane.screen()
                check(editor.exit_code() == 1 and "file descriptors" in screen,
                      "%s: stopped with exit %s, not naming the descriptors: %r"
                      % (what, editor.exit_code(), screen.strip()))
                check(editor.modes_kept() is None, "%s: stopped, and %s" % (what, editor.modes_kept()))
                continue
            worked[name] = min(limit, worked.get(name, limit))
            works_whole(check, what, bin_dir, folder, name, editor)
        finally:
            editor.close()
    for name in EDITORS:
        check(name in worked, "%s worked under none of the limits" % name)
    return "the editors work from %s open files on" % ", ".join("%s %d" % kv for kv in sorted(worked.items()))


def works_whole(check, what, bin_dir, folder, name, editor):
    """A load through the picker, a step, a save over the loaded file, Esc;
    the file and the state then hold the step."""
    loaded, original, _, _ = EDITORS[name]
    steps = [(["F3"], "FileName to load :", "F3 did not ask"),
             (["Enter"], loaded, "the picker did not list %s" % loaded),
             (["Right", "Enter"], "FileName : " + loaded, "the load did not show the name"),
             ([KP_PLUS, "F2"], "FileName to save :", "F2 did not offer the name"),
             (["Enter"], lambda: not editor.shows("FileName to save :"), "the save did not end")]
    if not all(check(editor.step(keys, effect), "%s: %s" % (what, meaning)) for keys, effect, meaning in steps):
        return
    code = editor.leave()
    check(code == 0, "%s: Esc did not end the editor (exit %s)" % (what, code))
    check(editor.modes_kept() is None, "%s: %s" % (what, editor.modes_kept()))
    saved = read(os.path.join(folder, loaded))
    check(saved is not None and len(saved) == len(original) and saved != original,
          "%s: the save did not hold the step (%r)" % (what, saved))
    shown = run(bin_dir, folder, ["pcadapter", "show"])[1]
    check(layer.adapter_rows(shown) != power_on_rows(bin_dir, folder), "%s: the state was not kept" % what)


def cases(check, bin_dir, top, editors=True):
    """Every table as a case (name, function of no arguments), the editors'
    only with editors (they need tmux); check(ok, what) counts each check.
    The descriptors' case returns the layer's figure line."""
    tables = [("the state under a file-size limit", state_under_a_limit), ("a listing cut short", listing_cut_short)]
    if editors:
        tables += [("a save under a file-size limit", save_under_a_limit), ("few file descriptors", few_descriptors)]
    return [(name, lambda table=table: table(check, bin_dir, top)) for name, table in tables]


if __name__ == "__main__":
    exec_limited(sys.argv[1], sys.argv[2], sys.argv[3:])
