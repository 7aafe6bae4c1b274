#!/usr/bin/env python3
"""The host's state file and the editors' files under attack and mishap,
each case run as root and as an unprivileged user (nobody, through
setpriv), in temporary folders inside a private mount namespace:

- a device, a FIFO, a folder, a link or another program's file named as the
  state file is left exactly as it is, and the program says so once;
- links planted beside the state file are never followed; folders made are
  0700 and files 0600 under any umask;
- a lock held by another user is waited for about 2 s, then given up;
- with the state unwritable (read-only folder, full disk, XDG_STATE_HOME a
  file) rgbset paints its pty all the same, with standard output and the
  exit code as on DOS, and the editor on a full disk paints its tmux pane;
- the editors never wait on a FIFO; a full name that does not fit is
  refused, not cut into another; F2 after a long load saves the loaded file;
- the command-line programs still read a FIFO and process substitution;
- the host programs carry the build's hardening (readelf);
- rgbtheme refuses hostile scheme files and survives hard limits
  (rgbtheme_attacks.py holds the table);
- the other programs under hard limits, the table of limit_attacks.py: a
  file-size limit below the state file's size or under an editor's save,
  few free file descriptors;
- late, long, cut and flooding terminal answers are read whole and never
  taken as keys nor left for the shell (terminal_answer_attacks.py).

Programs come from TEXTPAL_HOST_BIN (default build/host/bin), copied into
the layer's own folder so that nobody can run them wherever the tree lies
(/root is 0700). One line per failure, then "N passed, N failed, N skipped".
"""
import fcntl
import os
import pty
import pwd
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import layer_support as layer  # noqa: E402
import limit_attacks  # noqa: E402
import rgbtheme_attacks  # noqa: E402
import terminal_answer_attacks  # noqa: E402

BIN = layer.host_bin()
CRLF = b"\r\n"
RGBSET_OUT = b"VGA color registers loader. Copyright (C) 2026 the textpal authors." + CRLF + \
    b"Registers loaded." + CRLF
OSC4 = b"\x1b]4;"
KP_PLUS = ("1b", "4f", "6b")  # ESC O k: keypad + in application mode

TALLY = layer.Tally()
tally = {}


def check(user, ok, what):
    tally.setdefault(user.name, [0, 0])[0 if ok else 1] += 1
    return TALLY.check("(%s) %s" % (user.name, what), ok)


def prog(name):
    return os.path.join(BIN, name)


def private_programs(folder):
    """Copies of the programs in a folder every user may enter; prog names
    them from then on."""
    global BIN
    os.mkdir(folder, 0o755)
    for name in os.listdir(BIN):
        if os.access(os.path.join(BIN, name), os.X_OK):
            shutil.copy(os.path.join(BIN, name), folder)
            os.chmod(os.path.join(folder, name), 0o755)
    BIN = folder


def end_session(child):
    """Ends what the child left in its session (a writer blocked on a FIFO,
    say), however the case went."""
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    child.communicate()


class User:
    """Who runs the programs: the layer's own user, or nobody."""

    def __init__(self, name):
        self.name = name
        entry = pwd.getpwnam(name) if name != "self" else pwd.getpwuid(os.geteuid())
        self.uid, self.gid = entry.pw_uid, entry.pw_gid
        self.prefix = [] if name == "self" or self.uid == os.geteuid() else \
            ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.gid, "--clear-groups", "--"]
        if name == "self":
            self.name = entry.pw_name

    def own(self, path):
        if os.geteuid() == 0:
            os.lchown(path, self.uid, self.gid)


def env_for(folder, **extra):
    # SHELL: tmux would run the pane through nobody's login shell, nologin.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder, "LANG": "C.UTF-8", "SHELL": "/bin/sh",
           "TERM": "xterm-256color", "XDG_STATE_HOME": os.path.join(folder, "state")}
    env.update(extra)
    return env


