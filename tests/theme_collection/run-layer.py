#!/usr/bin/env python3
"""rgbtheme over a real collection of terminal color schemes (the same
schemes in many formats, at ../shared/theme-collection from the project's
top; its README says what is where). Skipped, saying so, where it is
absent; nothing of it is copied into the tree.

- every file of every format rgbtheme reads imports, with --format and
  with the format found from the file, to the same register file;
- where the four plain formats (Xresources, kitty, alacritty, Windows
  Terminal) agree on a scheme, every other format gives the same register
  file;
- iTerm2's sRGB and Display P3 colors give the colors they mean (P3 made
  sRGB here from the published primaries and transfer function);
- every register file exported to each two-way format and imported again
  gives the same bytes.

The formats are rows of FORMATS; a row whose format rgbtheme does not
know (yet) is skipped, saying so. Imports run side by side."""
import concurrent.futures
import os
import plistlib
import shlex
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import layer_support as layer  # noqa: E402

RGBTHEME = os.path.join(layer.host_bin(), "rgbtheme")
COLLECTION = os.path.realpath(os.environ.get("TEXTPAL_THEME_COLLECTION",
                                             os.path.join(REPO, "..", "shared", "theme-collection")))
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]

# How a format's files are judged against the plain four: PLAIN, one of
# them; COMPARED, the same register file wherever they agree; OWN_SOURCE,
# files the collection took from another version of many schemes (its
# README says some formats were), judged by what they mean instead.
PLAIN, COMPARED, OWN_SOURCE = "plain", "compared", "own source"
OWN_REASON = "the collection's presets are of other versions of those schemes; each preset is checked against its own colors"

# folder, rgbtheme's format name, how it is judged, the file name's end.
FORMATS = [
    ("Xresources", "xresources", PLAIN, ""),
    ("kitty", "kitty", PLAIN, ".conf"),
    ("alacritty", "alacritty", PLAIN, ".toml"),
    ("windowsterminal", "windows-terminal", PLAIN, ".json"),
    ("foot", "foot", COMPARED, ".ini"),
    ("iterm2", "iterm2", OWN_SOURCE, ".itermcolors"),
    ("konsole", "konsole", COMPARED, ".colorscheme"),
    ("ghostty", "ghostty", COMPARED, ""),
    ("wezterm", "wezterm", COMPARED, ".toml"),
    ("vscode", "vscode", COMPARED, ".json"),
    ("putty", "putty", COMPARED, ".reg"),
]

TALLY = layer.Tally()
WORK = tempfile.mkdtemp(prefix="textpal-collection-")
ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": WORK, "LANG": "C.UTF-8",
       "XDG_CONFIG_HOME": os.path.join(WORK, "config"), "XDG_STATE_HOME": os.path.join(WORK, "state"),
       "TEXTPAL_ADAPTER": os.path.join(WORK, "adapter")}


def rgbtheme(*args):
    return subprocess.run([RGBTHEME] + list(args), env=ENV, capture_output=True, stdin=subprocess.DEVNULL,
                          timeout=60)


