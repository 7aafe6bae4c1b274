#!/usr/bin/env python3
"""rgbtheme as users meet it: the command line on real files, every exported
scheme handed to the reader that exists for it on Debian (xterm under Xvfb
with xrdb, pixels checked; Python's tomllib, json and plistlib; a shell
script run in a tmux pane of our own, read back with OSC 4 queries; the
console palette file against the console tools' documented form), bad
files refused, and the gallery made again from its sources.

Every program runs without a controlling terminal, HOME and XDG_* in a
temporary folder; X and tmux are servers of our own."""
import configparser
import json
import os
import plistlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import layer_support as layer  # noqa: E402
from layer_support import color_file  # noqa: E402

BIN = layer.host_bin()
RGBTHEME = os.path.join(BIN, "rgbtheme")
GALLERY = os.path.join(REPO, "examples", "themes")
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
# Windows Terminal's names of the ANSI colors 0..15.
WT_HUES = ["black", "red", "green", "yellow", "blue", "purple", "cyan", "white"]
WT_KEYS = WT_HUES + ["bright" + k[0].upper() + k[1:] for k in WT_HUES]
TWO_WAY = ["xresources", "kitty", "alacritty", "foot", "windows-terminal", "iterm2",
           "linux-console", "ghostty", "konsole", "mintty", "putty", "windows-console", "wezterm",
           "vscode", "gogh", "tilix", "base24"]
WRITTEN_ONLY = ["base16", "gnome-terminal", "dosbox-x", "linux-cmdline", "shell"]
HUES = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]

TALLY = layer.Tally()
check = TALLY.check


WORK = tempfile.mkdtemp(prefix="textpal-themes-")
ENV = dict(os.environ, HOME=WORK, XDG_CONFIG_HOME=os.path.join(WORK, "config"),
           XDG_STATE_HOME=os.path.join(WORK, "state"), XDG_DATA_HOME=os.path.join(WORK, "data"),
           XDG_CACHE_HOME=os.path.join(WORK, "cache"), XDG_RUNTIME_DIR=WORK,
           TEXTPAL_ADAPTER=os.path.join(WORK, "adapter"))
ENV.pop("TMUX", None)
ENV.pop("DISPLAY", None)
# Konsole and the like would talk to the caller's desktop session.
ENV.pop("DBUS_SESSION_BUS_ADDRESS", None)


def run(args, **kwargs):
    return subprocess.run(args, env=kwargs.pop("env", ENV), capture_output=True,
                          start_new_session=True, stdin=subprocess.DEVNULL, timeout=60, **kwargs)


def rgbtheme(*args):
    return run([RGBTHEME] + list(args))


def path(name):
    return os.path.join(WORK, name)


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    return path(name)


def scaled(six):
    return (six << 2 | six >> 4) & 0xFF


def ansi_colors(vga):
    """The 8-bit ANSI colors a register file exports as, by the rule the
    terminal painting follows, computed here on its own."""
    colors = [None] * 16
    for pc in range(16):
        colors[PC_TO_ANSI[pc]] = tuple(scaled(b) for b in vga[1 + 3 * pc:4 + 3 * pc])
    return colors


def hex_color(rgb):
    return "#%02x%02x%02x" % rgb


# A register file whose sixteen colors differ in every beam.
TEST_VGA = color_file([((4 * c) % 64, 63 - 4 * c, (23 * c + 5) % 64) for c in range(16)])
EXPECTED = ansi_colors(TEST_VGA)


def exported(fmt):
    name = f"exported.{fmt}"
    if not os.path.exists(path(name)):
        r = rgbtheme("export", path("test.vga"), fmt, path(name))
        check(f"export {fmt} exit status", r.returncode == 0, r.stderr.decode())
    with open(path(name), "rb") as f:
        return f.read()


def round_trips():
    """import(export(v)) gives v back through the files, found by their text."""
    for fmt in TWO_WAY:
        exported(fmt)
        out = path(f"back.{fmt}.vga")
        r = rgbtheme("import", path(f"exported.{fmt}"), out)
        ok = r.returncode == 0 and open(out, "rb").read() == TEST_VGA
        check(f"round trip {fmt}", ok, r.stderr.decode())
        check(f"import {fmt} writes a private file", (os.stat(out).st_mode & 0o777) == 0o600)
        # Windows editors end lines with CR LF and may put a UTF-8 byte
        # order mark before the text.
        windows = (("a byte order mark first", b"\xef\xbb\xbf" + exported(fmt)),
                   ("CR LF line ends", exported(fmt).replace(b"\n", b"\r\n")))
        for number, (how, text) in enumerate(windows):
            out = path(f"windows-{number}.{fmt}.vga")
            r = rgbtheme("import", write(f"windows-{number}.{fmt}", text), out)
            ok = r.returncode == 0 and open(out, "rb").read() == TEST_VGA
            check(f"round trip {fmt} with {how}", ok, r.stderr.decode())
    # Standard output carries the same text as the file.
    r = rgbtheme("export", path("test.vga"), "kitty")
    check("export to standard output", r.returncode == 0 and r.stdout == exported("kitty"))


