"""RGBKEEP and PALKEEP in DOSBox, as one run of steps in one DOSBox start:
each step's output, exit code and how it ended (3: resident), the
registers afterwards, and DOS's memory chain through MEMMAP. MODESET sets a
mode through the BIOS, as any program does, and prints the registers the
call left, which must be those the BIOS leaves without the keeper.

The references come from the same start before any keeper: the BIOS's
registers after mode 3, mode 13h and a text-mode font load (AX 1114h), the
memory chain, MODESET's lines. On an EGA the palette registers cannot be
read back (the BIOS has no read there), so the EGA run checks what a
program sees of the keeper: its lines, the memory, the registers a call
gives back."""

import os

from dosbox_batch import Batch, Case
from layer_support import color_file, palette_file, run_error

PROGRAMS = ["RGBKEEP.COM", "PALKEEP.COM", "RGBSET.COM", "RGBSTUB.COM"]
TOOLS = ["MODESET.COM", "MEMMAP.COM"]
KEEPER_NAMES = ("RGBKEEP", "PALKEEP")
RGBKEEP_BANNER = "VGA color registers keeper. "
PALKEEP_BANNER = "EGA palette registers keeper. "
RESIDENT_LIMIT = 1024
RESIDENT = 3  # DOS's end type of a program that stayed resident


def triples(seed):
    return [((seed * 5 + c * 3) % 64, (seed * 7 + c * 11 + 9) % 64, (seed * 3 + c * 13 + 30) % 64)
            for c in range(16)]


KEPT = triples(1)
KEPT_LATER = triples(2)
NOT_KEPT = triples(3)
LOADER = triples(4)
# Sixteen distinct values, none of the power-on ones but 10h..1Fh.
PALETTE = [0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F]


def memory_map(result):
    """(largest free block, [(segment, owner, paragraphs, name)]) from MEMMAP."""
    lines = (result.stdout or b"").decode("ascii", "replace").split("\r\n")
    free, blocks = None, []
    for line in lines:
        words = line.split()
        if words[:1] == ["free"] and len(words) == 2:
            free = int(words[1])
        elif len(words) >= 3:
            blocks.append((int(words[0], 16), int(words[1], 16), int(words[2]),
                           words[3] if len(words) > 3 else ""))
    return free, blocks


class Step:
    """One program run. lines: the lines after the banner (None: the
    output is a tool's, judged by judge or not at all). judge(result,
    seen) gives failure texts; seen holds earlier results by name."""

    def __init__(self, title, case, banner=None, lines=None, code=0, end=0, judge=None, name=None):
        self.title, self.case, self.banner, self.lines = title, case, banner, lines
        self.code, self.end, self.judge, self.name = code, end, judge, name


def keeper(program, params="", files=None, **options):
    return Case("C:\\" + program, params, files=files, **options)


def tool(program, params=""):
    return Case("C:\\" + program, params)


# --- what a step's registers and memory must show ---------------------------------

def shows(ts, palette=None):
    """Each text color shows its triple through its palette register, the
    palette is as given (or the BIOS's of mode 3), every other color
    register as the BIOS's of mode 3."""
    def judge(result, seen):
        if result.palette is None:
            return ["no register dump"]
        ref = seen["mode 3"]
        want_palette = palette or ref.palette
        failures = []
        if result.palette != want_palette:
            failures.append("palette %s, expected %s" % (result.palette, want_palette))
        want = list(ref.colors)
        for c in range(16):
            want[want_palette[c]] = tuple(v & 0x3F for v in ts[c])
        wrong = [k for k in range(256) if result.colors[k] != want[k]]
        if wrong:
            failures.append("%d color registers differ, first %02Xh: %s, expected %s"
                            % (len(wrong), wrong[0], result.colors[wrong[0]], want[wrong[0]]))
        return failures
    return judge


def as_reference(reference, registers_too=True):
    """The registers, and MODESET's line, as the BIOS left them without a keeper."""
    def judge(result, seen):
        ref = seen[reference]
        failures = []
        if result.stdout != ref.stdout:
            failures.append("MODESET gave %r, without a keeper %r" % (result.stdout, ref.stdout))
        if registers_too and (result.palette, result.colors) != (ref.palette, ref.colors):
            failures.append("registers differ from the BIOS's own after %s" % reference)
        return failures
    return judge


