#!/usr/bin/env python3
"""How often the host programs read and write the adapter's state file and
read the terminal's terminfo entry, counted with strace.

- rgbedit in an 80x25 tmux pane with its own state file: the terminfo entry
  and the state file opened at start (before the first key), then a held
  Gray + (30 keys a second for 2 seconds, as a keyboard's repeat sends
  them) and Esc: the state file written (renamed over) during the burst and
  in all, and how long after the last key the last write came.
- rgbedit while another program holds the state file's lock: how long a
  Gray + takes to show (one after a pause, then one more), and whether the
  step reached the state file once the lock was free.
- rgbset applying the file the adapter already holds, so that nothing
  changes: the state file opened.

Goal: the editor reads each once at start, and the burst writes the state
a handful of times, not once per key; rgbset opens the state once.

  bench/state_writes.py [KEYS_PER_SECOND] [SECONDS]   (TEXTPAL_HOST_BIN as for tests)
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "support"))
import layer_support as layer  # noqa: E402

TRACED = "trace=openat,open,rename,renameat,renameat2"
OPEN = re.compile(r'^(\d+)\s+([\d.]+)\s+open(?:at)?\((?:AT_FDCWD, )?"([^"]+)"')
RENAME = re.compile(r'^(\d+)\s+([\d.]+)\s+rename(?:at2?)?\(.*"([^"]+)"(?:, \w+)?\) = 0')


def traced(log):
    """(time, kind, path) for each open and each successful rename."""
    events = []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = RENAME.match(line)
            if m:
                events.append((float(m.group(2)), "rename", m.group(3)))
                continue
            m = OPEN.match(line)
            if m and " = -1 " not in line:
                events.append((float(m.group(2)), "open", m.group(3)))
    return events


def count(events, kind, test, since=0.0, until=float("inf")):
    return sum(1 for t, k, p in events if k == kind and test(p) and since <= t <= until)


def editor(work, env, rate, seconds):
    state = env["TEXTPAL_ADAPTER"]
    log = os.path.join(work, "rgbedit.strace")
    done = os.path.join(work, "done")
    # Outside tmux's name, as in a plain xterm, so that the colors' form is
    # looked up in the terminfo entry too.
    command = "env -u TMUX TERM=xterm-256color strace -f -ttt -qq -e %s -o %s %s; echo $? > %s; sleep 30" % (
        TRACED, shlex.quote(log), shlex.quote(os.path.join(layer.host_bin(), "rgbedit")), shlex.quote(done))
    subprocess.run([os.path.join(layer.host_bin(), "pcadapter"), "reset"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=False)
    pane = layer.TmuxPane(os.path.join(work, "tmux.sock"), command, env)
    try:
        if not pane.wait_for_text("Gray+", 20):
            sys.exit("rgbedit did not start: " + pane.screen())
        time.sleep(0.5)
        first = time.time()
        keys = int(rate * seconds)
        for i in range(keys):
            pane.keys("+")
            pause = first + (i + 1) / rate - time.time()
            if pause > 0:
                time.sleep(pause)
        last = time.time()
        pane.keys("Escape")
        deadline = time.time() + 20
        while not os.path.exists(done) and time.time() < deadline:
            time.sleep(0.05)
    finally:
        pane.close()
    events = traced(log)
    terminfo = lambda p: "/terminfo/" in p and not p.endswith("/terminfo")
    own = lambda p: p == state
    writes = [t for t, k, p in events if k == "rename" and own(p)]
    print("rgbedit start-up: terminfo entry opened %d times, state file %d times" % (
        count(events, "open", terminfo, until=first), count(events, "open", own, until=first)))
    print("held Gray + (%d keys, %g a second for %g s): state file written %d times during the keys, %d in all" % (
        keys, rate, seconds, len([t for t in writes if first <= t <= last]), len(writes)))
    print("                  state file opened %d times during the keys" % count(events, "open", own, first, last))
    if writes:
        print("                  last write %.0f ms after the last key" % ((writes[-1] - last) * 1000))


HOLD_LOCK = r"""
import fcntl, os, sys
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT | os.O_NOFOLLOW, 0o600)
fcntl.flock(fd, fcntl.LOCK_EX)
print("held", flush=True)
sys.stdin.read()
"""


def held_lock(work, env):
    state = os.path.join(work, "held", "adapter")
    env = dict(env, TEXTPAL_ADAPTER=state)
    os.makedirs(os.path.dirname(state))
    subprocess.run([os.path.join(layer.host_bin(), "pcadapter"), "reset"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=False)
    holder = subprocess.Popen([sys.executable, "-c", HOLD_LOCK, state + ".lock"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE)
    holder.stdout.readline()
    pane = layer.TmuxPane(os.path.join(work, "held.sock"), shlex.quote(os.path.join(layer.host_bin(), "rgbedit")),
                          env)
    shown = []
    try:
        if not pane.wait_for_text("Gray+", 20):
            sys.exit("rgbedit did not start: " + pane.screen())
        for percent in ("1%", "3%"):
            start = time.time()
            pane.keys("+")
            pane.wait_for_text(percent, 20)
            shown.append((time.time() - start) * 1000)
            time.sleep(0.5)
        holder.stdin.close()
        holder.wait()
        deadline = time.time() + 5
        kept = False
        while not kept and time.time() < deadline:
            show = subprocess.run([os.path.join(layer.host_bin(), "pcadapter"), "show"], env=env,
                                  capture_output=True, stdin=subprocess.DEVNULL, check=False).stdout.decode()
            kept = layer.adapter_rows(show)[0][1][0] == 2
            time.sleep(0.05)
        pane.keys("Escape")
    finally:
        pane.close()
        if holder.poll() is None:
            holder.kill()
    print("under a held lock: Gray + shown after %.0f ms, the next after %.0f ms; the steps %s the state file "
          "once the lock was free" % (shown[0], shown[1], "reached" if kept else "never reached"))


def rgbset(work, env):
    vga = os.path.join(work, "same.vga")
    with open(vga, "wb") as f:
        f.write(layer.color_file([(0, 0, 0)] * 16))
    program = os.path.join(layer.host_bin(), "rgbset")
    subprocess.run([program, vga], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    log = os.path.join(work, "rgbset.strace")
    subprocess.run(["strace", "-f", "-ttt", "-qq", "-e", TRACED, "-o", log, program, vga], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    events = traced(log)
    state = env["TEXTPAL_ADAPTER"]
    print("rgbset with nothing to change: state file opened %d times, written %d times" % (
        count(events, "open", lambda p: p == state), count(events, "rename", lambda p: p == state)))


def main():
    rate = float(sys.argv[1]) if len(sys.argv) > 1 else 30.0
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 2.0
    work = tempfile.mkdtemp(prefix="state-writes-")
    try:
        env = dict(os.environ, HOME=work, XDG_STATE_HOME=os.path.join(work, "state"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"), TERM="xterm-256color",
                   TEXTPAL_ADAPTER=os.path.join(work, "state", "adapter"))
        env.pop("TMUX", None)
        env.pop("STY", None)
        editor(work, env, rate, seconds)
        held_lock(work, env)
        rgbset(work, env)
    finally:
        layer.remove_tree(work)


main()