def structured_readers():
    """Python's own readers take the files and find the colors in them."""
    names = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]
    toml = tomllib.loads(exported("alacritty").decode())
    got = [toml["colors"][group][hue] for group in ("normal", "bright") for hue in names]
    check("tomllib reads the alacritty colors", got == [hex_color(c) for c in EXPECTED], got)
    check("alacritty default colors are text colors 7 and 0",
          toml["colors"]["primary"] == {"foreground": hex_color(EXPECTED[7]),
                                        "background": hex_color(EXPECTED[0])})
    scheme = json.loads(exported("windows-terminal"))
    got = [scheme[k] for k in WT_KEYS]
    check("json reads the Windows Terminal scheme", got == [hex_color(c) for c in EXPECTED], got)
    check("Windows Terminal scheme named after the file",
          scheme["name"] == "test" and scheme["background"] == hex_color(EXPECTED[0]))
    plist = plistlib.loads(exported("iterm2"))
    got = [tuple(round(plist[f"Ansi {n} Color"][f"{b} Component"] * 255) for b in ("Red", "Green", "Blue"))
           for n in range(16)]
    check("plistlib reads the iTerm2 preset", got == EXPECTED, got)


# Debian's own Python, with Debian's YAML and GLib bindings, whatever
# python3 runs this layer: it reads standard input and prints JSON.
DEBIAN_PYTHON = "/usr/bin/python3"
READ_YAML = "import json, sys, yaml; print(json.dumps(yaml.safe_load(sys.stdin)))"
# GLib's key file and GVariant text parsers, the ones dconf load uses.
READ_DCONF = """import json, sys
from gi.repository import GLib
keys = GLib.KeyFile()
text = sys.stdin.read()
keys.load_from_data(text, len(text.encode()), GLib.KeyFileFlags.NONE)
print(json.dumps({k: GLib.Variant.parse(None, keys.get_value("/", k), None, None).unpack()
                  for k in keys.get_keys("/")[0]}))"""


def debian_read(program, data):
    r = subprocess.run([DEBIAN_PYTHON, "-c", program], input=data, capture_output=True, timeout=60)
    if r.returncode != 0:
        raise RuntimeError("Debian's parser refuses the file: " + r.stderr.decode())
    return json.loads(r.stdout)


def ini(data, section=None):
    """configparser on the text; a file without sections gets one."""
    parser = configparser.ConfigParser(interpolation=None, delimiters=("=",), strict=True)
    parser.optionxform = str
    text = data.decode()
    parser.read_string(text if section is None else f"[{section}]\n" + text)
    return parser


def registry(data):
    """A .reg file through configparser: its first line names regedit's
    version, every other line is a [key] or a "name"=value. regedit
    writes UTF-16 with a byte-order mark."""
    lines = data.decode("utf-16" if data.startswith(b"\xff\xfe") else "utf-8").splitlines()
    check("the registry file starts as regedit's own", lines[0] == "Windows Registry Editor Version 5.00",
          lines[0])
    parser = ini("\n".join(l for l in lines[1:] if not l.startswith(";")).encode())
    (key,) = parser.sections()
    return key, {name.strip('"'): value for name, value in parser[key].items()}


def triple(text):
    return tuple(int(v) for v in text.split(","))


def ghostty_settings(data):
    """Ghostty's config syntax: "key = value" lines, "#" comments; a key
    may come many times (palette)."""
    settings = []
    for line in data.decode().splitlines():
        if line.strip() and not line.startswith("#"):
            key, value = line.split("=", 1)
            settings.append((key.strip(), value.strip()))
    return settings


def konsole_colors(data):
    parser = ini(data)
    sections = [f"Color{n % 8}" + ("Intense" if n >= 8 else "") for n in range(16)]
    return ([triple(parser[section]["Color"]) for section in sections], triple(parser["Foreground"]["Color"]),
            triple(parser["Background"]["Color"]))