def run_all(commands, workers):
    """Runs every command (rgbtheme's arguments) and returns their exit
    statuses and messages, in order. The commands go in batches, each a
    shell script of its own, the batches side by side: a shell starts a
    program at a fraction of what Python's subprocess takes."""
    def batch(first, part):
        lines = []
        for number, args in enumerate(part, first):
            lines.append("%s %s 2>%s/err-%d; echo \"%d $?\"" % (
                shlex.quote(RGBTHEME), " ".join(shlex.quote(a) for a in args), shlex.quote(WORK), number, number))
        # The script on standard input: a batch of many formats' commands
        # is longer than one argument may be.
        r = subprocess.run(["sh", "-s"], env=ENV, capture_output=True, input="\n".join(lines).encode(),
                           timeout=600)
        return [int(line.split()[1]) for line in r.stdout.decode().splitlines()]

    size = max(1, -(-len(commands) // (4 * workers)))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        parts = [pool.submit(batch, first, commands[first:first + size]) for first in range(0, len(commands), size)]
        codes = [code for part in parts for code in part.result()]
    results = []
    for number, code in enumerate(codes):
        err = os.path.join(WORK, "err-%d" % number)
        with open(err, "rb") as f:
            message = f.read().decode(errors="replace").strip()
        os.unlink(err)
        results.append((code, message))
    return results


def imports(requests, workers):
    """The register file each (path, format or None) imports as, or None and the message."""
    commands, outs = [], []
    for number, (path, fmt) in enumerate(requests):
        out = os.path.join(WORK, "import-%d.vga" % number)
        outs.append(out)
        commands.append(["import"] + (["--format", fmt] if fmt else []) + [path, out])
    found = []
    for out, (code, message) in zip(outs, run_all(commands, workers)):
        if code == 0 and os.path.exists(out):
            with open(out, "rb") as f:
                found.append((f.read(), ""))
            os.unlink(out)
        else:
            found.append((None, "exit %d: %s" % (code, message)))
    return found


def known_formats():
    """The names rgbtheme --help lists as formats, with whether each is read and written."""
    text = rgbtheme("--help").stdout.decode()
    names = {}
    for line in text.split("formats:\n", 1)[1].splitlines():
        if line.startswith("  "):
            name, title = line.split(None, 1)
            names[name] = ("import only" not in title,
                           "export only" not in title and "no exact round trip" not in title)
    return names


def scheme_of(name, folder):
    """The scheme a file holds: its name without its format's ending."""
    end = next(row[3] for row in FORMATS if row[0] == folder)
    return name[:len(name) - len(end)]


def levels(vga):
    return [tuple(vga[1 + 3 * pc:4 + 3 * pc]) for pc in range(16)]


def nearest_level(eight):
    return min(range(64), key=lambda level: (abs(((level << 2) | (level >> 4)) - eight), level))


# Display P3 to sRGB, from the published primaries (DCI-P3's, sRGB's) and
# the D65 white; both use the sRGB transfer function.
def _rgb_to_xyz(primaries, white=(0.3127, 0.3290)):
    columns = [[x / y, 1.0, (1 - x - y) / y] for x, y in primaries]
    matrix = [[columns[j][i] for j in range(3)] for i in range(3)]
    scale = _solve(matrix, [white[0] / white[1], 1.0, (1 - white[0] - white[1]) / white[1]])
    return [[matrix[i][j] * scale[j] for j in range(3)] for i in range(3)]


def _solve(matrix, vector):
    rows = [row[:] + [vector[i]] for i, row in enumerate(matrix)]
    for i in range(3):
        pivot = max(range(i, 3), key=lambda r: abs(rows[r][i]))
        rows[i], rows[pivot] = rows[pivot], rows[i]
        for r in range(3):
            if r != i:
                f = rows[r][i] / rows[i][i]
                rows[r] = [a - f * b for a, b in zip(rows[r], rows[i])]
    return [rows[i][3] / rows[i][i] for i in range(3)]


SRGB_XYZ = _rgb_to_xyz([(0.64, 0.33), (0.30, 0.60), (0.15, 0.06)])
P3_XYZ = _rgb_to_xyz([(0.680, 0.320), (0.265, 0.690), (0.150, 0.060)])
XYZ_SRGB = [_solve(SRGB_XYZ, [1.0 if i == j else 0.0 for i in range(3)]) for j in range(3)]
P3_TO_SRGB = [[sum(XYZ_SRGB[k][i] * P3_XYZ[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _decode(v):
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def _encode(v):
    v = min(max(v, 0.0), 1.0)
    return v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055


def meant_levels(path):
    """The register file's levels an iTerm2 preset means (sRGB, and
    Calibrated or no color space taken as sRGB, as they stand; P3 made
    sRGB), or None; and the color spaces it names."""
    with open(path, "rb") as f:
        preset = plistlib.load(f)
    ansi, spaces = [], set()
    for n in range(16):
        color = preset["Ansi %d Color" % n]
        rgb = [float(color[beam + " Component"]) for beam in ("Red", "Green", "Blue")]
        space = color.get("Color Space", "none")
        spaces.add(space)
        if space == "P3":
            linear = [_decode(v) for v in rgb]
            rgb = [_encode(sum(P3_TO_SRGB[i][k] * linear[k] for k in range(3))) for i in range(3)]
        elif space not in ("sRGB", "Calibrated", "none"):
            return None, space
        ansi.append(tuple(nearest_level(round(min(max(v, 0.0), 1.0) * 255)) for v in rgb))
    return [ansi[PC_TO_ANSI[pc]] for pc in range(16)], "+".join(sorted(spaces))


def main():
    if not os.path.isdir(COLLECTION):
        TALLY.skip("the layer's cases", "no theme collection at %s" % COLLECTION)
        return TALLY.summary()
    if TALLY.missing([RGBTHEME]):
        return TALLY.summary()
    began = time.time()
    known = known_formats()
    rows = []
    for folder, fmt, kind, end in FORMATS:
        if fmt not in known or not known[fmt][0]:
            where = os.path.join(COLLECTION, folder)
            TALLY.skip(folder, "rgbtheme reads no %s yet" % fmt,
                       len(os.listdir(where)) if os.path.isdir(where) else 1)
            continue
        if not os.path.isdir(os.path.join(COLLECTION, folder)):
            TALLY.skip(folder, "not in the collection")
            continue
        rows.append((folder, fmt, kind, end))
    files = {folder: sorted(name for name in os.listdir(os.path.join(COLLECTION, folder)) if name.endswith(end))
             for folder, _, _, end in rows}
    workers = max(2, min(8, os.cpu_count() or 2))
    figures = []
    results = {}  # (folder, scheme) -> register file
    requests, keys = [], []
    for folder, fmt, _, _ in rows:
        for name in files[folder]:
            path = os.path.join(COLLECTION, folder, name)
            requests += [(path, fmt), (path, None)]
            keys.append((folder, name))
    found = imports(requests, workers)
    imported_count = {}
    for index, (folder, name) in enumerate(keys):
        (by_name, why), (by_text, why_found) = found[2 * index], found[2 * index + 1]
        ok = TALLY.check("%s/%s imports with --format" % (folder, name), by_name is not None, why)
        ok = TALLY.check("%s/%s imports with the format found from it" % (folder, name),
                         by_text is not None and by_text == by_name, why_found or "another register file") and ok
        if ok:
            imported_count[folder] = imported_count.get(folder, 0) + 1
            results[(folder, scheme_of(name, folder))] = by_name

    schemes = sorted({scheme for (_, scheme) in results})
    plain = [folder for folder, _, kind, _ in rows if kind == PLAIN]
    agreeing = [s for s in schemes if len({results.get((f, s)) for f in plain}) == 1
                and results.get((plain[0], s)) is not None] if len(plain) == 4 else []
    for folder, fmt, kind, _ in rows:
        same = sum(results.get((folder, scheme)) == results[(plain[0], scheme)] for scheme in agreeing)
        if kind == COMPARED:
            for scheme in agreeing:
                TALLY.check("%s/%s gives the register file the plain formats agree on" % (folder, scheme),
                            results.get((folder, scheme)) == results[(plain[0], scheme)])
        figures.append("%-16s %3d of %d files imported; %d of the %d schemes the plain formats agree on%s"
                       % (folder, imported_count.get(folder, 0), len(files[folder]), same, len(agreeing),
                          "" if kind != OWN_SOURCE else " (not a failure: %s)" % OWN_REASON))

    if any(row[0] == "iterm2" for row in rows):
        counts = {}
        for name in files["iterm2"]:
            path = os.path.join(COLLECTION, "iterm2", name)
            meant, space = meant_levels(path)
            if meant is None:
                TALLY.fail("iterm2/%s: in the color space %s" % (name, space))
                continue
            got = results.get(("iterm2", scheme_of(name, "iterm2")))
            if TALLY.check("iterm2/%s (%s) gives the colors it means" % (name, space),
                           got is not None and levels(got) == meant,
                           "%s, not %s" % (got and levels(got), meant)):
                counts[space] = counts.get(space, 0) + 1
        figures.append("iterm2 colors as meant: " + ", ".join("%s %d" % kv for kv in sorted(counts.items())))

    # Every register file back through every two-way format, the format
    # named and found from the file.
    two_way = [fmt for fmt, (reads, writes) in known.items() if reads and writes]
    trips = [(vga, fmt) for vga in sorted(set(results.values())) for fmt in two_way]
    commands = []
    for number, (vga, fmt) in enumerate(trips):
        source = os.path.join(WORK, "trip-%d.vga" % number)
        with open(source, "wb") as f:
            f.write(vga)
        commands.append(["export", source, fmt, os.path.join(WORK, "trip-%d.%s" % (number, fmt))])
    exported = run_all(commands, workers)
    back = imports([(os.path.join(WORK, "trip-%d.%s" % (number, fmt)), name)
                    for number, (_, fmt) in enumerate(trips) for name in (fmt, None)], workers)
    for number, ((vga, fmt), (code, message)) in enumerate(zip(trips, exported)):
        named, by_text = back[2 * number], back[2 * number + 1]
        TALLY.check("%s round trip of %s" % (fmt, vga.hex()), code == 0 and named[0] == vga and by_text[0] == vga,
                    message or named[1] or by_text[1] or "other bytes came back")
    figures.append("%d register files through %d two-way formats (%s)" % (len(set(results.values())), len(two_way),
                                                                       ", ".join(two_way)))
    figures.append("%.1f s, %d batches side by side" % (time.time() - began, workers))
    return TALLY.summary(figures)


if __name__ == "__main__":
    try:
        layer.run(main)
    finally:
        layer.remove_tree(WORK)