def unchanged_since(name):
    """Every register as after the named step."""
    def judge(result, seen):
        ref = seen[name]
        same = (result.palette, result.colors) == (ref.palette, ref.colors)
        return [] if same else ["registers changed since %s" % name]
    return judge


def palette_only(palette, name):
    """The palette as given, the color registers as after the named step."""
    def judge(result, seen):
        failures = [] if result.palette == palette else ["palette %s, expected %s" % (result.palette, palette)]
        if result.colors != seen[name].colors:
            failures.append("color registers changed")
        return failures
    return judge


def both(*judges):
    return lambda result, seen: [f for j in judges for f in j(result, seen)]


def no_keeper_memory(result, seen):
    """No keeper's block, and the largest free block as before any keeper."""
    free, blocks = memory_map(result)
    before, _ = memory_map(seen["memory before"])
    failures = ["%s resident at %04X" % (b[3], b[0]) for b in blocks if b[3] in KEEPER_NAMES]
    if free is None or free != before:
        failures.append("largest free block %s paragraphs, %s before any keeper" % (free, before))
    return failures


def one_keeper(named, sizes):
    """One keeper's block, its own, named for the program that stayed, of at
    most 1 KiB; no other block of its (its environment freed)."""
    def judge(result, seen):
        _, blocks = memory_map(result)
        kept = [b for b in blocks if b[3] in KEEPER_NAMES]
        if len(kept) != 1:
            return ["%d keeper blocks: %s" % (len(kept), kept)]
        segment, owner, paragraphs, name = kept[0]
        failures = []
        if name != named or owner != segment:
            failures.append("block %s owned by %04X" % (kept[0], owner))
        if paragraphs * 16 > RESIDENT_LIMIT:
            failures.append("keeps %d bytes, over %d" % (paragraphs * 16, RESIDENT_LIMIT))
        others = [b for b in blocks if b[1] == segment and b[0] != segment]
        if others:
            failures.append("it still holds %s" % others)
        sizes.add(paragraphs * 16)
        return failures
    return judge


# --- the runs ------------------------------------------------------------------------

def file_error_steps(program, banner, good, bad_header, short):
    """A file error changes nothing and installs nothing."""
    return [
        Step("missing file", keeper(program, "NONE.DAT"), banner, [run_error(2, 1, 0)], code=2,
             judge=unchanged_since("font load")),
        Step("wrong header", keeper(program, "BAD.DAT", {"BAD.DAT": bytes([bad_header]) + good[1:]}),
             banner, ["Error in file.\a"], judge=unchanged_since("font load")),
        Step("short file", keeper(program, "SHORT.DAT", {"SHORT.DAT": good[:short]}), banner,
             [run_error(100, 2, short)], code=100, judge=unchanged_since("font load")),
        Step("Ctrl-Break at its first line", keeper(program, "GOOD.DAT", {"GOOD.DAT": good}, break_at_write=1),
             code=255, judge=unchanged_since("font load")),
        Step("nothing installed", tool("MEMMAP.COM"), judge=no_keeper_memory),
    ]


def reference_steps():
    return [
        Step("memory before any keeper", tool("MEMMAP.COM"), name="memory before"),
        Step("the BIOS's mode 13h", tool("MODESET.COM", "0013"), name="mode 13h"),
        Step("the BIOS's mode 3", tool("MODESET.COM", "0003"), name="mode 3"),
        Step("the BIOS's font load", tool("MODESET.COM", "1114"), name="font load"),
    ]