def mintty_colors(data):
    options = ini(data, "mintty")["mintty"]
    return ([triple(options[("Bold" if n >= 8 else "") + HUES[n % 8].capitalize()]) for n in range(16)],
            triple(options["ForegroundColour"]), triple(options["BackgroundColour"]))


PUTTY_ANSI = [7, 15, 0, 8, 0, 7, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15]


def putty_colors(data):
    _, values = registry(data)
    colours = [triple(values[f"Colour{k}"].strip('"')) for k in range(22)]
    ansi = [None] * 16
    for k, n in enumerate(PUTTY_ANSI[6:], 6):
        ansi[n] = colours[k]
    return ansi, colours[0], colours[2]


def windows_console_colors(data):
    _, values = registry(data)
    ansi = [None] * 16
    for pc in range(16):
        dword = int(values[f"ColorTable{pc:02d}"].removeprefix("dword:"), 16)
        ansi[PC_TO_ANSI[pc]] = (dword & 0xFF, dword >> 8 & 0xFF, dword >> 16)
    screen = int(values.get("ScreenColors", "dword:07").removeprefix("dword:"), 16)
    return ansi, ansi[PC_TO_ANSI[screen & 0xF]], ansi[PC_TO_ANSI[screen >> 4 & 0xF]]


def rgb_hex(text):
    return tuple(bytes.fromhex(text.lstrip("#")))


def ghostty_colors(data):
    settings = ghostty_settings(data)
    palette = dict(value.split("=", 1) for key, value in settings if key == "palette")
    others = dict(settings)
    return ([rgb_hex(palette[str(n)]) for n in range(16)], rgb_hex(others["foreground"]),
            rgb_hex(others["background"]))


def wezterm_colors(data):
    colors = tomllib.loads(data.decode())["colors"]
    return ([rgb_hex(c) for c in colors["ansi"] + colors["brights"]], rgb_hex(colors["foreground"]),
            rgb_hex(colors["background"]))


def vscode_colors(data):
    keys = json.loads(data)["workbench.colorCustomizations"]
    names = [("ansiBright" if n >= 8 else "ansi") + HUES[n % 8].capitalize() for n in range(16)]
    return ([rgb_hex(keys["terminal." + k]) for k in names], rgb_hex(keys["terminal.foreground"]),
            rgb_hex(keys["terminal.background"]))


def tilix_colors(data):
    scheme = json.loads(data)
    check("the Tilix scheme does not take the desktop's colors", scheme["use-theme-colors"] is False)
    return ([rgb_hex(c) for c in scheme["palette"]], rgb_hex(scheme["foreground-color"]),
            rgb_hex(scheme["background-color"]))


def gogh_colors(data):
    theme = debian_read(READ_YAML, data)
    return ([rgb_hex(theme[f"color_{n + 1:02d}"]) for n in range(16)], rgb_hex(theme["foreground"]),
            rgb_hex(theme["background"]))


# base24's places of the ANSI colors, as its styling gives them.
BASE24 = ["01", "08", "0B", "09", "0D", "0E", "0C", "06", "02", "12", "14", "13", "16", "17", "15", "07"]


def base24_colors(data):
    palette = debian_read(READ_YAML, data)["palette"]
    return [rgb_hex(palette["base" + b]) for b in BASE24], rgb_hex(palette["base05"]), rgb_hex(palette["base00"])


def gnome_terminal_colors(data):
    keys = debian_read(READ_DCONF, data)
    check("the GNOME Terminal profile does not take the desktop's colors", keys["use-theme-colors"] is False)
    rgb = lambda text: tuple(int(v) for v in text.removeprefix("rgb(").removesuffix(")").split(","))
    return [rgb(c) for c in keys["palette"]], rgb(keys["foreground-color"]), rgb(keys["background-color"])


def dosbox_x_colors(data):
    colors = ini(data)["ttf"]["colors"].split()
    ansi = [None] * 16
    for pc, color in enumerate(colors):
        ansi[PC_TO_ANSI[pc]] = rgb_hex(color)
    return ansi, ansi[7], ansi[0]