def run(user, args, env, timeout=layer.WAIT, cwd=None):
    """A program without a controlling terminal, in a session of its own;
    (exit, stdout, stderr, seconds)."""
    start = time.time()
    child = subprocess.Popen(user.prefix + args, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = child.communicate(timeout=timeout)
        return child.returncode, out, err, time.time() - start
    except subprocess.TimeoutExpired:
        return None, b"", b"", time.time() - start
    finally:
        end_session(child)


def run_in_pty(user, args, env, timeout=layer.WAIT):
    """A program whose controlling terminal is a pty of our own (standard
    output and error stay pipes): (exit, stdout, stderr, bytes sent to the
    terminal). Once the program has ended, a mark written on the program's
    side of the terminal comes after every byte it sent: the terminal is
    read up to the mark."""
    master, slave = pty.openpty()
    slave_name = os.ttyname(slave)
    if os.geteuid() == 0:
        os.chown(slave_name, user.uid, -1)

    def take_terminal():
        os.setsid()
        fd = os.open(slave_name, os.O_RDWR)
        fcntl.ioctl(fd, __import__("termios").TIOCSCTTY, 0)
        os.close(fd)

    sent = bytearray()

    def drain():
        while not sent.endswith(layer.TERMINAL_MARK):
            try:
                sent.extend(os.read(master, 4096))
            except OSError:
                return

    reader = threading.Thread(target=drain, daemon=True)
    reader.start()
    child = subprocess.Popen(user.prefix + args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, preexec_fn=take_terminal)
    try:
        out, err = child.communicate(timeout=timeout)
        code = child.returncode
    except subprocess.TimeoutExpired:
        code, out, err = None, b"", b""
    finally:
        end_session(child)
    os.write(slave, layer.TERMINAL_MARK)
    reader.join(layer.WAIT)
    os.close(master)
    os.close(slave)
    return code, out, err, bytes(sent).replace(layer.TERMINAL_MARK, b"")


def put(path, data, user=None, mode=0o644):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)
    if user:
        user.own(path)