def vga_steps(sizes):
    kept, later = color_file(KEPT), color_file(KEPT_LATER)
    usage = ["Usage : RGBKEEP filename.vga | /U"]
    steps = reference_steps() + file_error_steps("RGBKEEP.COM", RGBKEEP_BANNER, kept, 0x76, 20) + [
        Step("no parameter", keeper("RGBKEEP.COM"), RGBKEEP_BANNER, usage),
        Step("/?", keeper("RGBKEEP.COM", "/?"), RGBKEEP_BANNER, usage),
        Step("an option it lacks", keeper("RGBKEEP.COM", "/X"), RGBKEEP_BANNER, usage),
        Step("RGBKEEP stays resident and applies its file",
             keeper("RGBKEEP.COM", "N.VGA", {"N.VGA": kept}), RGBKEEP_BANNER, ["Registers kept."],
             end=RESIDENT, judge=shows(KEPT)),
        Step("one copy in memory", tool("MEMMAP.COM"), judge=one_keeper("RGBKEEP", sizes)),
        Step("mode 3: the kept colors", tool("MODESET.COM", "0003"),
             judge=both(as_reference("mode 3", False), shows(KEPT))),
        Step("mode 13h: the BIOS's registers", tool("MODESET.COM", "0013"), judge=as_reference("mode 13h")),
        Step("mode 3 again: the kept colors", tool("MODESET.COM", "0003"),
             judge=both(as_reference("mode 3", False), shows(KEPT))),
        Step("mode 3 without clearing the screen", tool("MODESET.COM", "0083"), judge=shows(KEPT)),
        Step("RGBSET, not kept", Case("C:\\RGBSET.COM", "O.VGA", files={"O.VGA": color_file(NOT_KEPT)}),
             judge=shows(NOT_KEPT)),
        Step("a text-mode font load: the kept colors", tool("MODESET.COM", "1114"),
             judge=both(as_reference("font load", False), shows(KEPT)), name="kept after the font load"),
        Step("PALKEEP updates the same copy", keeper("PALKEEP.COM", "P.EGA", {"P.EGA": palette_file(PALETTE)}),
             PALKEEP_BANNER, ["Registers updated."], judge=palette_only(PALETTE, "kept after the font load")),
        Step("mode 3: the kept palette, the kept colors through it", tool("MODESET.COM", "0003"),
             judge=shows(KEPT, PALETTE)),
        Step("still one copy in memory", tool("MEMMAP.COM"), judge=one_keeper("RGBKEEP", sizes)),
        Step("RGBKEEP with another file updates the copy",
             keeper("RGBKEEP.COM", "L.VGA", {"L.VGA": later}), RGBKEEP_BANNER, ["Registers updated."],
             judge=shows(KEPT_LATER, PALETTE)),
        Step("a short file changes nothing kept", keeper("RGBKEEP.COM", "S.VGA", {"S.VGA": later[:30]}),
             RGBKEEP_BANNER, [run_error(100, 2, 30)], code=100),
        Step("mode 3: the later colors", tool("MODESET.COM", "0003"), judge=shows(KEPT_LATER, PALETTE)),
        Step("a loader from RGBSTUB beside it",
             Case("C:\\RGBSTUB.COM", "D.VGA D.COM", files={"D.VGA": color_file(LOADER)})),
        Step("the loader sets its colors", Case("C:\\W\\C{prev}\\D.COM"), judge=shows(LOADER, PALETTE)),
    ] + removal_steps("RGBKEEP.COM", RGBKEEP_BANNER, sizes, "RGBKEEP") + [
        Step("mode 3 after the removal: the BIOS's registers", tool("MODESET.COM", "0003"),
             judge=as_reference("mode 3")),
        Step("PALKEEP first keeps the palette alone",
             keeper("PALKEEP.COM", "P.EGA", {"P.EGA": palette_file(PALETTE)}), PALKEEP_BANNER,
             ["Registers kept."], end=RESIDENT, judge=palette_only(PALETTE, "mode 3")),
        Step("mode 3: the kept palette, the BIOS's colors", tool("MODESET.COM", "0003"),
             judge=palette_only(PALETTE, "mode 3")),
        Step("/U removes PALKEEP's copy", keeper("PALKEEP.COM", "/U"), PALKEEP_BANNER, ["Keeper removed."]),
        Step("the memory is back again", tool("MEMMAP.COM"), judge=no_keeper_memory),
    ]
    return steps