def kernel_parameters(data):
    """The kernel's own command-line syntax: blank-separated param=value,
    an array as comma-separated values; "#" lines are the file's notes."""
    line = [l for l in data.decode().splitlines() if not l.startswith("#")]
    check("the boot parameters are one line", len(line) == 1, line)
    params = dict(p.split("=", 1) for p in line[0].split())
    beams = [[int(v, 0) for v in params[f"vt.default_{b}"].split(",")] for b in ("red", "grn", "blu")]
    ansi = [tuple(beams[b][n] for b in range(3)) for n in range(16)]
    return ansi, ansi[7], ansi[0]


# Each format's colors as a reader of its syntax finds them: the sixteen
# ANSI colors, the default foreground and background.
FORMAT_READERS = [
    ("konsole", konsole_colors), ("mintty", mintty_colors), ("putty", putty_colors),
    ("windows-console", windows_console_colors), ("ghostty", ghostty_colors),
    ("wezterm", wezterm_colors), ("vscode", vscode_colors), ("tilix", tilix_colors),
    ("gogh", gogh_colors), ("base24", base24_colors), ("gnome-terminal", gnome_terminal_colors),
    ("dosbox-x", dosbox_x_colors), ("linux-cmdline", kernel_parameters),
]


def format_readers():
    """Each new format read by a reader of its syntax: Python's configparser,
    tomllib and json, Debian's YAML and GLib parsers; the colors are the
    register file's, the defaults its 7 and 0."""
    for fmt, reader in FORMAT_READERS:
        ansi, foreground, background = reader(exported(fmt))
        check(f"{fmt}: its reader finds the sixteen colors", ansi == EXPECTED, f"{ansi} for {EXPECTED}")
        check(f"{fmt}: the defaults are colors 7 and 0",
              (foreground, background) == (EXPECTED[7], EXPECTED[0]), (foreground, background))
    keys = [registry(exported(fmt))[0] for fmt in ("putty", "windows-console")]
    check("the PuTTY colors are a session's, the console's those of every console",
          keys == ["HKEY_CURRENT_USER\\Software\\SimonTatham\\PuTTY\\Sessions\\test",
                   "HKEY_CURRENT_USER\\Console"], keys)
    # base16 holds no bright colors of its own: the others are there.
    palette = debian_read(READ_YAML, exported("base16"))["palette"]
    base16 = {0: "00", 1: "08", 2: "0B", 3: "0A", 4: "0D", 5: "0E", 6: "0C", 7: "05", 8: "03", 15: "07"}
    got = {n: rgb_hex(palette["base" + b]) for n, b in base16.items()}
    check("base16: the colors it holds", got == {n: EXPECTED[n] for n in base16}, got)


def written_by_others():
    """Forms rgbtheme reads but does not write, made by Debian's own
    writers or as the terminals' newer releases write them: the preset as
    a binary property list (plistlib writes the form iTerm2 saves), and
    foot's dark and light sections in one file."""
    binary = write("binary.itermcolors", plistlib.dumps(plistlib.loads(exported("iterm2")), fmt=plistlib.FMT_BINARY))
    out = path("binary.vga")
    r = rgbtheme("import", binary, out)
    check("a binary property list imports, found from its start",
          r.returncode == 0 and open(out, "rb").read() == TEST_VGA, r.stderr.decode())
    sections = exported("foot").decode().split("[colors]\n", 1)[1]
    other = "".join(line.split("=")[0] + "=000000\n" for line in sections.splitlines())
    for name, text, args in (
            ("foot starts with the dark theme", "[colors-dark]\n" + sections + "[colors-light]\n" + other, []),
            ("foot starts with the light theme the file names",
             "[main]\ninitial-color-theme=light\n[colors-dark]\n" + other + "[colors-light]\n" + sections, []),
            ("--format foot-light takes the light theme", "[colors-dark]\n" + other + "[colors-light]\n" + sections,
             ["--format", "foot-light"])):
        source = write("themes-%d.ini" % len(name), text)
        out = path("themes-%d.vga" % len(name))
        r = rgbtheme("import", *args, source, out)
        check(name, r.returncode == 0 and open(out, "rb").read() == TEST_VGA, r.stderr.decode())


