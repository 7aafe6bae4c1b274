#!/usr/bin/env python3
"""The simulated adapter's state file and the loader images under faults.

- Writers (rgbset, palset, pcadapter reset and class) killed at every
  system call (strace's signal injection) and at random moments: the state
  file holds the old or the new state, whole.
- Many rgbset and palset runs at once on one state file: every register
  ends with a value that one of them wrote, and the file reads back.
- A damaged or truncated state file reads as power-on values; the next
  write repairs one of ours and leaves a file without the state file's
  magic untouched; a state file on a full disk keeps its old state.
- A burst of keys in an editor writes the state file a few times, not once
  per key, and the last write holds the burst's end.
- An editor while another program holds the state file's lock: its keys
  act and show at once, and its change reaches the state file as soon as
  the lock is free, while it still runs.
- Loader images on a full disk (a small tmpfs), with a write or the close
  failing at every byte (strace's error injection), and on /dev/full: the
  documented run-time error, and no partial image left behind.

Programs come from TEXTPAL_HOST_BIN (default build/host/bin). One line per
failure, then "N passed, N failed, N skipped". Set TEXTPAL_FAULT_KILLS for
the number of random kills per program (default 150).
"""
import os
import random
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import layer_support as layer  # noqa: E402
from layer_support import POWER_ON_PALETTE, color_file, palette_file  # noqa: E402

BIN = layer.host_bin()
RANDOM_KILLS = int(os.environ.get("TEXTPAL_FAULT_KILLS", "150"))
CONCURRENT = 50

TALLY = layer.Tally()
figures = []


def check(ok, what):
    return TALLY.check(what, ok)


def prog(name):
    return os.path.join(BIN, name)


def run(args, state, cwd=None, timeout=30):
    """A program without a controlling terminal, so that it never touches
    the terminal's colors, on its own state file."""
    env = dict(os.environ, TEXTPAL_ADAPTER=state)
    env.pop("TEXTPAL_BIOS_LOG", None)
    return subprocess.run(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=timeout, start_new_session=True)


def show(state):
    """pcadapter show as 16 tuples (palette value, red, green, blue)."""
    r = run([prog("pcadapter"), "show"], state)
    rows = [(palette,) + rgb for palette, rgb in layer.adapter_rows(r.stdout.decode("latin-1"))]
    return rows if r.returncode == 0 and len(rows) == 16 else None


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def put_bytes(path, data):
    with open(path, "wb") as f:
        f.write(bytes(data))


def vga_file(path, triples):
    put_bytes(path, color_file(triples))


def ega_file(path, values):
    put_bytes(path, palette_file(values))


def leftovers(folder, state):
    """Temporary files a writer left beside the state file."""
    base = os.path.basename(state)
    return [n for n in os.listdir(folder) if n.startswith(base + ".") and n != base + ".lock"]


def clear_leftovers(folder, state):
    for n in leftovers(folder, state):
        os.unlink(os.path.join(folder, n))


# ---------------------------------------------------------------- kills


def syscall_points(args, state, old):
    """Every (system call, invocation number) of one whole run, in order."""
    put_bytes(state, old)
    trace = state + ".trace"
    r = subprocess.run(["strace", "-o", trace] + args,
                       env=dict(os.environ, TEXTPAL_ADAPTER=state), stdin=subprocess.DEVNULL,
                       capture_output=True, start_new_session=True)
    points, seen = [], {}
    with open(trace) as f:
        for line in f:
            m = re.match(r"([a-z_0-9]+)\(", line)
            if not m or m.group(1) in ("execve", "exit_group", "exit"):
                continue
            name = m.group(1)
            seen[name] = seen.get(name, 0) + 1
            points.append((name, seen[name]))
    os.unlink(trace)
    return points if r.returncode == 0 else []