def removal_steps(program, banner, sizes, named):
    other = "PALKEEP.COM" if program == "RGBKEEP.COM" else "RGBKEEP.COM"
    other_banner = PALKEEP_BANNER if program == "RGBKEEP.COM" else RGBKEEP_BANNER
    taken = ["Keeper not removed: interrupts taken."]
    return [
        Step("/U while INT 10h leads elsewhere first", keeper(program, "/U", hook=0x10), banner, taken),
        Step("/U while INT 2Fh leads elsewhere first", keeper(other, "/u", hook=0x2F), other_banner, taken),
        Step("the copy is still there", tool("MEMMAP.COM"), judge=one_keeper(named, sizes)),
        Step("/U removes it", keeper(other, "/U"), other_banner, ["Keeper removed."]),
        Step("the memory is back", tool("MEMMAP.COM"), judge=no_keeper_memory),
        Step("a second /U", keeper(program, "/U"), banner, ["No keeper resident."]),
    ]


def ega_steps(sizes):
    kept = palette_file(PALETTE)
    return [
        Step("memory before any keeper", tool("MEMMAP.COM"), name="memory before"),
        Step("the BIOS's mode 3", tool("MODESET.COM", "0003"), name="mode 3"),
        Step("PALKEEP stays resident", keeper("PALKEEP.COM", "P.EGA", {"P.EGA": kept}), PALKEEP_BANNER,
             ["Registers kept."], end=RESIDENT),
        Step("one copy in memory", tool("MEMMAP.COM"), judge=one_keeper("PALKEEP", sizes)),
        Step("mode 3 through the keeper", tool("MODESET.COM", "0003"), judge=as_reference("mode 3", False)),
        Step("PALKEEP updates the copy", keeper("PALKEEP.COM", "Q.EGA", {"Q.EGA": palette_file(PALETTE[::-1])}),
             PALKEEP_BANNER, ["Registers updated."]),
    ] + removal_steps("PALKEEP.COM", PALKEEP_BANNER, sizes, "PALKEEP")


def check_output(step, result):
    if step.lines is None:
        return []
    out = result.stdout
    if out is None or not out.endswith(b"\r\n"):
        return ["output %r" % out]
    lines = out[:-2].decode("cp437").split("\r\n")
    failures = []
    if not lines[0].startswith(step.banner):
        failures.append("banner %r" % lines[0])
    if lines[1:] != step.lines:
        failures.append("lines %r, expected %r" % (lines[1:], step.lines))
    return failures


def run(machine, steps, dos_bin, tools, tally):
    batch = Batch([os.path.join(dos_bin, p) for p in PROGRAMS] + [os.path.join(tools, t) for t in TOOLS],
                  tools, machine=machine, keep=bool(os.environ.get("TEXTPAL_KEEP_DOSBOX")))
    indexes = []
    for step in steps:
        step.case.program = step.case.program.replace("{prev}", "%03d" % len(batch.cases))
        indexes.append(batch.add(step.case))
    results = batch.run()
    seen = {}
    for step, index in zip(steps, indexes):
        result = results[index]
        if not result.ran:
            failures = ["did not run (EXEC error %s)" % result.exec_error]
        else:
            failures = []
            if (result.exit_code, result.end_type) != (step.code, step.end):
                failures.append("exit code %d, end type %d; expected %d, %d"
                                % (result.exit_code, result.end_type, step.code, step.end))
            failures += check_output(step, result)
            if step.judge:
                failures += step.judge(result, seen)
        if step.name:
            seen[step.name] = result
        tally.check("%s keeper (case %03d): %s" % (machine, index + 1, step.title), not failures,
                    "; ".join(failures))
    if tally.failed and batch.log.strip():
        print("DOSBox said: " + batch.log.strip().splitlines()[-1])


def cases(dos_bin, tools, tally):
    """One case (name, function of no arguments) per DOSBox start; each
    returns the resident sizes it measured."""
    def machine_case(machine, steps_of):
        def case():
            sizes = set()
            run(machine, steps_of(sizes), dos_bin, tools, tally)
            return sizes
        return "%s keeper" % machine, case
    return [machine_case("svga_s3", vga_steps), machine_case("vgaonly", vga_steps), machine_case("ega", ega_steps)]


def figures(sizes):
    """The figure line of the resident sizes measured."""
    return ["keeper resident: %s bytes (at most %d)" % (", ".join(str(s) for s in sorted(sizes)), RESIDENT_LIMIT)]