def check_command():
    """rgbtheme check on the command line: the report on standard output,
    --strict's exit status from 7 and the bright colors on 0, nothing
    written; a file that is no register file refused."""
    readable = write("readable.vga", color_file([(0, 0, 0)] + [(42, 42, 42)] * 7 + [(63, 63, 63)] * 8))
    vga = os.path.join(GALLERY, "vga-power-on.vga")
    for name, args, status, says in [
            ("the VGA's colors, advice only", [vga], 0, " 7 light gray           9.0 "),
            ("the VGA's colors, strict: 8 dark gray on 0 is 2.8:1", ["--strict", vga], 1, "8 dark gray (2.8:1)"),
            ("a readable palette, strict", ["--strict", readable], 0, "bright colors 8..15: none"),
            ("the model named", [readable], 0, "Machado, Oliveira and Fernandes (2009)")]:
        before = sorted(os.listdir(WORK))
        r = rgbtheme("check", *args)
        check(f"check: {name}", r.returncode == status and says in r.stdout.decode() and not r.stderr
              and sorted(os.listdir(WORK)) == before, r.stdout.decode()[-400:] + r.stderr.decode())
    r = rgbtheme("check", path("exported.kitty"))
    check("check: a file that is no register file is refused",
          r.returncode == 1 and "not a color register file" in r.stderr.decode() and not r.stdout, r.stderr.decode())


def console_palette():
    """setvtrgb's manual: exactly 3 lines of 16 comma-separated decimal
    values, for red, green and blue."""
    text = exported("linux-console").decode()
    line = r"(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])(,(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])){15}\n"
    check("console palette file is three lines of sixteen values",
          re.fullmatch(line * 3, text) is not None, text)
    rows = [[int(v) for v in l.split(",")] for l in text.splitlines()]
    check("console palette lines are red, green, blue of console colors 0..15",
          [tuple(rows[b][n] for b in range(3)) for n in range(16)] == EXPECTED)
    # The kernel's default palette, as its seed command writes it, is the VGA's.
    r = rgbtheme("export", os.path.join(GALLERY, "vga-power-on.vga"), "linux-console")
    kernel = open(os.path.join(GALLERY, "sources", "linux-console.vtrgb"), "rb").read()
    check("the VGA at power-on exports as the console's default palette", r.stdout == kernel,
          r.stdout.decode())


class Xserver:
    """Xvfb on a display number of its own choosing (-displayfd)."""

    SIZE = (640, 480)

    def __init__(self):
        self.process, display = layer.start_xvfb(self.SIZE, ENV)
        self.env = dict(ENV, DISPLAY=display)

    def column(self, x):
        """The root window's colors down the column x, top to bottom, as (r, g, b)."""
        xwd = run(["xwd", "-root", "-silent"], env=self.env).stdout
        data = subprocess.run(["convert", "xwd:-", "-crop", "1x%d+%d+0" % (self.SIZE[1], x), "-depth", "8", "rgb:-"],
                              input=xwd, capture_output=True).stdout
        return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]

    def close(self):
        self.process.terminate()
        self.process.wait()


def runs(column):
    """The colors down a column, each run of 4 pixels or more once."""
    out, last, length = [], None, 0
    for rgb in column + [None]:
        if rgb == last:
            length += 1
            continue
        if last is not None and length >= 4 and (not out or out[-1] != last):
            out.append(last)
        last, length = rgb, 1
    return out


# Lines in each of the sixteen background colors, for a terminal to show.
PAINT_LINES = "".join(f"\\033[{40 + n}m\\033[K\\n" for n in range(8)) + \
    "".join(f"\\033[{100 + n}m\\033[K\\n" for n in range(8))


