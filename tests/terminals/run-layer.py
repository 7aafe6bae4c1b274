#!/usr/bin/env python3
"""The host programs in real terminals, each on a private Xvfb display of its
own (picked with -displayfd), all side by side: a test card of the sixteen
ANSI colors and the default foreground and background is drawn and its
pixels read before painting, after `rgbset`, after `pcadapter release`; then
`rgbedit` runs in the terminal's 80x24, its screen must show every one of
the sixteen colors, and typed keys must reach it (→, gray +, Esc).

Each terminal runs a small shell script of this layer's, which draws a card,
says so with a file and waits for the layer's go-ahead: every wait ends on
that event, within a deadline. Every terminal gets its own home, XDG folders
and adapter state; a terminal that is not installed is a skip said in the
summary. The table printed at the end is the README's terminal table.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import layer_support as layer  # noqa: E402
from layer_support import color_file  # noqa: E402

BIN = layer.host_bin()
TALLY = layer.Tally()

# Sixteen distinct dark-to-light colors, none of them the marker's red:
# text color c has red 2c, green 20 + c, blue 40 + c.
NIGHT = [(2 * c, 20 + c, 40 + c) for c in range(16)]
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
FOREGROUND, BACKGROUND = 16, 17
# The marker at both ends of the card: 256-color cube entry 196, pure red in
# every terminal, which painting the sixteen colors never changes.
MARKER = (255, 0, 0)
SCREEN = (1000, 700)


def eight(six):
    return (six << 2 | six >> 4) & 0xFF


def painted_card():
    """What the card must show after rgbset: ANSI color n, then the default
    foreground and background (text colors 7 and 0)."""
    card = [None] * 18
    for color, ansi in enumerate(PC_TO_ANSI):
        card[ansi] = tuple(eight(v) for v in NIGHT[color])
    card[FOREGROUND], card[BACKGROUND] = card[7], card[0]
    return card


# The card: two lines of the marker, a block of each ANSI color (SGR 40-47,
# 100-107), the default foreground as a block in reverse video, the marker
# again and the default background after it.
CARD = r"""card() {
  printf '\033[?25l\033[H\033[2J'
  for line in 1 2; do
    printf '\033[48;5;196m  '
    for c in 0 1 2 3 4 5 6 7; do printf '\033[4%sm   ' $c; done
    for c in 0 1 2 3 4 5 6 7; do printf '\033[10%sm   ' $c; done
    printf '\033[0;7m   \033[0;48;5;196m  \033[0m      \n'
  done
}"""
BLOCKS = 17  # sixteen colors and the foreground, three cells each
CELLS = 3 * BLOCKS

DRIVER = CARD + r"""
cd "$WORK"
step() {
  card; : > "drawn-$1"
  i=0
  while [ ! -e "go-$1" ]; do
    sleep 0.05; i=$((i + 1)); [ $i -gt 1200 ] && exit 1
  done
}
step own
"$BIN/rgbset" night.vga > paint.out 2> paint.err; echo $? > paint.rc
step painted
"$BIN/pcadapter" release > release.out 2> release.err; echo $? > release.rc
step released
printf '\033[?25h'
"$BIN/rgbedit" 2> edit.err; echo $? > edit.rc
: > done
"""


def end_group(process):
    """Ends the terminal and everything it started in its session (weston
    beside foot, say), also when the terminal itself has left already;
    whether all of it was gone within the deadline."""
    for signal_number in (15, 9):
        try:
            os.killpg(process.pid, signal_number)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            continue
        # The others, orphaned now, are gone once the group is.
        if layer.wait_until(lambda: not group_alive(process.pid), 10):
            return True
    return False


def group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False


class Display:
    """Xvfb on a display number of its own choosing."""

    def __init__(self, env):
        self.process, self.name = layer.start_xvfb(SCREEN, env, "-wr")

    def pixels(self, env):
        """The root window's pixels, three bytes each, row after row."""
        data = subprocess.run(["import", "-display", self.name, "-window", "root", "-depth", "8", "rgb:-"],
                              env=env, capture_output=True, timeout=30).stdout
        return data if len(data) == 3 * SCREEN[0] * SCREEN[1] else None

    def close(self):
        self.process.terminate()
        self.process.wait()


