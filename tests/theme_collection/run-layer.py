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
know (yet) is skipped, saying so. The collection's own files are imported
by rgbtheme itself, as users run it, from shell scripts side by side. The
round trips (an export and two imports for each register file and format)
run through the batch tool (rgbtheme_batch.cpp beside this file:
rgbtheme's commands one after another in one process, a process for each
core), where a start of the program for each command cost more than the
command; one register file's trips (the first whose colors all differ)
run through rgbtheme itself as well, and the two must agree (status,
message and bytes written), so that a tool that ran a command otherwise
than the program would fail by name."""
import concurrent.futures
import os
import plistlib
import resource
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
# rgbtheme's commands run one after another in one process (see its source).
BATCH_TOOL = os.path.join(os.path.dirname(layer.host_bin()), "test-bin", "rgbtheme_batch")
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


def scratch_folder():
    """A folder of the run's own for its many small files: in memory where
    the machine has room there (a file made and removed on a disk's file
    system costs several times as much), else in the temporary folder."""
    try:
        memory = os.statvfs(MEMORY_FOLDER)
        if memory.f_bavail * memory.f_frsize >= MEMORY_NEEDED and os.access(MEMORY_FOLDER, os.W_OK):
            return tempfile.mkdtemp(prefix="textpal-collection-", dir=MEMORY_FOLDER)
    except OSError:
        pass
    return tempfile.mkdtemp(prefix="textpal-collection-")


# The memory file system, and room there well above what the batches
# side by side leave at once (a page for each file: under 100 MB here).
MEMORY_FOLDER, MEMORY_NEEDED = "/dev/shm", 256 << 20
TALLY = layer.Tally()
WORK = scratch_folder()
ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": WORK, "LANG": "C.UTF-8",
       "XDG_CONFIG_HOME": os.path.join(WORK, "config"), "XDG_STATE_HOME": os.path.join(WORK, "state"),
       "TEXTPAL_ADAPTER": os.path.join(WORK, "adapter")}
# A batch's deadline, far above what one takes on a busy machine.
BATCH_DEADLINE = 600


def shell_script(commands):
    """A shell script that runs rgbtheme for each command, each command's
    exit status after it on a line of its own behind a record separator,
    which rgbtheme never writes (its messages show no control characters)."""
    lines = ["%s %s 2>&1; printf '\\036%%d\\n' $?" % (
             shlex.quote(RGBTHEME), " ".join(shlex.quote(a) for a in args)) for args in commands]
    return ["sh", "-s"], "\n".join(lines).encode()


def tool_input(commands):
    """The batch tool's input for the commands: each word ended by a NUL,
    each command by an empty word. It writes what the shell script would."""
    return [BATCH_TOOL], b"".join(b"".join(os.fsencode(word) + b"\0" for word in args) + b"\0"
                                  for args in commands)


class Runner:
    """A way to run batches of commands: what runs a batch, and how many
    batches at once. The program itself starts once for each command, from
    a shell, which starts it at a fraction of what Python's subprocess
    takes; four batches for each core this process may use, as a core whose
    batch waits for a program to start or end runs another's. The batch
    tool starts once for a batch and waits on nothing: a batch for each
    core."""

    def __init__(self, what, batch_input, per_core):
        self.what, self.batch_input = what, batch_input
        self.workers = per_core * len(os.sched_getaffinity(0))
        self.pool = concurrent.futures.ThreadPoolExecutor(self.workers)


PROGRAM = Runner("its batch's shell", shell_script, 4)
TOOL = Runner("its batch's tool", tool_input, 1)


def rgbtheme(*args):
    return subprocess.run([RGBTHEME] + list(args), env=ENV, capture_output=True, stdin=subprocess.DEVNULL,
                          timeout=60)


def run_all(groups, runner):
    """Runs every group of commands (rgbtheme's arguments, each ending with
    the file it writes; a group's one after another) the runner's way and
    returns, group by group, each command's exit status (None where it
    never ended), message and the bytes it wrote (None where it wrote
    none); the files go. The groups go in batches, the batches side by
    side. A command's message and its status come on the batch's output."""
    def batch(part):
        commands = [args for group in part for args in group]
        command, script = runner.batch_input(commands)
        # The commands on standard input (a batch of many formats' commands
        # is longer than one argument may be); the output to a file, where a
        # pipe would wake this process at every command.
        with tempfile.TemporaryFile(dir=WORK) as output:
            try:
                ran = subprocess.run(command, env=ENV, stdout=output, stderr=subprocess.STDOUT,
                                     input=script, timeout=BATCH_DEADLINE)
                ended = "%s ended with %d" % (runner.what, ran.returncode)
            except subprocess.TimeoutExpired:
                ended = "its batch was ended after %d s" % BATCH_DEADLINE
            output.seek(0)
            records = output.read().decode(errors="replace").split("\x1e")
        messages = [records[0]] + [r.partition("\n")[2] for r in records[1:]]
        results = [(int(r.partition("\n")[0]), m.strip()) for r, m in zip(records[1:], messages)]
        if len(results) < len(commands):
            results.append((None, " ".join(filter(None, [messages[-1].strip(), "(%s)" % ended]))))
            results += [(None, "not run: " + ended)] * (len(commands) - len(results))
        return results

    # Two batches for each worker: each batch's files go when it ends, so
    # that about half of those the commands write are there at once. The
    # files are read here, one batch after another, and not by the
    # workers, which would wait for each other to run Python.
    size = max(1, -(-len(groups) // (2 * runner.workers)))
    parts = [groups[first:first + size] for first in range(0, len(groups), size)]
    running = [runner.pool.submit(batch, part) for part in parts]
    grouped = []
    for part, results in zip(parts, running):
        each = iter(results.result())
        grouped += [[next(each) + (written(args[-1]),) for args in group] for group in part]
    return grouped


def written(path):
    """The bytes of the file at path, or None where there is none; the file goes."""
    try:
        with open(path, "rb", buffering=0) as f:
            data = f.readall()
    except FileNotFoundError:
        return None
    os.unlink(path)
    return data


def first_difference(commands, ours, theirs):
    """The first of the commands whose status, message or written bytes
    differ between two runs of them, with both results."""
    def said(result):
        code, message, data = result
        return "exit %s, %r, %s" % (code, message, "no file" if data is None else "%d bytes" % len(data))
    for args, a, b in zip(commands, ours, theirs):
        if a != b:
            what = "rgbtheme %s: %s; by the batch tool %s" % (shlex.join(args), said(a), said(b))
            return what if said(a) != said(b) else what + ", other bytes"
    return ""


def import_command(path, fmt, out):
    return ["import"] + (["--format", fmt] if fmt else []) + [path, out]


def imported(result):
    """The register file an import (its status, message and the bytes it
    wrote) made, or None and why."""
    code, message, vga = result
    if code == 0 and vga is not None:
        return vga, ""
    return None, "exit %s: %s" % (code, message)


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


# The level nearest each 8-bit value (the lower of two as near).
NEAREST_LEVEL = [min(range(64), key=lambda level: (abs(((level << 2) | (level >> 4)) - eight), level))
                 for eight in range(256)]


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
        ansi.append(tuple(NEAREST_LEVEL[round(min(max(v, 0.0), 1.0) * 255)] for v in rgb))
    return [ansi[PC_TO_ANSI[pc]] for pc in range(16)], "+".join(sorted(spaces))


def main():
    if not os.path.isdir(COLLECTION):
        TALLY.skip("the layer's cases", "no theme collection at %s" % COLLECTION)
        return TALLY.summary()
    if TALLY.missing([RGBTHEME, BATCH_TOOL]):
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
    # Python's own reading of the iTerm2 presets, while the imports run.
    meant = PROGRAM.pool.submit(lambda: [(name,) + meant_levels(os.path.join(COLLECTION, "iterm2", name))
                                         for name in files.get("iterm2", [])])
    figures = []
    results = {}  # (folder, scheme) -> register file
    groups, keys = [], []
    for folder, fmt, _, _ in rows:
        for name in files[folder]:
            path, out = os.path.join(COLLECTION, folder, name), os.path.join(WORK, "import-%d" % len(keys))
            groups.append([import_command(path, fmt, out + "-named.vga"), import_command(path, None, out + ".vga")])
            keys.append((folder, name))
    imported_count = {}
    for (folder, name), (named, found) in zip(keys, run_all(groups, PROGRAM)):
        (by_name, why), (by_text, why_found) = imported(named), imported(found)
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
        for name, colors, space in meant.result():
            if colors is None:
                TALLY.fail("iterm2/%s: in the color space %s" % (name, space))
                continue
            got = results.get(("iterm2", scheme_of(name, "iterm2")))
            if TALLY.check("iterm2/%s (%s) gives the colors it means" % (name, space),
                           got is not None and levels(got) == colors,
                           "%s, not %s" % (got and levels(got), colors)):
                counts[space] = counts.get(space, 0) + 1
        figures.append("iterm2 colors as meant: " + ", ".join("%s %d" % kv for kv in sorted(counts.items())))

    # Every register file back through every two-way format, the format
    # named and found from the file: the export and its two imports one
    # after another in a batch, through the batch tool. The files' names
    # hold a blank, as users' do, which the batches' commands carry whole.
    two_way = [fmt for fmt, (reads, writes) in known.items() if reads and writes]
    register_files = sorted(set(results.values()))
    groups, trips = [], []
    for number, vga in enumerate(register_files):
        source = os.path.join(WORK, "trip %d.vga" % number)
        with open(source, "wb") as f:
            f.write(vga)
        for fmt in two_way:
            text = os.path.join(WORK, "trip %d.%s" % (number, fmt))
            groups.append([["export", source, fmt, text], import_command(text, fmt, text + "-named.vga"),
                           import_command(text, None, text + ".vga")])
            trips.append((vga, fmt))

    def check_trips(chosen, grouped, by):
        for (vga, fmt), (export, named, found) in zip(trips[chosen], grouped):
            (by_name, why), (by_text, why_found) = imported(named), imported(found)
            TALLY.check("%s round trip of %s%s" % (fmt, vga.hex(), by),
                        export[0] == 0 and by_name == vga and by_text == vga,
                        export[1] or why or why_found or "other bytes came back")

    through_tool = run_all(groups, TOOL)
    check_trips(slice(None), through_tool, "")
    # One register file's trips by rgbtheme itself as well, the very same
    # commands once the tool's files are gone: where the tool ran a command
    # otherwise than the program, its cases would prove nothing. The first
    # whose sixteen colors all differ, so that a format that mixes colors up
    # fails here too.
    first = next((n for n, vga in enumerate(register_files) if len(set(levels(vga))) == 16), 0)
    sample = slice(first * len(two_way), (first + 1) * len(two_way))
    by_program = run_all(groups[sample], PROGRAM)
    check_trips(sample, by_program, " by rgbtheme itself")
    for commands, (vga, fmt), ours, tools in zip(groups[sample], trips[sample], by_program, through_tool[sample]):
        TALLY.check("%s round trip of %s: the batch tool runs it as rgbtheme does" % (fmt, vga.hex()),
                    ours == tools, first_difference(commands, ours, tools))
    figures.append("%d register files through %d two-way formats (%s), one of them by rgbtheme itself too"
                   % (len(register_files), len(two_way), ", ".join(two_way)))
    used = [resource.getrusage(who) for who in (resource.RUSAGE_SELF, resource.RUSAGE_CHILDREN)]
    figures.append("%.1f s, %.1f s of CPU (the programs, their shells and the batch tool %.1f), %d shell batches "
                   "or %d of the batch tool side by side"
                   % (time.time() - began, sum(u.ru_utime + u.ru_stime for u in used),
                      used[1].ru_utime + used[1].ru_stime, PROGRAM.workers, TOOL.workers))
    return TALLY.summary(figures)


if __name__ == "__main__":
    try:
        layer.run(main)
    finally:
        layer.remove_tree(WORK)