def terminal_shows(x, name, command):
    """Runs a terminal (its command before the script to run) on the
    display until the screen's pixels show the sixteen exported colors in
    order, down one column, or the deadline passes."""
    script = f"printf '{PAINT_LINES}\\033[0m'; {layer.HOLD_PANE}"
    terminal = subprocess.Popen(command + ["sh", "-c", script], env=x.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        def shown():
            return runs(x.column(100))

        def found():
            colors = shown()
            return any(colors[i:i + 16] == EXPECTED for i in range(len(colors)))
        check(f"{name} shows the sixteen exported colors", layer.wait_until(found), f"{shown()} for {EXPECTED}")
    finally:
        terminal.terminate()
        terminal.wait()


def xterm_shows_the_colors():
    """xrdb merges the exported resources; xterm paints a line in each of
    the sixteen background colors; the screen's pixels show them, in order."""
    if not (shutil.which("Xvfb") and shutil.which("xterm") and shutil.which("xrdb")):
        check("xterm, Xvfb and xrdb installed", False)
        return
    x = Xserver()
    try:
        r = run(["xrdb", "-merge", path("exported.xresources")], env=x.env)
        check("xrdb takes the exported resources", r.returncode == 0, r.stderr.decode())
        terminal_shows(x, "xterm", ["xterm", "-geometry", "40x20+0+0", "-e"])
    finally:
        x.close()


def konsole_shows_the_colors():
    """Konsole, given the exported .colorscheme through a profile of its
    own in the private XDG data folder, shows the sixteen colors."""
    if not shutil.which("konsole"):
        check("konsole installed", False)
        return
    schemes = os.path.join(ENV["XDG_DATA_HOME"], "konsole")
    os.makedirs(schemes, exist_ok=True)
    shutil.copy(path("exported.konsole"), os.path.join(schemes, "exported.colorscheme"))
    with open(os.path.join(schemes, "exported.profile"), "w") as f:
        f.write("[Appearance]\nColorScheme=exported\n\n[General]\nName=exported\nParent=FALLBACK/\n")
    x = Xserver()
    try:
        terminal_shows(x, "Konsole", ["konsole", "--nofork", "--profile", "exported", "-e"])
    finally:
        x.close()


def xterm_capture():
    """In a real xterm, after the exported shell script set a known palette,
    rgbtheme capture writes that palette back as the register file."""
    if not (shutil.which("Xvfb") and shutil.which("xterm")):
        check("xterm and Xvfb installed", False)
        return
    script = path("paint-for-capture.sh")
    r = rgbtheme("export", path("test.vga"), "shell", script)
    check("export shell for capture", r.returncode == 0, r.stderr.decode())
    out, status = path("captured.vga"), path("capture-status")
    x = Xserver()
    try:
        q = shlex.quote
        command = f"sh {q(script)}; {q(RGBTHEME)} capture {q(out)} > {q(status + '.out')} 2>&1; " \
                  f"echo $? > {q(status + '.new')}; mv {q(status + '.new')} {q(status)}; {layer.HOLD_PANE}"
        xterm = subprocess.Popen(["xterm", "-geometry", "80x24+0+0", "-e", "sh", "-c", command],
                                 env=x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 start_new_session=True)
        layer.wait_until(lambda: os.path.exists(status))
        said = open(status + ".out").read() if os.path.exists(status + ".out") else ""
        ok = os.path.exists(status) and open(status).read().strip() == "0" and os.path.exists(out)
        check("xterm: capture after the palette was set gives it back", ok and open(out, "rb").read() == TEST_VGA,
              said)
        xterm.terminate()
        xterm.wait()
    finally:
        x.close()


# Asks the pane for each ANSI color, one at a time. tmux 3.3 answers a
# query for 8..15 only when asked as 90..97, the numbers of the bright
# foreground colors, which it maps onto the same palette entries.
QUERY = r'''
import os, sys, termios, tty, select
fd = os.open("/dev/tty", os.O_RDWR)
old = termios.tcgetattr(fd)
tty.setraw(fd)
answers = b""
try:
    for n in list(range(8)) + list(range(90, 98)):
        os.write(fd, b"\x1b]4;%d;?\x1b\\" % n)
        answer = b""
        while select.select([fd], [], [], 2)[0]:
            answer += os.read(fd, 100)
            if answer.endswith(b"\x1b\\") or answer.endswith(b"\x07"):
                break
        answers += answer + b"\n"
finally:
    termios.tcsetattr(fd, termios.TCSANOW, old)
open(sys.argv[1], "wb").write(answers)
'''


def shell_script_paints_tmux():
    """The exported script run in a tmux pane sets the pane's sixteen
    colors; OSC 4 queries in the same pane read them back."""
    script = path("paint.sh")
    r = rgbtheme("export", path("test.vga"), "shell", script)
    check("export shell", r.returncode == 0, r.stderr.decode())
    with open(path("query.py"), "w") as f:
        f.write(QUERY)
    answers = path("answers")
    asked = path("asked")
    command = f"sh {script}; python3 {path('query.py')} {answers}; : > {asked}; {layer.HOLD_PANE}"
    pane = layer.TmuxPane(path("tmux.sock"), command, ENV)
    layer.wait_until(lambda: os.path.exists(asked))
    pane.close()
    got = []
    if os.path.exists(answers):
        for line in open(answers, "rb").read().splitlines():
            m = re.search(rb"rgb:([0-9a-f]{2})[0-9a-f]*/([0-9a-f]{2})[0-9a-f]*/([0-9a-f]{2})", line)
            got.append(tuple(int(g, 16) for g in m.groups()) if m else line)
    check("the shell script sets the tmux pane's sixteen colors", got == EXPECTED,
          f"{got} for {EXPECTED}")


def refused():
    """A bad file is refused naming it, the line and the color, and no
    output file is made; an existing output is left as it is."""
    good = exported("xresources").decode()
    cases = [
        ("xresources missing", good.replace("*.color9:", "*.colour9:"), None,
         "no color color9 (ANSI color 9, bright red)"),
        ("xresources wrong value", good.replace(hex_color(EXPECTED[2]), "#12345"), ":6:",
         "color2 is not a color"),
        ("alacritty truncated", exported("alacritty").decode().split("'#")[0] + "'#82", ":3:",
         "not TOML"),
        ("json wrong value", exported("windows-terminal").decode().replace(
            f'"brightCyan": "{hex_color(EXPECTED[14])}"', '"brightCyan": 14'), None,
         '"brightCyan" is not a color: 14'),
        ("plist missing", exported("iterm2").decode().replace("Ansi 3 Color", "Ansi 3"), None,
         "no color Ansi 3 Color (ANSI color 3, yellow)"),
        ("console short", "\n".join(exported("linux-console").decode().splitlines()[:2]), None,
         "no blue line"),
    ]
    for name, text, line, message in cases:
        source = write(f"bad-{name.replace(' ', '-')}", text)
        out = path(f"bad-{name.replace(' ', '-')}.vga")
        r = rgbtheme("import", source, out)
        err = r.stderr.decode()
        ok = (r.returncode == 1 and err.startswith(f"rgbtheme: {source}") and message in err
              and "no register file written" in err and (line is None or line in err)
              and not os.path.exists(out))
        check(f"refused: {name}", ok, err)
    # A file's bytes never reach the terminal as escapes through a message.
    hostile = write("hostile\x1b[2J.conf", exported("kitty").replace(b"color12 #", b"color12 \x1b]4;1;red\x07#"))
    r = rgbtheme("import", hostile, path("hostile.vga"))
    err = r.stderr.decode()
    check("a refused value is shown without its control characters",
          r.returncode == 1 and "\x1b" not in err and "\x07" not in err and "color12 is not a color" in err
          and "hostile?[2J.conf" in err, repr(err))
    kept = write("kept.vga", b"mine")
    r = rgbtheme("import", path("exported.kitty"), kept)
    check("an existing register file is not overwritten",
          r.returncode == 1 and open(kept, "rb").read() == b"mine" and "exists already" in r.stderr.decode(),
          r.stderr.decode())
    os.symlink(path("elsewhere"), path("link.xres"))
    r = rgbtheme("export", path("test.vga"), "xresources", path("link.xres"))
    check("an output is never written through a link",
          r.returncode == 1 and not os.path.exists(path("elsewhere")), r.stderr.decode())
    bad_vga = write("bad.vga", TEST_VGA[:30])
    r = rgbtheme("export", bad_vga, "kitty", path("from-bad.conf"))
    check("a short register file is refused",
          r.returncode == 1 and "49 bytes" in r.stderr.decode() and not os.path.exists(path("from-bad.conf")),
          r.stderr.decode())
    os.mkfifo(path("fifo"))
    start = time.time()
    r = rgbtheme("import", path("fifo"), path("fifo.vga"))
    check("a FIFO is refused, not waited on",
          r.returncode == 1 and time.time() - start < 5 and "not a regular file" in r.stderr.decode())
    for args, status in [(["--version"], 0), (["--help"], 0), ([], 2), (["import", "x"], 2),
                         (["export", path("test.vga"), "nosuch"], 2),
                         (["check"], 2), (["capture"], 2),
                         (["import", "--format", "shell", "a", "b"], 2)]:
        r = rgbtheme(*args)
        check(f"rgbtheme {' '.join(args) or '(nothing)'} exits {status}", r.returncode == status,
              r.stderr.decode())
    r = rgbtheme("--version")
    check("--version", r.stdout.startswith(b"rgbtheme (textpal) 1.0.0\nCopyright (C) 2026 the textpal authors.\n"),
          r.stdout)
    r = rgbtheme("--help")
    check("--help names every format",
          all(f in r.stdout.decode() for f in TWO_WAY + WRITTEN_ONLY), r.stdout.decode())
    r = rgbtheme("import", "--format", "kitty", path("exported.xresources"), path("forced.vga"))
    check("--format reads the file as the format it names",
          r.returncode == 1 and "no color color0" in r.stderr.decode(), r.stderr.decode())


def gallery():
    """Each gallery file is what rgbtheme import makes from its source; the
    VGA at power-on is the simulated adapter's own power-on state."""
    with open(os.path.join(GALLERY, "INDEX")) as f:
        entries = [line.split(None, 2) for line in f if line.strip()]
    copy = path("gallery")
    shutil.copytree(GALLERY, copy)
    r = run([os.path.join(copy, "regenerate"), RGBTHEME])
    check("examples/themes/regenerate runs", r.returncode == 0, r.stderr.decode())
    for vga, source, _ in entries:
        same = open(os.path.join(copy, vga), "rb").read() == open(os.path.join(GALLERY, vga), "rb").read()
        check(f"gallery {vga} made again from {source} is unchanged", same)
    listed = {vga for vga, _, _ in entries} | {source for _, source, _ in entries}
    present = {n for n in os.listdir(GALLERY) if n.endswith(".vga")}
    present |= {"sources/" + n for n in os.listdir(os.path.join(GALLERY, "sources"))}
    check("INDEX names every gallery file and source", listed == present, listed ^ present)
    run([os.path.join(BIN, "pcadapter"), "reset"])
    shown = run([os.path.join(BIN, "pcadapter"), "show"]).stdout.decode()
    power_on = color_file([rgb for _, rgb in layer.adapter_rows(shown)[:16]])
    check("vga-power-on.vga is the adapter at power-on",
          power_on == open(os.path.join(GALLERY, "vga-power-on.vga"), "rb").read(), shown)


# The gallery's sources each reader of this layer reads, by how their
# names end (the most specific first).
SOURCE_READERS = [
    (".wezterm.toml", wezterm_colors), (".vscode.json", vscode_colors), (".tilix.json", tilix_colors),
    (".gogh.yml", gogh_colors), (".base24.yaml", base24_colors), (".colorscheme", konsole_colors),
    (".minttyrc", mintty_colors), (".ghostty", ghostty_colors),
]


def source_colors(name):
    """The sixteen ANSI colors of a gallery source, read by Python's own
    readers where it has one for the format; None otherwise."""
    with open(os.path.join(GALLERY, name), "rb") as f:
        data = f.read()
    hues = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]
    for ending, reader in SOURCE_READERS:
        if name.endswith(ending):
            return reader(data)[0]
    if name.endswith(".reg"):
        key, _ = registry(data)
        return (windows_console_colors if key.endswith("\\Console") else putty_colors)(data)[0]
    if name.endswith(".json"):
        scheme = json.loads(data)
        return [tuple(bytes.fromhex(scheme[k][1:])) for k in WT_KEYS]
    if name.endswith(".toml"):
        colors = tomllib.loads(data.decode())["colors"]
        return [tuple(bytes.fromhex(colors[g][h][1:])) for g in ("normal", "bright") for h in hues]
    if name.endswith(".itermcolors"):
        plist = plistlib.loads(data)
        return [tuple(round(plist[f"Ansi {n} Color"][f"{b} Component"] * 255)
                      for b in ("Red", "Green", "Blue")) for n in range(16)]
    if name.endswith(".vtrgb"):
        rows = [[int(v) for v in line.split(b",")] for line in data.splitlines()]
        return [tuple(rows[b][n] for b in range(3)) for n in range(16)]
    return None


def gallery_within_rounding():
    """export(import(t)) keeps each component of a published scheme within
    the rounding of 64 levels (two steps of 8 bits at most)."""
    with open(os.path.join(GALLERY, "INDEX")) as f:
        entries = [line.split(None, 2) for line in f if line.strip()]
    for vga, source, _ in entries:
        wanted = source_colors(source)
        if wanted is None:
            continue
        exported_scheme = json.loads(rgbtheme("export", os.path.join(GALLERY, vga),
                                              "windows-terminal").stdout)
        got = [tuple(bytes.fromhex(exported_scheme[k][1:])) for k in WT_KEYS]
        worst = max(abs(g - w) for gc, wc in zip(got, wanted) for g, w in zip(gc, wc))
        check(f"gallery {vga} within the rounding of its source", worst <= 2, worst)


def main():
    write("test.vga", TEST_VGA)
    try:
        for step in (round_trips, structured_readers, format_readers, written_by_others, check_command, console_palette, refused, gallery,
                     gallery_within_rounding,
                     shell_script_paints_tmux, xterm_shows_the_colors, konsole_shows_the_colors, xterm_capture):
            step()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    return TALLY.summary()


if __name__ == "__main__":
    layer.run(main)