def find_pixel(data, pixel, start=0):
    """Where the first whole pixel of that color lies at or after start (a
    pixel's first byte), or -1."""
    at = data.find(pixel, start)
    while at >= 0 and at % 3:
        at = data.find(pixel, at + 1)
    return at


def marker_runs(row):
    """Where the marker's runs start and end on a row of pixels."""
    runs, x, mark = [], 0, bytes(MARKER)
    while True:
        x = find_pixel(row, mark, x)
        if x < 0:
            return runs
        end = x
        while row[end:end + 3] == mark:
            end += 3
        runs.append((x // 3, end // 3))
        x = end


def read_card(data):
    """The card's eighteen colors in a screenshot, found between its two
    markers; None when no line holds them."""
    if data is None:
        return None
    width = SCREEN[0]
    lines = []
    for y in range(SCREEN[1]):
        row = data[3 * width * y:3 * width * (y + 1)]
        runs = marker_runs(row)
        if len(runs) >= 2 and runs[-1][0] - runs[0][1] > CELLS:
            lines.append((row, runs[0][1], runs[-1][0], runs[-1][1]))
    if not lines:
        return None
    row, start, end, after = lines[len(lines) // 2]
    cell = (end - start) / CELLS

    def at(x):
        x = int(x)
        return tuple(row[3 * x:3 * x + 3])
    card = [at(start + cell * (3 * block + 1.5)) for block in range(BLOCKS)]
    card.append(at(after + cell * 2.5))  # the background after the marker
    return card


def close_to(a, b):
    return a is not None and b is not None and len(a) == len(b) and all(
        abs(x - y) <= 1 for p, q in zip(a, b) for x, y in zip(p, q))


def colors_seen(data, colors):
    """Which of the colors some pixel of the screenshot shows (a search per
    color: a set of the 700,000 pixels took 0.2 s of CPU a screenshot)."""
    if data is None:
        return set()
    return {color for color in colors if find_pixel(data, bytes(color)) >= 0}


def editor_waits_for_key(work):
    """Whether the case's rgbedit (the one with its WORK) waits for a key:
    blocked in poll on two descriptors, its terminal and its signals, which
    it does only in its key loop, once its screen is drawn and the
    terminal's answers to its question are read (a key typed before them
    would be read as part of the answer)."""
    program = os.path.join(BIN, "rgbedit")
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/exe") != program:
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if b"\0WORK=" + work.encode() + b"\0" not in b"\0" + f.read():
                    continue
            with open(f"/proc/{pid}/syscall") as f:
                call = f.read().split()
            return len(call) > 2 and call[0] in ("7", "271") and int(call[2], 16) == 2
        except (OSError, ValueError):
            continue
    return False


def wait_for(path, seconds, process=None):
    """Waits for a file the terminal's script makes; False at the deadline
    or when the terminal ended first."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.exists(path):
            return True
        if process is not None and process.poll() is not None:
            return os.path.exists(path)
        time.sleep(0.05)
    return False


# name, the programs it needs, command (the script's path given), environment,
# what is expected: painted ("exact"; "palette": the sixteen colors, the
# default ones left as they were; "remark": the terminal ignores every form
# and says so) and release ("exact"; "palette": the sixteen colors given
# back, the default ones not, and it says so; "refused": it gives nothing
# back and says so).
def terminals():
    geometry = ["-geometry", "80x24"]
    return [
        ("xterm (TERM=xterm)", "xterm", lambda s: ["xterm", "-tn", "xterm", *geometry, "-e", "sh", s], {},
         "exact", "exact"),
        ("xterm (TERM=xterm-256color)", "xterm",
         lambda s: ["xterm", "-tn", "xterm-256color", *geometry, "-e", "sh", s], {}, "exact", "exact"),
        ("urxvt", "urxvt", lambda s: ["urxvt", *geometry, "-e", "sh", s], {}, "exact", "palette"),
        ("st", "stterm", lambda s: ["stterm", "-g", "80x24", "-e", "sh", s], {}, "exact", "exact"),
        ("mlterm", "mlterm", lambda s: ["mlterm", "-g", "80x24", "-e", "sh", s], {}, "exact", "exact"),
        ("xfce4-terminal (VTE)", "xfce4-terminal",
         lambda s: ["xfce4-terminal", "--disable-server", "--geometry=80x24", "-x", "sh", s], {}, "exact",
         "exact"),
        ("tilix (VTE)", "tilix", lambda s: ["tilix", "--geometry=80x24", "-e", "sh " + s], {}, "palette",
         "exact"),
        ("Konsole", "konsole",
         lambda s: ["konsole", "--nofork", "-p", "TerminalColumns=80", "-p", "TerminalRows=24", "-e", "sh", s],
         {}, "exact", "exact"),
        ("kitty", "kitty", lambda s: ["kitty", "-o", "remember_window_size=no", "-o", "initial_window_width=80c",
                                      "-o", "initial_window_height=24c", "sh", s], {"LIBGL_ALWAYS_SOFTWARE": "1"},
         "exact", "exact"),
        ("alacritty", "alacritty",
         lambda s: ["alacritty", "-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=24",
                    "-e", "sh", s], {"LIBGL_ALWAYS_SOFTWARE": "1"}, "exact", "exact"),
        ("zutty", "zutty", lambda s: ["zutty", *geometry, "-e", "sh", s], {}, "remark", "refused"),
        ("tmux 3.3a in xterm (a 24-line pane)", "tmux xterm",
         lambda s: ["xterm", "-tn", "xterm-256color", "-geometry", "80x25", "-e", "tmux", "-S",
                    os.path.join(os.path.dirname(s), "tmux.socket"), "-f", "/dev/null", "new-session", "sh", s],
         {}, "exact", "exact"),
        ("GNU screen 4.9 in xterm", "screen xterm",
         lambda s: ["xterm", "-tn", "xterm-256color", *geometry, "-e", "sh", "-c",
                    'mkdir -m 700 "$WORK/screens" && printf "startup_message off\\n" > "$WORK/screenrc" && '
                    'SCREENDIR="$WORK/screens" exec screen -c "$WORK/screenrc" sh "$1"', "screen", s],
         {}, "exact", "exact"),
        ("foot (in weston)", "foot weston", lambda s: ["sh", "-c", IN_WESTON, "weston", s], {}, "exact", "exact"),
    ]


# foot is a Wayland terminal: it runs in weston, whose X11 backend shows
# the compositor as a window of the display, read and typed into as the
# others are; the socket weston makes is waited for, within a deadline.
IN_WESTON = r"""
weston --backend=x11-backend.so --use-pixman --width=%d --height=%d --socket=textpal-wayland --idle-time=0 \
  >/dev/null 2>&1 &
i=0
while [ ! -S "$XDG_RUNTIME_DIR/textpal-wayland" ]; do
  sleep 0.05; i=$((i + 1)); [ $i -gt 1200 ] && exit 1
done
WAYLAND_DISPLAY=textpal-wayland exec foot -o main.initial-window-size-chars=80x24 sh "$1"
""" % SCREEN


REMARK = "this terminal cannot change its colors"


def run_terminal(case):
    """Runs one terminal through the card's steps; returns its name, its
    checks as (what, ok, detail) and its row of the table."""
    name, program, command, extra, painting, releasing = case
    results = []

    def check(what, ok, detail=""):
        results.append((f"{name}: {what}", bool(ok), detail))
        return ok

    work = tempfile.mkdtemp(prefix="textpal-terminal-")
    home = os.path.join(work, "home")
    os.mkdir(home, 0o700)
    run_dir = os.path.join(work, "run")
    os.mkdir(run_dir, 0o700)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LANG": "C.UTF-8",
           "XDG_CONFIG_HOME": os.path.join(home, ".config"), "XDG_DATA_HOME": os.path.join(home, ".local/share"),
           "XDG_STATE_HOME": os.path.join(home, ".local/state"), "XDG_CACHE_HOME": os.path.join(home, ".cache"),
           "XDG_RUNTIME_DIR": run_dir, "TEXTPAL_ADAPTER": os.path.join(work, "adapter"),
           "WORK": work, "BIN": BIN, "NO_AT_BRIDGE": "1"}
    env.update(extra)
    with open(os.path.join(work, "night.vga"), "wb") as f:
        f.write(color_file(NIGHT))
    script = os.path.join(work, "driver.sh")
    with open(script, "w") as f:
        f.write(DRIVER)
    display = Display(env)
    env["DISPLAY"] = display.name
    terminal = subprocess.Popen(command(script), cwd=work, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    row = {"name": name}
    try:
        cards = {}
        for step in ("own", "painted", "released"):
            if not check(f"the card is drawn ({step})", wait_for(os.path.join(work, "drawn-" + step), 60, terminal)):
                return name, results, row
            # The terminal shows what it was sent at its next frame: read
            # until the card is found and two readings agree.
            deadline, last = time.time() + layer.WAIT, None
            while time.time() < deadline:
                card = read_card(display.pixels(env))
                if card is not None and card == last:
                    break
                last = card
                time.sleep(0.1)
            cards[step] = card
            open(os.path.join(work, "go-" + step), "w").close()
        own, painted, released = cards["own"], cards["painted"], cards["released"]
        check("the card is read", own is not None and painted is not None, repr(own))

        def text(base):
            try:
                with open(os.path.join(work, base)) as f:
                    return f.read()
            except OSError:
                return ""
        paint_err, release_err = text("paint.err"), text("release.err")
        check("rgbset's output and exit code", text("paint.rc").strip() == "0" and
              "Registers loaded." in text("paint.out"), text("paint.out"))
        expected = painted_card()
        if painting == "exact":
            check("sixteen colors and the default colors painted", close_to(painted, expected),
                  f"{painted} != {expected}")
            check("rgbset says nothing", paint_err == "", repr(paint_err))
            row["paint"] = "all 18 exact" if close_to(painted, expected) else "NOT exact"
        elif painting == "palette":
            # The background cannot be set: the sixteen colors are painted,
            # the default colors left as they were, so text stays readable.
            ok = (painted is not None and own is not None and close_to(painted[:16], expected[:16])
                  and close_to(painted[16:], own[16:]))
            check("sixteen colors painted, the default colors left", ok, f"{painted}")
            row["paint"] = "16 colors; default colors left" if ok else "NOT as expected"
        else:
            check("nothing painted", close_to(painted, own), f"{painted} != {own}")
            check("the remark on standard error", paint_err.startswith(REMARK), repr(paint_err))
            row["paint"] = "cannot (remark)" if paint_err.startswith(REMARK) else "silent"
        release_rc = text("release.rc").strip()
        if releasing == "exact":
            check("release gives the own colors back", close_to(released, own), f"{released} != {own}")
            check("release exits 0, silent", release_rc == "0" and release_err == "",
                  f"{release_rc} {release_err!r}")
            row["release"] = "exact" if close_to(released, own) and release_rc == "0" else "NOT exact"
        else:
            check("release says it cannot and exits non-zero", release_rc not in ("0", "") and release_err != "",
                  f"{release_rc} {release_err!r}")
            if releasing == "palette":
                ok = released is not None and close_to(released[:16], own[:16])
                check("release gives the sixteen colors back", ok, f"{released} != {own}")
                row["release"] = "16 colors; says no defaults" if ok else "NOT as expected"
            else:
                row["release"] = "cannot (says so)"

        # The editor in the terminal's 80x24: its screen shows all sixteen
        # colors (the bright ones too), and it takes keys. In a terminal
        # that keeps its own colors, whose editor screen may not be told
        # apart from the card, the keys wait for the editor's key loop.
        deadline, seen = time.time() + layer.WAIT, set()
        wanted = set(expected[:16]) if painting != "remark" else set()
        while time.time() < deadline:
            seen = colors_seen(display.pixels(env), wanted | {MARKER})
            if wanted <= seen and MARKER not in seen or not wanted and editor_waits_for_key(work):
                break
            time.sleep(0.2)
        if painting != "remark":
            check("the editor shows the sixteen colors at 80x24", wanted <= seen,
                  "missing ANSI %s" % [n for n in range(16) if expected[n] not in seen])
        row["editor"] = "-" if painting == "remark" else "16 colors" if wanted <= seen else "missing colors"
        # The pointer over the window gives it the keys; Esc goes once the
        # editor has kept the step, so that each key is judged by its effect.
        def adapter():
            return subprocess.run([os.path.join(BIN, "pcadapter"), "show"], env=env, capture_output=True,
                                  text=True, stdin=subprocess.DEVNULL).stdout

        def stepped(show):
            rows = layer.adapter_rows(show)
            return len(rows) == 16 and rows[1][1] == (NIGHT[1][0] + 1, NIGHT[1][1], NIGHT[1][2])
        keys = subprocess.run(["xdotool", "mousemove", "--sync", "300", "200", "key", "Right", "KP_Add"], env=env,
                              capture_output=True, timeout=layer.WAIT)
        layer.wait_until(lambda: stepped(adapter()) or terminal.poll() is not None)
        subprocess.run(["xdotool", "key", "Escape"], env=env, capture_output=True, timeout=layer.WAIT)
        ended = wait_for(os.path.join(work, "done"), layer.WAIT, terminal)
        show = adapter()
        rows = layer.adapter_rows(show)
        check("→, gray + and Esc reach the editor", ended and text("edit.rc").strip() == "0" and stepped(show),
              f"{keys.returncode} {text('edit.rc')!r} {rows[1] if len(rows) > 1 else show!r}")
        row["keys"] = "→ + Esc" if stepped(show) else "NOT taken"
    finally:
        check("nothing of the terminal is left", end_group(terminal))
        display.close()
        layer.remove_tree(work)
    return name, results, row


def main():
    if TALLY.missing(os.path.join(BIN, p) for p in ("rgbset", "pcadapter", "rgbedit")):
        return TALLY.summary()
    for tool in ("Xvfb", "import", "xdotool"):
        if not TALLY.check(f"{tool} installed", shutil.which(tool)):
            return TALLY.summary()
    cases, skipped = [], []
    only = sys.argv[1:]
    for case in terminals():
        if only and not any(word in case[0] for word in only):
            continue
        (cases if all(shutil.which(p) for p in case[1].split()) else skipped).append(case)
    table = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, len(cases))) as pool:
        for name, results, row in pool.map(run_terminal, cases):
            for what, ok, detail in results:
                TALLY.check(what, ok, detail)
            table.append(row)
    lines = ["%-36s %-32s %-28s %-16s %s" % ("terminal", "rgbset", "release", "editor at 80x24", "keys")]
    for row in table:
        lines.append("%-36s %-32s %-28s %-16s %s" % (row["name"], row.get("paint", "-"), row.get("release", "-"),
                                                      row.get("editor", "-"), row.get("keys", "-")))
    for case in skipped:
        TALLY.skip(case[0], "not installed: " + case[1])
    return TALLY.summary(lines)


if __name__ == "__main__":
    layer.run(main, scratch="textpal-terminals-")