def get(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def vga(values):
    return bytes([0x56] + list(values))


NIGHT = vga((i * 7) % 64 for i in range(48))


def one_remark(err, *words):
    """Exactly one line on standard error, naming each of the words."""
    text = err.decode("latin-1")
    return text.count("\n") == 1 and all(w in text for w in words)


def said(err):
    return err.decode("latin-1").strip()


# ------------------------------------------------------------ state file


def foreign_state_files(user, folder):
    """A device, a FIFO, a folder, a link and the user's own register file
    named as the state file: untouched, said once, rgbset as on DOS."""
    night = os.path.join(folder, "night.vga")
    put(night, NIGHT, user)
    victim = os.path.join(folder, "victim")
    put(victim, b"the victim's own file\n", user)
    device = os.path.join(folder, "null")
    fifo = os.path.join(folder, "fifo")
    os.mkfifo(fifo)
    user.own(fifo)
    folder_state = os.path.join(folder, "a-folder")
    os.mkdir(folder_state)
    user.own(folder_state)
    link = os.path.join(folder, "link")
    os.symlink(victim, link)
    user.own(link)
    cases = [("its own register file", night, "not a textpal state file"),
             ("a FIFO", fifo, "FIFO"), ("a folder", folder_state, "folder"),
             ("a symbolic link", link, "symbolic link")]
    if os.geteuid() == 0:
        os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        user.own(device)
        cases.insert(0, ("a device", device, "device"))
    else:
        TALLY.skip("a device as the state file", "not root, so no device can be made")
    for title, path, reason in cases:
        before = os.lstat(path)
        content = get(path) if stat.S_ISREG(before.st_mode) else None
        code, out, err, took = run(user, [prog("rgbset"), night], env_for(folder, TEXTPAL_ADAPTER=path))
        after = os.lstat(path)
        check(user, code == 0 and out == RGBSET_OUT, "%s as the state file: exit %s, %r after %.1f s"
              % (title, code, out[-30:], took))
        check(user, stat.S_IFMT(after.st_mode) == stat.S_IFMT(before.st_mode)
              and after.st_ino == before.st_ino and after.st_rdev == before.st_rdev
              and (content is None or get(path) == content) and get(victim) == b"the victim's own file\n",
              "%s as the state file was replaced or changed" % title)
        check(user, not os.path.lexists(path + ".lock") and
              not [n for n in os.listdir(folder) if n.startswith(os.path.basename(path) + ".")],
              "%s as the state file: files were made beside it" % title)
        check(user, one_remark(err, path, reason), "%s as the state file: said %r" % (title, said(err)))
        # pcadapter show reads it as power-on, and says why once.
        code, out, err, _ = run(user, [prog("pcadapter"), "show"], env_for(folder, TEXTPAL_ADAPTER=path))
        check(user, code == 0 and b"00h" in out and one_remark(err, path),
              "pcadapter show on %s: exit %s, said %r" % (title, code, said(err)))


def planted_links(user, folder):
    """Links beside the state file, to a file of the victim's and to a name
    that does not exist yet: the writes never reach them."""
    night = os.path.join(folder, "night.vga")
    put(night, NIGHT, user)
    results = []
    for beside in (".new", ".lock"):
        for kind in ("existing", "absent"):
            sub = os.path.join(folder, "links%s-%s" % (beside, kind))
            os.mkdir(sub, 0o700)
            user.own(sub)
            state = os.path.join(sub, "adapter")
            target = os.path.join(sub, "target")
            if kind == "existing":
                put(target, b"precious\n", user)
            os.symlink(target, state + beside)
            user.own(state + beside)
            code, out, _, _ = run(user, [prog("rgbset"), night], env_for(folder, TEXTPAL_ADAPTER=state))
            untouched = get(target) == (b"precious\n" if kind == "existing" else None)
            check(user, code == 0 and out == RGBSET_OUT and untouched and os.path.islink(state + beside),
                  "a link at %s to an %s file: exit %s, the target %s" % (
                      beside, kind, code, "untouched" if untouched else "written"))
            if beside == ".new":
                results.append(get(state) is not None)
    check(user, all(results), "a link planted at .new kept the state from being written")


def private_permissions(user, folder):
    """Folders the programs make are 0700, the state and lock files 0600,
    whatever the umask."""
    night = os.path.join(folder, "night.vga")
    put(night, NIGHT, user)
    for umask in (0o022, 0o000):
        base = os.path.join(folder, "umask%03o" % umask)
        state = os.path.join(base, "deep", "adapter")
        code, _, err, _ = run(user, ["sh", "-c", "umask %o; exec \"$@\"" % umask, "sh", prog("rgbset"), night],
                              env_for(folder, TEXTPAL_ADAPTER=state))
        modes = [stat.S_IMODE(os.stat(p).st_mode) if os.path.exists(p) else None
                 for p in (base, os.path.dirname(state), state, state + ".lock")]
        check(user, code == 0 and err == b"" and modes == [0o700, 0o700, 0o600, 0o600],
              "umask %03o: exit %s, modes %s, said %r" % (umask, code,
                                                         [oct(m) if m else None for m in modes], said(err)))


def held_lock(user, other, folder):
    """Another user holds the lock (a lock file readable to others, as an
    older version left it): rgbset waits about 2 s, then goes on without
    keeping its registers, and says so. The holder keeps the lock far
    longer than any wait allowed here, so that a program that waited for it
    fails however loaded the machine is."""
    night = os.path.join(folder, "night.vga")
    put(night, NIGHT, user)
    sub = os.path.join(folder, "shared")
    os.mkdir(sub, 0o755)
    user.own(sub)
    state = os.path.join(sub, "adapter")
    put(state + ".lock", b"", user, 0o644)
    holder = subprocess.Popen(other.prefix + ["python3", "-c",
                                              "import fcntl,sys,time\n"
                                              "f=open(sys.argv[1],'rb'); fcntl.flock(f, fcntl.LOCK_EX)\n"
                                              "print('held', flush=True); time.sleep(600)", state + ".lock"],
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, start_new_session=True)
    try:
        if not check(user, holder.stdout.readline() == b"held\n", "the other user could not hold the lock"):
            return
        code, out, err, took = run(user, [prog("rgbset"), night], env_for(folder, TEXTPAL_ADAPTER=state))
        # About 2 s: more than 1.8, and far less than the holder's 600
        # however loaded the machine is.
        check(user, code == 0 and out == RGBSET_OUT and 1.8 <= took < 15,
              "a held lock: exit %s after %.1f s, %r" % (code, took, out[-30:]))
        check(user, one_remark(err, state, "lock") and get(state) is None,
              "a held lock: said %r, state %s" % (said(err), "written" if get(state) else "not written"))
        tally.setdefault("lock wait", []).append(took)
        # The editor's keyboard stays free: a step on red, green marked,
        # then Esc leaves it; the remark waits until the screen is gone,
        # which it would otherwise scroll under the editor's drawing.
        if shutil.which("tmux"):
            editor(user, "a held lock", folder, folder, "rgbedit", [
                ([KP_PLUS], RED_AT_1, "gray + did not step red"),
                (["Down"], GREEN_MARKED, "down did not mark green")], state=state,
                said="rgbedit: the adapter cannot be kept in")
        else:
            TALLY.skip("the editor under a held lock, as %s" % user.name, "no tmux")
    finally:
        holder.kill()
        holder.wait()


def painted_without_state(user, folder, mounts):
    """The state cannot be written: rgbset paints the terminal all the
    same, its output and exit code as on DOS, with one remark naming the
    path and the reason."""
    night = os.path.join(folder, "night.vga")
    put(night, NIGHT, user)
    a_file = os.path.join(folder, "a-file")
    put(a_file, b"x", user)
    cases = [("XDG_STATE_HOME a file", env_for(folder, XDG_STATE_HOME=a_file), a_file, "Not a directory")]
    for mount, title, reason in (("ro", "a read-only folder", "Read-only"), ("full", "a full disk", "No space")):
        if mount in mounts:
            where = os.path.join(mounts[mount], "s" if mount == "ro" else "", "adapter")
            cases.append((title, env_for(folder, TEXTPAL_ADAPTER=where), mounts[mount], reason))
        else:
            TALLY.skip("rgbset with the state on %s, as %s" % (title, user.name), "no tmpfs could be mounted")
    for title, env, where, reason in cases:
        code, out, err, sent = run_in_pty(user, [prog("rgbset"), night], env)
        check(user, code == 0 and out == RGBSET_OUT, "%s: exit %s, %r" % (title, code, out[-30:]))
        check(user, sent.count(OSC4) >= 16, "%s: the terminal was not painted (%d bytes sent)" % (title, len(sent)))
        check(user, one_remark(err, where, reason), "%s: said %r" % (title, said(err)))


def editor_painted_without_state(user, folder, mounts):
    """The editor with its state file on a full disk: each step still goes
    to the terminal, whose color 0 is read back after it ends."""
    if "full" not in mounts or not shutil.which("tmux"):
        TALLY.skip("the editor with its state on a full disk, as %s" % user.name,
                   "no tmux" if "full" in mounts else "no tmpfs could be mounted")
        return
    query = os.path.join(folder, "query.py")
    put(query, layer.PANE_COLOR_0_QUERY.encode(), user)
    answer = os.path.join(folder, "answer")
    editor(user, "a full disk", folder, folder, "rgbedit",
           [([KP_PLUS, KP_PLUS, KP_PLUS], RED_AT_3, "gray + did not step red")],
           state=os.path.join(mounts["full"], "editor-adapter"),
           after="python3 %s %s" % (shlex.quote(query), shlex.quote(answer)))
    got = get(answer) or b""
    check(user, b"rgb:" in got and b"rgb:0000/0000/0000" not in got,
          "the editor on a full disk did not paint the terminal (color 0 reads %r)" % got)


def readable_inputs(user, folder):
    """The command-line programs still read a FIFO with a writer and
    process substitution."""
    night = os.path.join(folder, "night.vga")
    put(night, NIGHT, user)
    env = env_for(folder, TEXTPAL_ADAPTER=os.path.join(folder, "inputs-state"))
    fifo = os.path.join(folder, "given.vga")
    os.mkfifo(fifo)
    user.own(fifo)
    rgbset = shlex.quote(prog("rgbset"))
    for title, command in (("process substitution", "%s <(cat %s)" % (rgbset, shlex.quote(night))),
                           ("a FIFO with a writer", "cat %s > %s & %s %s" % (
                               shlex.quote(night), shlex.quote(fifo), rgbset, shlex.quote(fifo)))):
        code, out, err, _ = run(user, ["bash", "-c", command], env)
        check(user, code == 0 and out == RGBSET_OUT and err == b"", "rgbset on %s: exit %s, %r, said %r"
              % (title, code, out[-30:], said(err)))


# --------------------------------------------------------------- editors

# What rgbedit's red row shows after one and after three steps of gray +
# from 0, and the marks around the selected beam after one Down: none of
# them is on the screen before the keys.
RED_AT_1, RED_AT_3 = "\u25baRed\u25c4  \u2502\u2591 ", "\u25baRed\u25c4  \u2502\u2591\u2591\u2591 "
GREEN_MARKED = "\u25baGreen\u25c4"


def editor(user, case, folder, cwd, name, steps, state=None, after="", said=None):
    """Runs the editor through steps (keys to send, text to wait for, what
    the wait means); Esc at the end must leave it, saying what said gives
    on the screen it leaves, and the shell command after runs in the pane
    then. Failures name the user, the case and the editor. False at the
    first step that fails."""
    stamp = time.time_ns()
    done = os.path.join(folder, "%s-%d.exit" % (name, stamp))
    after_done = os.path.join(folder, "%s-%d.after" % (name, stamp))
    env = env_for(folder, TEXTPAL_ADAPTER=state or os.path.join(folder, "editor-state"))
    command = "%s; echo $? > %s" % (shlex.quote(prog(name)), shlex.quote(done))
    if after:
        command += "; %s; : > %s" % (after, shlex.quote(after_done))
    pane = layer.TmuxPane(os.path.join(folder, "tmux-%d" % stamp), command + "; " + layer.HOLD_PANE, env, cwd,
                          user.prefix)
    what = "%s: %s" % (case, name)
    try:
        if not check(user, pane.wait_for_text("--------"), "%s did not start" % what):
            return False
        for keys, text, meaning in steps:
            mark = pane.press(keys)
            if not check(user, pane.wait_for_text(text, since=mark), "%s: %s (%r not shown)" % (what, meaning, text)):
                return False
        pane.keys("Escape")
        # The shell makes the file before it writes the exit code in it.
        layer.wait_until(lambda: (get(done) or b"").strip())
        left = check(user, (get(done) or b"").strip() == b"0", "%s did not leave with Esc" % what)
        if said:
            check(user, pane.wait_for_text(said), "%s did not say %r once it left" % (what, said))
        if after:
            check(user, layer.wait_until(lambda: os.path.exists(after_done)), "%s: %r did not end" % (what, after))
        return left
    finally:
        pane.close()


def editors_and_fifos(user, folder):
    """F2 Enter onto a FIFO named colors.vga, and a FIFO typed in F3: the
    error display at once, and the editor still leaves with Esc."""
    work = os.path.join(folder, "fifos")
    os.mkdir(work)
    user.own(work)
    for name in ("colors.vga", "pipe.vga", "palette.ega", "pipe.ega"):
        os.mkfifo(os.path.join(work, name))
        user.own(os.path.join(work, name))
    for name, saved, typed in (("rgbedit", "colors.vga", "pipe.vga"), ("paledit", "palette.ega", "pipe.ega")):
        editor(user, "FIFOs", folder, work, name, [
            (["F2"], saved, "F2 did not offer the name"),
            (["Enter"], "Error in file...", "a save onto a FIFO showed no error"),
            (["F3", "C-u"] + ["BSpace"] * 12 + [typed, "Enter"], "Error in file...",
             "a FIFO typed in F3 showed no error")])
        check(user, all(stat.S_ISFIFO(os.lstat(os.path.join(work, n)).st_mode) for n in (saved, typed)),
              "%s replaced a FIFO" % name)


def deep_folder(user, base, length):
    path = base
    os.mkdir(path)
    user.own(path)
    while len(path) < length:
        path += "/" + "d" * min(50, length - len(path) - 1)
        os.mkdir(path)
        user.own(path)
    return path


def editors_and_long_names(user, folder):
    """In a 245-character folder the picker's nightsky.vga is refused (its
    full name would be cut to its neighbour nightsky.); after a load from a
    folder whose name is longer than the field, F2 Enter saves the loaded
    file."""
    deep = deep_folder(user, os.path.join(folder, "long"), 245)
    night = vga(range(48))
    neighbour = vga([63] * 48)
    put(os.path.join(deep, "nightsky.vga"), night, user)
    put(os.path.join(deep, "nightsky."), neighbour, user)
    state = os.path.join(folder, "editor-state")
    if os.path.exists(state):
        os.unlink(state)
    _, power_on, _, _ = run(user, [prog("pcadapter"), "show"], env_for(folder, TEXTPAL_ADAPTER=state + ".fresh"))
    editor(user, "a long folder", folder, deep, "rgbedit", [(["F3", "Enter"], "nightsky.vga", "the picker did not list"),
                                           (["End", "Enter"], "Error in file...", "a cut name was not refused")])
    code, out, _, _ = run(user, [prog("pcadapter"), "show"], env_for(folder, TEXTPAL_ADAPTER=state))
    check(user, code == 0 and out == power_on, "the neighbour of a long name was loaded")

    work = os.path.join(folder, "f2")
    os.mkdir(work)
    user.own(work)
    sub = os.path.join(work, "a-folder-whose-name-alone-is-longer-than-the-field")
    os.mkdir(sub)
    user.own(sub)
    put(os.path.join(sub, "night.vga"), night, user)
    editor(user, "F2 after a long load", folder, work, "rgbedit", [
        (["F3", "Enter"], "a-fo\u00bbhe-field", "the picker did not list the folder"),
        (["Right", "Enter"], "night.vga", "the folder was not entered"),
        (["End", "Enter"], "night.vga", "the load did not show the name"),
        ([KP_PLUS, "F2"], "night.vga", "F2 did not offer the loaded name"),
        (["Enter"], "FileName : night.vga", "the save did not keep the name")])
    saved = get(os.path.join(sub, "night.vga"))
    check(user, saved is not None and saved != night and len(saved) == 49 and
          [n for n in os.listdir(work) if n != os.path.basename(sub)] == [],
          "F2 after a long load did not save to the loaded file (it holds %r; the folder holds %s)"
          % (saved[:4] if saved else None, os.listdir(work)))


# -------------------------------------------------------------- hardening


def own_calls(path):
    """The library checks that the program's own functions (C++ names) call:
    the stack protector's __stack_chk_fail and the fortified *_chk calls.
    The library linked in has them anyway, so its own are not counted."""
    listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", path], capture_output=True,
                             text=True).stdout
    called, function = set(), ""
    for line in listing.splitlines():
        if line.endswith(">:"):
            function = line.split("<", 1)[1]
        elif function.startswith("_Z") and "call" in line and (line.endswith("_chk>") or
                                                               line.endswith("<__stack_chk_fail>")):
            called.add(line.rsplit("<", 1)[1][:-1])
    return called