def kill_family(folder, name, first, second):
    """The command second runs on a state that the command first left; it is
    killed before each of its system calls in turn, then at random moments."""
    state = os.path.join(folder, "state")
    for path in (state, state + ".lock"):
        if os.path.exists(path):
            os.unlink(path)
    r = run(first, state)
    old = read_bytes(state)
    if not check(r.returncode == 0 and old is not None, "%s: the first run wrote no state" % name):
        return
    r = run(second, state)
    new = read_bytes(state)
    if not check(r.returncode == 0 and new is not None and new != old,
                 "%s: the second run did not change the state" % name):
        return
    old_show, new_show = show_of(folder, old), show_of(folder, new)

    args = second
    points = syscall_points(args, state, old)
    check(len(points) > 20, "%s: no system calls traced (is strace there?)" % name)
    bad = 0
    for syscall, n in points:
        put_bytes(state, old)
        subprocess.run(["strace", "-o", "/dev/null", "-e",
                        "inject=%s:signal=KILL:when=%d" % (syscall, n)] + args,
                       env=dict(os.environ, TEXTPAL_ADAPTER=state), stdin=subprocess.DEVNULL,
                       capture_output=True, start_new_session=True)
        now = read_bytes(state)
        if now not in (old, new):
            bad += 1
            print("    %s killed at %s #%d: state is neither old nor new" % (name, syscall, n))
        clear_leftovers(folder, state)
    check(bad == 0, "%s: killed at each of %d system calls, %d left a mixed state"
          % (name, len(points), bad))
    figures.append("%s: killed before each of its %d system calls, nothing lost" % (name, len(points))
                   if bad == 0 else "%s: %d of %d system-call kills lost the state" % (name, bad, len(points)))

    env = dict(os.environ, TEXTPAL_ADAPTER=state)
    killed = finished = bad = litter = 0
    rng = random.Random(7)
    for _ in range(RANDOM_KILLS):
        put_bytes(state, old)
        p = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
        time.sleep(rng.uniform(0, 0.0015))
        p.kill()
        if p.wait() == -9:
            killed += 1
        else:
            finished += 1
        now = read_bytes(state)
        if now not in (old, new):
            bad += 1
        elif now == old and show(state) != old_show:
            bad += 1
        litter += len(leftovers(folder, state))
        clear_leftovers(folder, state)
    check(bad == 0, "%s: %d of %d random kills left a mixed or unreadable state" % (name, bad, RANDOM_KILLS))
    check(show_of(folder, new) == new_show, "%s: the new state does not read back" % name)
    figures.append("%s: %d random kills (%d while running, %d after the end), %d mixed states, "
                   "%d temporary files left behind" % (name, RANDOM_KILLS, killed, finished, bad, litter))


def show_of(folder, content):
    probe = os.path.join(folder, "probe")
    put_bytes(probe, content)
    return show(probe)


# ---------------------------------------------------------- concurrency


def at_once(commands, state, folder):
    """Starts every command, lets them all go at the same moment and waits
    for them: each reads a line from a FIFO before it starts its program,
    and the lines come at once when every one has the FIFO open."""
    gate = os.path.join(folder, "gate")
    if os.path.exists(gate):
        os.unlink(gate)
    os.mkfifo(gate)
    # Open here for both ends, so that no command's open waits and the
    # lines stay until each has taken its own.
    held = os.open(gate, os.O_RDWR)
    env = dict(os.environ, TEXTPAL_ADAPTER=state)
    procs = [subprocess.Popen(["sh", "-c", 'read -r _ < "$0"; exec "$@"', gate] + c, env=env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, start_new_session=True) for c in commands]
    layer.wait_until(lambda: all(has_open(p.pid, gate) for p in procs))
    os.write(held, b"\n" * len(procs))
    results = [(p.communicate(timeout=layer.WAIT), p.returncode) for p in procs]
    os.close(held)
    os.unlink(gate)
    return results


def has_open(pid, path):
    """Whether the process has the file open."""
    folder = "/proc/%d/fd" % pid
    try:
        names = os.listdir(folder)
    except OSError:
        return False
    for name in names:
        try:
            if os.readlink(os.path.join(folder, name)) == path:
                return True
        except OSError:
            pass
    return False