def hardening():
    """readelf: position-independent with full RELRO and immediate binding;
    objdump: the programs' own code calls the stack protector and
    fortified library functions."""
    me = User("self")
    names = ("rgbset", "palset", "rgbstub", "palstub", "rgbedit", "paledit", "pcadapter")
    for name in names:
        header = subprocess.run(["readelf", "-hdlW", prog(name)], capture_output=True, text=True).stdout
        pie = "DYN (Position-Independent Executable file)" in header
        now = "BIND_NOW" in header and "NOW PIE" in header
        relro = "GNU_RELRO" in header
        called = own_calls(prog(name))
        guarded = "__stack_chk_fail" in called
        fortified = bool(called - {"__stack_chk_fail"})
        check(me, pie and now and relro and guarded and fortified,
              "%s: PIE %s, BIND_NOW %s, RELRO %s, own code with the stack protector %s, fortified calls %s"
              % (name, pie, now, relro, guarded, sorted(called - {"__stack_chk_fail"})))
    return "%d programs: PIE, BIND_NOW, GNU_RELRO; their own code calls __stack_chk_fail and *_chk" % len(names)


# ------------------------------------------------------------------- main


def mount_scratch(user, folder):
    """A read-only tmpfs and a full one, when this process may mount."""
    mounts = {}
    if os.geteuid() != 0:
        return mounts
    ro = os.path.join(folder, "ro")
    os.mkdir(ro, 0o755)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=64k,mode=0755,uid=%d,gid=%d" % (user.uid, user.gid),
                       "tmpfs", ro], capture_output=True).returncode == 0:
        mounts["ro"] = ro
    full = os.path.join(folder, "full")
    os.mkdir(full, 0o755)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k,mode=1777", "tmpfs", full],
                      capture_output=True).returncode == 0:
        filler = os.path.join(full, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(fd, b"\0" * 512) > 0:
                pass
        except OSError:
            pass
        os.close(fd)
        mounts["full"] = full
    return mounts


def user_cases(user, other, folder, mounts):
    """One user's cases, each (name, function of a folder of its own)."""
    cases = [("state files of other kinds", lambda f: foreign_state_files(user, f)),
             ("links planted beside the state file", lambda f: planted_links(user, f)),
             ("private permissions", lambda f: private_permissions(user, f)),
             ("the state unwritable", lambda f: painted_without_state(user, f, mounts)),
             ("the editor on a full disk", lambda f: editor_painted_without_state(user, f, mounts)),
             ("readable inputs", lambda f: readable_inputs(user, f)),
             ("rgbtheme's files", lambda f: rgbtheme_attacks.attack(user, f, check, prog("rgbtheme"), env_for(f)))]
    if other is not user:
        cases.append(("a lock held by another user", lambda f: held_lock(user, other, f)))
    if shutil.which("tmux"):
        cases += [("the editors and FIFOs", lambda f: editors_and_fifos(user, f)),
                  ("the editors and long names", lambda f: editors_and_long_names(user, f))]
    else:
        TALLY.skip("the editors with FIFOs and long names, as %s" % user.name, "no tmux", 2)
    return [("%s, as %s" % (name, user.name), in_own_folder(user, os.path.join(folder, str(number)), case))
            for number, (name, case) in enumerate(cases)]


def in_own_folder(user, folder, case):
    """The case run in a fresh folder of the user's; it hands back what it
    returned and the counts per user it made."""
    def run_case():
        os.mkdir(folder, 0o755)
        user.own(folder)
        return case(folder), tally
    return run_case


def counted(case):
    """A case that needs no folder, handing back its counts per user too."""
    return lambda: (case(), tally)


def main():
    if TALLY.missing(prog(name) for name in ("rgbset", "palset", "rgbedit", "paledit", "pcadapter")):
        return TALLY.summary()
    # Mounts stay in a namespace of our own.
    if os.geteuid() == 0 and os.environ.get("TEXTPAL_OWN_NAMESPACE") != "1" and shutil.which("unshare"):
        env = dict(os.environ, TEXTPAL_OWN_NAMESPACE="1")
        if subprocess.run(["unshare", "-m", "--propagation", "private", "true"], capture_output=True).returncode == 0:
            os.execvpe("unshare", ["unshare", "-m", "--propagation", "private", sys.executable,
                                   os.path.abspath(__file__)], env)
    users = [User("self")]
    if os.geteuid() == 0:
        users.append(User("nobody"))
    else:
        TALLY.skip("every case as nobody, and a lock held by another user", "not root")
    top = tempfile.mkdtemp(prefix="textpal-hostile-")
    os.chmod(top, 0o755)
    private_programs(os.path.join(top, "bin"))
    figures = []
    mounted = []
    try:
        cases = []
        for user in users:
            folder = os.path.join(top, user.name)
            os.mkdir(folder, 0o755)
            user.own(folder)
            mounts = mount_scratch(user, folder)
            mounted.extend(mounts.values())
            other = users[1] if user is users[0] and len(users) > 1 else users[0]
            cases += user_cases(user, other, folder, mounts)
        cases += [("terminal answers: " + name, counted(case)) for name, case in terminal_answer_attacks.cases(TALLY)]
        if shutil.which("readelf") and shutil.which("objdump"):
            cases.append(("hardening", counted(hardening)))
        else:
            TALLY.skip("the hardening of the programs", "no readelf or objdump")
        me = users[0]
        cases += [("limits: " + name, counted(case)) for name, case in limit_attacks.cases(
            lambda ok, what: check(me, ok, what), BIN, top, editors=shutil.which("tmux") is not None)]
        if not shutil.which("tmux"):
            TALLY.skip("the editors under hard limits", "no tmux")
        # Each case has its own folder, state file, terminal and tmux server:
        # they all run at once.
        for returned in layer.side_by_side(TALLY, cases):
            value, counts = returned or (None, {})
            if isinstance(value, str):
                figures.append(value)
            for name, count in counts.items():
                if name == "lock wait":
                    tally.setdefault(name, []).extend(count)
                else:
                    total = tally.setdefault(name, [0, 0])
                    total[0] += count[0]
                    total[1] += count[1]
    finally:
        for path in mounted:
            subprocess.run(["umount", path], capture_output=True)
        shutil.rmtree(top, ignore_errors=True)
    for name, counts in tally.items():
        if name == "lock wait":
            figures.append("held lock given up after %s s" % ", ".join("%.2f" % t for t in counts))
        else:
            figures.append("as %s: %d checks passed, %d failed" % (name, counts[0], counts[1]))
    return TALLY.summary(figures)


if __name__ == "__main__":
    layer.run(main)