def concurrency(folder):
    state = os.path.join(folder, "together")
    power_on = show(state)
    check(power_on is not None and [row[0] for row in power_on] == POWER_ON_PALETTE,
          "no state file does not read as the power-on palette")

    # Run j gives text color i a triple that names j and i and matches no
    # power-on level, so that a lost write or a stale register shows.
    def triple(j, i):
        return (j % 64, 22 + i, (j + 3 * i) % 64)

    def pal(j, i):
        return (POWER_ON_PALETTE[i] + 1 + j) % 64

    rounds = (("rgbset", CONCURRENT, 0), ("palset", 0, CONCURRENT),
              ("rgbset and palset", CONCURRENT // 2, CONCURRENT // 2))
    for title, vga_runs, ega_runs in rounds:
        for path in (state, state + ".lock"):
            if os.path.exists(path):
                os.unlink(path)
        commands = []
        for j in range(vga_runs):
            f = os.path.join(folder, "c%d.vga" % j)
            vga_file(f, [triple(j, i) for i in range(16)])
            commands.append([prog("rgbset"), f])
        for j in range(ega_runs):
            f = os.path.join(folder, "c%d.ega" % j)
            ega_file(f, [pal(j, i) for i in range(16)])
            commands.append([prog("palset"), f])
        random.Random(len(commands)).shuffle(commands)
        results = at_once(commands, state, folder)
        ok_runs = sum(1 for (out, _), rc in results if rc == 0)
        check(ok_runs == len(commands), "%s x%d at once: %d runs failed"
              % (title, len(commands), len(commands) - ok_runs))
        rows = show(state)
        if not check(rows is not None, "%s x%d at once: the state file does not read" % (title, len(commands))):
            continue
        check(os.path.getsize(state) == len(read_bytes(state)) and not leftovers(folder, state),
              "%s x%d at once: temporary files left behind" % (title, len(commands)))
        bad = []
        for i, (p, r, g, b) in enumerate(rows):
            if ega_runs:
                if p not in {pal(j, i) for j in range(ega_runs)}:
                    bad.append("palette register %d holds %02Xh, which no palset wrote" % (i, p))
            elif p != POWER_ON_PALETTE[i]:
                bad.append("palette register %d changed to %02Xh" % (i, p))
            if vga_runs and not ega_runs:
                if (r, g, b) not in {triple(j, i) for j in range(vga_runs)}:
                    bad.append("color %d shows %s, which no rgbset wrote" % (i, (r, g, b)))
        if vga_runs and ega_runs:
            # The palette moved under the rgbset runs: each color register
            # that a text color names now holds a triple some run wrote, or
            # its own power-on value when none wrote it.
            written = {triple(j, i) for j in range(vga_runs) for i in range(16)}
            for i, (p, r, g, b) in enumerate(rows):
                level = (lambda hi, lo: 42 * ((p >> hi) & 1) + 21 * ((p >> lo) & 1))
                own = (level(2, 5), level(1, 4), level(0, 3))
                if (r, g, b) not in written and (r, g, b) != own:
                    bad.append("color %d shows %s, neither written nor power-on" % (i, (r, g, b)))
        for line in bad[:8]:
            print("    " + line)
        check(not bad, "%s x%d at once: %d registers hold a value nobody wrote"
              % (title, len(commands), len(bad)))
        if not bad:
            figures.append("%d concurrent %s runs on one state file: every register holds a value "
                           "one of them wrote" % (len(commands), title))


def overlapping_writers(folder):
    """A writer that read the state before another one wrote it must not
    undo the other's registers when it writes: the first program is held
    at its lock (strace delays the call) while the second runs whole."""
    state = os.path.join(folder, "overlap")
    vga = os.path.join(folder, "overlap.vga")
    ega = os.path.join(folder, "overlap.ega")
    triples = [(i + 1, 63 - i, 2 * i + 1) for i in range(16)]
    values = [(v + 9) % 64 for v in POWER_ON_PALETTE]
    vga_file(vga, triples)
    ega_file(ega, values)
    env = dict(os.environ, TEXTPAL_ADAPTER=state)
    for held, second in (([prog("rgbset"), vga], [prog("palset"), ega]),
                         ([prog("palset"), ega], [prog("rgbset"), vga])):
        for path in (state, state + ".lock"):
            if os.path.exists(path):
                os.unlink(path)
        # strace writes the call as it enters it, before the delay.
        calls = os.path.join(folder, "overlap.strace")
        first = subprocess.Popen(["strace", "-o", calls, "-e", "trace=flock", "-e", "signal=none",
                                  "-e", "inject=flock:delay_enter=1000000"] + held,
                                 env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
        layer.wait_until(lambda: b"flock(" in (read_bytes(calls) or b""))
        r = run(second, state)
        first.wait(timeout=layer.WAIT)
        rows = show(state)
        title = "%s held while %s ran" % (os.path.basename(held[0]), os.path.basename(second[0]))
        if not check(r.returncode == 0 and first.returncode == 0 and rows is not None,
                     title + ": a run failed or the state does not read"):
            continue
        # Both programs' registers are there: the palette register values
        # from palset, and rgbset's triples in the color registers that the
        # power-on palette named (palset had not written yet when rgbset
        # read the palette, whichever ran first).
        lost = [i for i, (p, _, _, _) in enumerate(rows) if p != values[i]]
        dac_ok = read_dac_at(state, POWER_ON_PALETTE, triples)
        if check(not lost and dac_ok, title + ": the held writer undid the other's registers "
                 "(palette lost for %d colors, color registers %s)" % (len(lost), "kept" if dac_ok else "lost")):
            figures.append("%s: neither undid the other's registers" % title)


# A lock holder: takes the lock file exclusively, says so, and keeps it
# until its standard input closes.
HOLD_LOCK = r"""
import fcntl, os, sys
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT | os.O_NOFOLLOW, 0o600)
fcntl.flock(fd, fcntl.LOCK_EX)
print("held", flush=True)
sys.stdin.read()
"""


def editor_under_held_lock(folder):
    """Gray + in rgbedit while another program holds the lock: the step
    shows while the lock is still held and nothing is said of it (the
    editor only tried the lock, it did not wait it out), a new size of the
    terminal shows meanwhile, the state file takes the step once the lock
    is free, without another key, and Esc then leaves at once."""
    if shutil.which("tmux") is None:
        TALLY.skip("the editor under a held lock", "no tmux")
        return
    state = os.path.join(folder, "heldstate")
    run([prog("pcadapter"), "reset"], state)

    def red_of_color_0():
        rows = show(state)
        return rows[0][1] if rows else None

    holder = subprocess.Popen([sys.executable, "-c", HOLD_LOCK, state + ".lock"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, start_new_session=True)
    errors = os.path.join(folder, "held.err")
    done = os.path.join(folder, "held.exit")
    env = dict(os.environ, TEXTPAL_ADAPTER=state, TERM="xterm-256color")
    pane = layer.TmuxPane(os.path.join(folder, "tmux-held"), "%s 2>%s; echo $? > %s" % (
        shlex.quote(prog("rgbedit")), shlex.quote(errors), shlex.quote(done)), env, folder)
    try:
        check(holder.stdout.readline() == b"held\n", "the lock holder did not take the lock")
        if not check(pane.wait_for_text("--------"), "rgbedit did not start under a held lock"):
            return
        pane.keys("+")
        check(pane.wait_for_text("1%"), "rgbedit's Gray + under a held lock did not show")
        check(os.path.getsize(errors) == 0, "rgbedit waited the held lock out before it showed the step: "
              + open(errors, errors="replace").read())
        check(red_of_color_0() == 0, "the state file changed while another program held its lock")
        # A new size while the editor waits for the lock between keys is
        # shown at once, and the old one back again.
        pane.tmux("resize-window", "-t", "t", "-x", "70", "-y", "20")
        check(pane.wait_for_text("of at least 80 columns"),
              "rgbedit did not show a smaller terminal while it waited for the lock")
        pane.tmux("resize-window", "-t", "t", "-x", "80", "-y", "25")
        check(pane.wait_for_text("1%"), "rgbedit did not come back to its screen at 80 x 25")
        holder.stdin.close()
        holder.wait(timeout=layer.WAIT)
        kept = layer.wait_until(lambda: red_of_color_0() == 1)
        check(kept and not os.path.exists(done), "rgbedit's step did not reach the state file once the lock was free")
        pane.keys("Escape")
        check(layer.wait_until(lambda: (read_bytes(done) or b"").strip()), "rgbedit did not leave with Esc after the lock was free")
        code = read_bytes(done)
        check(code is not None and code.strip() == b"0" and os.path.getsize(errors) == 0,
              "rgbedit under a held lock: exit %r, %r" % (code, open(errors, errors="replace").read()))
        if kept:
            figures.append("rgbedit under a held lock: its step shows at once and reaches the state "
                           "file when the lock is free")
    finally:
        pane.close()
        if holder.poll() is None:
            holder.kill()
            holder.wait()


def editor_burst(folder):
    """Thirty Gray + typed at once into rgbedit, under strace: the state file
    is renamed over a few times at most (the frame keeps it when the burst
    ends, and every half second during a long one), and holds red 30 before
    Esc is typed."""
    if shutil.which("tmux") is None:
        TALLY.skip("the editor's burst of keys", "no tmux")
        return
    state = os.path.join(folder, "burststate")
    run([prog("pcadapter"), "reset"], state)
    trace = os.path.join(folder, "burst.strace")
    done = os.path.join(folder, "burst.exit")
    env = dict(os.environ, TEXTPAL_ADAPTER=state, TERM="xterm-256color")
    pane = layer.TmuxPane(os.path.join(folder, "tmux-burst"), "strace -f -qq -o %s -e trace=rename,renameat,renameat2 "
                          "%s; echo $? > %s" % (shlex.quote(trace), shlex.quote(prog("rgbedit")), shlex.quote(done)),
                          env, folder)
    try:
        if not check(pane.wait_for_text("--------"), "rgbedit did not start under strace"):
            return
        pane.keys("-l", "+" * 30)
        check(pane.wait_for_text("47%"), "rgbedit's thirty Gray + did not all show")
        kept = layer.wait_until(lambda: (show(state) or [(None, None)])[0][1] == 30)
        check(kept, "the burst's end did not reach the state file while rgbedit ran")
        pane.keys("Escape")
        check(layer.wait_until(lambda: (read_bytes(done) or b"").strip()), "rgbedit did not leave with Esc after the burst")
        with open(trace, errors="replace") as f:
            writes = sum(1 for line in f if '"%s")' % state in line and line.rstrip().endswith("= 0"))
        # Once per key was the fault; a slow machine may add a write per
        # half second that the keys take.
        check(1 <= writes <= 10, "thirty keys at once wrote the state file %d times" % writes)
        figures.append("thirty Gray + at once in rgbedit: the state file written %d times" % writes)
    finally:
        pane.close()


def read_dac_at(state, registers, triples):
    """Whether the color registers hold the triples: shown through a palette
    that names them, set on a copy of the state."""
    probe = state + ".probe"
    shutil.copyfile(state, probe)
    ega = state + ".names.ega"
    ega_file(ega, registers)
    run([prog("palset"), ega], probe)
    rows = show(probe)
    os.unlink(probe)
    return rows is not None and all(tuple(row[1:]) == triples[i] for i, row in enumerate(rows))


# ------------------------------------------------------- damaged states


def damaged_states(folder):
    state = os.path.join(folder, "damaged")
    fresh = os.path.join(folder, "fresh")
    good = os.path.join(folder, "good.vga")
    vga_file(good, [(i, 2 * i, 63 - i) for i in range(16)])
    power_on = show(fresh)
    r = run([prog("rgbset"), good], fresh)
    whole = read_bytes(fresh)
    after_good = show(fresh)
    if not check(r.returncode == 0 and whole and after_good, "rgbset on a fresh state failed"):
        return
    size = len(whole)

    def flipped(at):
        b = bytearray(whole)
        b[at] ^= 0x01
        return bytes(b)

    # Files that carry the state file's magic are this system's own: read as
    # power-on values and repaired by the next write.
    own = [
        ("empty", b""),
        ("cut in half", whole[: size // 2]),
        ("one byte short", whole[:-1]),
        ("one byte long", whole + b"\0"),
        ("twice as long", whole + whole),
        ("a palette byte flipped", flipped(7)),
        ("a color register byte flipped", flipped(size // 2)),
        ("last byte flipped", flipped(size - 1)),
    ]
    # Anything else may be another program's file: read as power-on values,
    # left exactly as it is, and said once on standard error.
    foreign = [
        ("one byte", whole[:1]),
        ("first byte flipped", flipped(0)),
        ("zeros", bytes(size)),
        ("text", b"palette=vga\n" * (size // 12 + 1)),
    ]
    for title, content in own + foreign:
        put_bytes(state, content)
        check(show(state) == power_on, "a state file %s does not read as power-on values" % title)
        r = run([prog("rgbset"), good], state)
        if (title, content) in own:
            check(r.returncode == 0 and show(state) == after_good and read_bytes(state) == whole,
                  "a state file %s is not repaired by the next write" % title)
        else:
            said = r.stderr.decode("latin-1")
            check(r.returncode == 0 and read_bytes(state) == content and said.count("\n") == 1
                  and state in said, "a state file %s that is not ours: exit %d, %s, said %r"
                  % (title, r.returncode, "untouched" if read_bytes(state) == content else "changed", said))
    cases = own + foreign
    deep = os.path.join(folder, "not", "yet", "there", "adapter")
    r = run([prog("rgbset"), good], deep)
    check(r.returncode == 0 and read_bytes(deep) == whole,
          "a state file whose folders are missing is not made with them")
    figures.append("%d damaged or truncated state files: each read as power-on; %d of ours repaired, "
                   "%d foreign ones left untouched" % (len(cases), len(own), len(foreign)))


# ------------------------------------------------------------ full disk


def mount_small(folder, kib):
    point = os.path.join(folder, "small%d" % kib)
    os.mkdir(point)
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk,nr_inodes=64" % kib, "tmpfs", point],
                       capture_output=True)
    return point if r.returncode == 0 else None


def fill(point):
    fd = os.open(os.path.join(point, "filler"), os.O_WRONLY | os.O_CREAT | os.O_APPEND)
    try:
        while os.write(fd, b"\0" * 512) > 0:
            pass
    except OSError:
        pass
    os.close(fd)


def full_disk(folder):
    vga = os.path.join(folder, "disk.vga")
    ega = os.path.join(folder, "disk.ega")
    vga_file(vga, [(i, i, i) for i in range(16)])
    ega_file(ega, range(16))
    state = os.path.join(folder, "diskstate")
    point = mount_small(folder, 16)
    if point is None:
        TALLY.skip("the converters' and loaders' full-disk cases", "cannot mount a small tmpfs here (not root?)")
        return
    try:
        fill(point)
        for name, src in (("rgbstub", vga), ("palstub", ega)):
            image = os.path.join(point, name.upper() + ".COM")
            r = run([prog(name), src, image], state)
            out = r.stdout.decode("latin-1")
            check(r.returncode == 101 and "Runtime error 101 at 0004:0000.\r\n" in out,
                  "%s to a full disk: exit %d, %r" % (name, r.returncode, out[-40:]))
            check(not os.path.exists(image), "%s to a full disk left an image behind" % name)

        # The state file itself on the full disk: the old state stays.
        full_state = os.path.join(point, "adapter")
        os.unlink(os.path.join(point, "filler"))
        r = run([prog("rgbset"), vga], full_state)
        before = read_bytes(full_state)
        before_show = show(full_state)
        fill(point)
        other = os.path.join(folder, "other.vga")
        vga_file(other, [(63 - i, i, 0) for i in range(16)])
        r = run([prog("rgbset"), other], full_state)
        check(read_bytes(full_state) == before and show(full_state) == before_show,
              "a state write on a full disk damaged the old state")
        check(not leftovers(point, full_state), "a state write on a full disk left a temporary file")
        fill(point)
        shown = editors_save_on_full_disk(folder, point)
    finally:
        subprocess.run(["umount", point])
    figures.append("full tmpfs: rgbstub and palstub give error 101 and leave no image; "
                   "the state file keeps its old state" +
                   ("; the editors' F2 shows the error and forgets the name" if shown else ""))


def editors_save_on_full_disk(folder, point):
    """F2 and Enter in each editor, started in a folder on the full disk:
    the save fails, the editor says so and forgets the name, and it still
    leaves with Esc."""
    if shutil.which("tmux") is None:
        TALLY.skip("the editors' save on a full disk", "no tmux")
        return False
    before = TALLY.failed
    for name, saved in (("rgbedit", "colors.vga"), ("paledit", "palette.ega")):
        socket = os.path.join(folder, "tmux-" + name)
        env = dict(os.environ, TEXTPAL_ADAPTER=os.path.join(folder, "editorstate"), TERM="xterm-256color")
        done = os.path.join(folder, name + ".exit")
        pane = layer.TmuxPane(socket, "%s; echo $? > %s" % (shlex.quote(prog(name)), shlex.quote(done)),
                              env, point)
        try:
            started = pane.wait_for_text("--------")
            check(started, "%s did not start in tmux" % name)
            if not started:
                continue
            pane.keys("F2")
            check(pane.wait_for_text(saved), "%s: F2 did not offer %s" % (name, saved))
            mark = pane.press(["Enter"])
            check(pane.wait_for_text("Error in file...", since=mark), "%s: a save to a full disk showed no error" % name)
            check(pane.wait_for_text("FileName : --------"), "%s: a failed save kept its name" % name)
            pane.keys("Escape")
            layer.wait_until(lambda: (read_bytes(done) or b"").strip())
            code = read_bytes(done)
            check(code is not None and code.strip() == b"0", "%s did not leave with Esc after the failed save"
                  % name)
            left = os.path.join(point, saved)
            size = os.path.getsize(left) if os.path.exists(left) else 0
            check(size == 0, "%s: the failed save left %d bytes in %s" % (name, size, saved))
        finally:
            pane.close()
            if os.path.exists(os.path.join(point, saved)):
                os.unlink(os.path.join(point, saved))
    return TALLY.failed == before


def injected_write_faults(folder):
    """Every write of the image, and its close, fails in turn."""
    vga = os.path.join(folder, "inj.vga")
    ega = os.path.join(folder, "inj.ega")
    vga_file(vga, [(i, 63 - i, i) for i in range(16)])
    ega_file(ega, range(16, 32))
    state = os.path.join(folder, "injstate")
    env = dict(os.environ, TEXTPAL_ADAPTER=state)
    tried = 0
    for name, src, size in (("rgbstub", vga, 137), ("palstub", ega, 59)):
        image = os.path.join(folder, name + ".com")
        # Which write and close calls are the image's: count them in a trace.
        trace = os.path.join(folder, "trace")
        subprocess.run(["strace", "-o", trace, "-e", "trace=openat,write,close", prog(name), src, image],
                       env=env, stdin=subprocess.DEVNULL, capture_output=True, start_new_session=True)
        writes = closes = 0
        image_fd = None
        image_writes, image_close = [], None
        with open(trace) as f:
            for line in f:
                m = re.match(r'openat\(AT_FDCWD, "(.*)", .*\) = (\d+)', line)
                if m and m.group(1) == image:
                    image_fd = m.group(2)
                if line.startswith("write("):
                    writes += 1
                    if image_fd and line.startswith("write(%s," % image_fd):
                        image_writes.append(writes)
                if line.startswith("close("):
                    closes += 1
                    if image_fd and line.startswith("close(%s)" % image_fd):
                        image_close = closes
                        image_fd = None
        if not check(len(image_writes) == size and image_close,
                     "%s: the image is not written one byte per write (%d writes)" % (name, len(image_writes))):
            continue
        bad = []
        faults = [("write", n, "ENOSPC", 101, "0004:%04X" % k) for k, n in enumerate(image_writes)]
        faults += [("write", n, "EIO", 162, "0004:%04X" % k) for k, n in enumerate(image_writes)
                   if k in (0, size // 2, size - 1)]
        faults += [("close", image_close, "EIO", 162, "0005:")]
        for syscall, n, errno_name, code, where in faults:
            put_bytes(image, b"old image")
            r = subprocess.run(["strace", "-o", "/dev/null", "-e",
                                "inject=%s:error=%s:when=%d" % (syscall, errno_name, n),
                                prog(name), src, image],
                               env=env, stdin=subprocess.DEVNULL, capture_output=True,
                               start_new_session=True)
            out = r.stdout.decode("latin-1")
            tried += 1
            report = "Runtime error %03d at %s" % (code, where)
            if r.returncode != code or report not in out:
                bad.append("%s %s #%d: exit %d, %r" % (syscall, errno_name, n, r.returncode, out[-34:]))
            if os.path.exists(image):
                bad.append("%s %s #%d: a partial image of %d bytes is left"
                           % (syscall, errno_name, n, os.path.getsize(image)))
        for line in bad[:8]:
            print("    " + line)
        check(not bad, "%s: %d of %d injected write faults went wrong" % (name, len(bad), len(faults)))
    figures.append("%d injected write and close faults on loader images" % tried)

    # An image name that is a symbolic link: the file the run truncated is
    # the one the link names, and it must not keep the partial image.
    for name, src in (("rgbstub", vga), ("palstub", ega)):
        target = os.path.join(folder, name + "-target.com")
        link = os.path.join(folder, name + "-link.com")
        put_bytes(target, b"old image")
        os.symlink(os.path.basename(target), link)
        r = subprocess.run(["strace", "-o", "/dev/null", "-e", "inject=write:error=ENOSPC:when=5",
                            prog(name), src, link],
                           env=env, stdin=subprocess.DEVNULL, capture_output=True, start_new_session=True)
        left = read_bytes(target)
        check(r.returncode == 101 and left is None,
              "%s through a symbolic link: exit %d, %s left at the file it names"
              % (name, r.returncode, "nothing" if left is None else "%d bytes" % len(left)))
        for path in (target, link):
            if os.path.lexists(path):
                os.unlink(path)

    for name, src in (("rgbstub", vga), ("palstub", ega)):
        before = os.stat("/dev/full")
        r = run([prog(name), src, "/dev/full"], state)
        out = r.stdout.decode("latin-1")
        check(r.returncode == 101 and "Runtime error 101 at 0004:0000." in out,
              "%s to /dev/full: exit %d, %r" % (name, r.returncode, out[-40:]))
        after = os.stat("/dev/full")
        check(stat.S_ISCHR(after.st_mode) and after.st_rdev == before.st_rdev,
              "%s to /dev/full removed or replaced the device" % name)


def in_own_folder(top, name, case):
    """The case run in a fresh folder; it hands back its figures."""
    def run_case():
        folder = os.path.join(top, name)
        os.mkdir(folder)
        case(folder)
        return figures
    return run_case


def main():
    if TALLY.missing(prog(name) for name in ("rgbset", "palset", "rgbstub", "palstub", "pcadapter")):
        return TALLY.summary()
    if shutil.which("strace") is None:
        TALLY.fail("strace is missing (scripts/packages-test.txt)")
        return TALLY.summary()
    folder = tempfile.mkdtemp(prefix="textpal-faults-")
    try:
        a_vga, b_vga = os.path.join(folder, "a.vga"), os.path.join(folder, "b.vga")
        vga_file(a_vga, [(i, 2 * i, 3 * i) for i in range(16)])
        vga_file(b_vga, [(63 - i, 40 - 2 * i, 17) for i in range(16)])
        a_ega, b_ega = os.path.join(folder, "a.ega"), os.path.join(folder, "b.ega")
        ega_file(a_ega, [(5 * i) % 64 for i in range(16)])
        ega_file(b_ega, [0xC0 | (63 - i) for i in range(16)])
        cases = [
            ("rgbset killed", lambda f: kill_family(f, "rgbset", [prog("rgbset"), a_vga], [prog("rgbset"), b_vga])),
            ("palset killed", lambda f: kill_family(f, "palset", [prog("palset"), a_ega], [prog("palset"), b_ega])),
            ("pcadapter reset killed", lambda f: kill_family(f, "pcadapter reset", [prog("palset"), b_ega],
                                                             [prog("pcadapter"), "reset"])),
            ("pcadapter class killed", lambda f: kill_family(f, "pcadapter class", [prog("rgbset"), a_vga],
                                                             [prog("pcadapter"), "class", "3"])),
            ("writers at once", concurrency),
            ("overlapping writers", overlapping_writers),
            ("the editor's burst", editor_burst),
            ("the editor under a held lock", editor_under_held_lock),
            ("damaged states", damaged_states),
            ("a full disk", full_disk),
            ("injected write faults", injected_write_faults),
        ]
        # Each case has a folder, state file and tmux server of its own:
        # they all run at once, and their figures come in the table's order.
        for returned in layer.side_by_side(TALLY, [(name, in_own_folder(folder, str(number), case))
                                                   for number, (name, case) in enumerate(cases)]):
            figures.extend(returned or [])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return TALLY.summary(figures)


if __name__ == "__main__":
    layer.run(main)
