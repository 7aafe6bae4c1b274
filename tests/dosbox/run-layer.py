#!/usr/bin/env python3
"""The command-line programs as DOS programs in DOSBox: RGBSET.COM,
PALSET.COM, RGBSTUB.COM, PALSTUB.COM and the loader images the converters
make, all in one DOSBox start. Each case's output, exact exit code and files
are checked, and the registers read back after it are compared with what a
model of the adapter gives from the registers read back before it.

What DOSBox 0.74 can't produce is left to the host layers: a full disk (its
writes to a full host disk report success), a critical error (its
drives never raise INT 24h) and a Ctrl-Break typed at the keyboard. PLATTEST
raises INT 23h and INT 24h itself to check the handlers' answers, and RUNX /Bn
raises INT 23h in a converter at a chosen write of its image.

TEXTPAL_DOS_BIN names the images (build/dos/bin), TEXTPAL_DOS_TOOLS the
suite's own DOS tools (dosbox-tools beside it); TEXTPAL_KEEP_DOSBOX=1 keeps
the DOSBox directory for a look afterwards."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))

from dosbox_batch import Batch, Case  # noqa: E402
import keeper_checks  # noqa: E402
import layer_support as layer  # noqa: E402
from layer_support import POWER_ON_PALETTE, color_file, color_image, palette_file, palette_image  # noqa: E402

DOS_BIN = layer.dos_bin()
TOOLS = layer.dos_tools(DOS_BIN)
PROGRAMS = ["RGBSET.COM", "PALSET.COM", "RGBSTUB.COM", "PALSTUB.COM", "RGBKEEP.COM", "PALKEEP.COM"]


# --- inputs -------------------------------------------------------------------

def triples(seed):
    """16 distinct triples in 0..63, different for each seed."""
    return [((seed * 7 + c * 5) % 64, (seed * 11 + c * 3 + 20) % 64, (seed * 13 + c * 9 + 40) % 64)
            for c in range(16)]


# --- the adapter model -----------------------------------------------------------
# DOSBox's VGA keeps palette register values as written and 6 bits per beam.

def set_colors(state, ts, order):
    palette, colors = state
    colors = list(colors)
    for c in order:
        colors[palette[c]] = tuple(v & 0x3F for v in ts[c])
    return palette, colors


def rgbset_effect(ts):
    return lambda state: set_colors(state, ts, range(16))


def color_image_effect(ts):
    return lambda state: set_colors(state, ts, range(15, -1, -1))


def palette_effect(values):
    return lambda state: (list(values), state[1])


def unchanged(state):
    return state


# --- cases ----------------------------------------------------------------------

class Check:
    def __init__(self, title, case, banner, lines, code=0, effect=unchanged, files=None,
                 absent=(), extra=None, exact=None):
        self.title = title
        self.exact = exact      # the whole standard output, when given
        self.case = case
        self.banner = banner    # prefix of the first line; None: no output expected
        self.lines = lines      # the lines after the banner, exactly
        self.code = code
        self.effect = effect
        self.files = files or {}   # name -> bytes expected in the working directory
        self.absent = absent       # names that must not be there
        self.extra = extra         # (before, result) -> list of failure texts


RGBSET_BANNER = "VGA color registers loader. "
PALSET_BANNER = "EGA palette registers loader. "
RGBSTUB_BANNER = "VGA color regs file to .COM converter. "
PALSTUB_BANNER = "EGA palette regs file to .COM converter."
LOADED = ["Registers loaded."]
# DOSBox 0.74 answers a create that the host refuses (a read-only file, a
# directory) with error 2, where DOS gives 5; the programs pass on what DOS says.
DOSBOX_CREATE_DENIED = 2


def report(code, step, offset):
    return [layer.run_error(code, step, offset)]


def loader_checks(program, banner, usage, make_file, good, other, effect_of, short_len,
                  wrong_header, foreign_header):
    p = "C:\\" + program
    f_good = make_file(good)
    f_other = make_file(other)
    return [
        Check("no parameter", Case(p), banner, [usage]),
        Check("two parameters: the first is loaded",
              Case(p, "A.DAT B.DAT", files={"A.DAT": f_good, "B.DAT": f_other}),
              banner, LOADED, effect=effect_of(good)),
        Check("valid file", Case(p, "GOOD.DAT", files={"GOOD.DAT": f_good}),
              banner, LOADED, effect=effect_of(good)),
        Check("extra bytes after the registers are never read",
              Case(p, "LONG.DAT", files={"LONG.DAT": make_file(other) + bytes(range(11))}),
              banner, LOADED, effect=effect_of(other)),
        Check("wrong header, with the bell",
              Case(p, "BAD.DAT", files={"BAD.DAT": bytes([wrong_header]) + f_good[1:]}),
              banner, ["Error in file.\a"]),
        Check("the other family's file",
              Case(p, "OTHER.DAT", files={"OTHER.DAT": bytes([foreign_header]) + f_good[1:]}),
              banner, ["Error in file.\a"]),
        Check("missing file", Case(p, "NONE.DAT"), banner, report(2, 1, 0), code=2),
        Check("missing directory", Case(p, "NODIR\\A.DAT"), banner, report(3, 1, 0), code=3),
        Check("empty file", Case(p, "EMPTY.DAT", files={"EMPTY.DAT": b""}),
              banner, report(100, 2, 0), code=100),
        Check("short file",
              Case(p, "SHORT.DAT", files={"SHORT.DAT": f_good[:short_len]}),
              banner, report(100, 2, short_len), code=100),
        Check("read-only file",
              Case(p, "RO.DAT", files={"RO.DAT": f_good}, readonly=["RO.DAT"]),
              banner, report(5, 1, 0), code=5),
        Check("output to the console, line by line",
              Case(p, "GOOD.DAT", files={"GOOD.DAT": f_other}, console=True),
              banner, LOADED, effect=effect_of(other)),
    ]


def rgbset_checks():
    wild = [(0x7F, 0x40, 0xFF)] + triples(5)[1:]
    return loader_checks("RGBSET.COM", RGBSET_BANNER, "Usage : RGBSET filename.vga", color_file,
                         triples(1), triples(2), rgbset_effect, 20, 0x76, 0x45) + [
        Check("values above 63 reach the color register",
              Case("C:\\RGBSET.COM", "WILD.VGA", files={"WILD.VGA": color_file(wild)}),
              banner=RGBSET_BANNER, lines=LOADED, effect=rgbset_effect(wild)),
    ]


def palset_checks():
    shuffled = [0x3F, 0x07, 0x38, 0x14, 0x01, 0x3A, 0x02, 0x3B,
                0x04, 0x3C, 0x05, 0x3D, 0x06, 0x3E, 0x00, 0x10]
    with_high_bits = [0xC5] + POWER_ON_PALETTE[1:]
    return loader_checks("PALSET.COM", PALSET_BANNER, "Usage : PALSET filename.ega", palette_file,
                         shuffled, POWER_ON_PALETTE, palette_effect, 10, 0x65, 0x56) + [
        Check("bits 6 and 7 reach the palette register",
              Case("C:\\PALSET.COM", "HIGH.EGA", files={"HIGH.EGA": palette_file(with_high_bits)}),
              PALSET_BANNER, LOADED, effect=palette_effect(with_high_bits)),
        Check("back to the power-on palette",
              Case("C:\\PALSET.COM", "PON.EGA", files={"PON.EGA": palette_file(POWER_ON_PALETTE)}),
              PALSET_BANNER, LOADED, effect=palette_effect(POWER_ON_PALETTE)),
    ]


def families_meet_checks():
    """RGBSET follows the palette that PALSET left: two text colors naming one
    color register leave the triple written last, the higher-numbered one's."""
    pal = list(POWER_ON_PALETTE)
    pal[3] = pal[9] = 0x20
    ts = triples(7)

    def last_wins(before, result):
        got = result.colors[0x20]
        return [] if got == ts[9] else ["color register 20h holds %s, not color 9's %s" % (got, ts[9])]

    return [
        Check("PALSET: palette registers 3 and 9 both 20h",
              Case("C:\\PALSET.COM", "DUP.EGA", files={"DUP.EGA": palette_file(pal)}),
              PALSET_BANNER, LOADED, effect=palette_effect(pal)),
        Check("RGBSET after PALSET follows the new palette",
              Case("C:\\RGBSET.COM", "C.VGA", files={"C.VGA": color_file(ts)}),
              RGBSET_BANNER, LOADED, effect=rgbset_effect(ts), extra=last_wins),
    ]


def converter_checks(program, banner, usage, make_file, make_image, family_text, data_a, data_b,
                     short_len, foreign_header, image_checks):
    """The converter's cases; image_checks(data) gives the checks that run
    the image the case before them wrote (the case's number is filled in)."""
    p = "C:\\" + program
    fa, fb = make_file(data_a), make_file(data_b)
    closing = "File converted. You can run %s to load " + family_text + "."
    checks = [
        Check("no parameter", Case(p), banner, [usage]),
        Check("one parameter", Case(p, "A.DAT", files={"A.DAT": fa}), banner, [usage],
              files={"A.DAT": fa}),
        Check("valid file", Case(p, "A.DAT OUT.COM", files={"A.DAT": fa}),
              banner, [closing % "OUT.COM"], files={"A.DAT": fa, "OUT.COM": make_image(data_a)}),
    ]
    checks += image_checks(data_a, "OUT.COM")
    checks += [
        Check("output name without extension, named as typed",
              Case(p, "B.DAT blue", files={"B.DAT": fb}),
              banner, [closing % "blue"], files={"BLUE": make_image(data_b)}),
    ]
    checks += image_checks(data_b, "BLUE")
    checks += [
        Check("a third parameter is ignored",
              Case(p, "A.DAT B.COM C.COM", files={"A.DAT": fa}),
              banner, [closing % "B.COM"], files={"B.COM": make_image(data_a)}, absent=["C.COM"]),
        Check("same name for input and output",
              Case(p, "A.DAT A.DAT", files={"A.DAT": fa}),
              banner, [closing % "A.DAT"], files={"A.DAT": make_image(data_a)}),
        Check("an existing longer output file is replaced",
              Case(p, "A.DAT OLD.COM", files={"A.DAT": fa, "OLD.COM": bytes(500)}),
              banner, [closing % "OLD.COM"], files={"OLD.COM": make_image(data_a)}),
        Check("bad header, with the bell, and no output file",
              Case(p, "X.DAT OUT.COM", files={"X.DAT": bytes([foreign_header]) + fa[1:]}),
              banner, ["Bad header in input file.\a"], absent=["OUT.COM"]),
        Check("short file and no output file",
              Case(p, "S.DAT OUT.COM", files={"S.DAT": fa[:short_len]}),
              banner, report(100, 2, short_len), code=100, absent=["OUT.COM"]),
        Check("empty file", Case(p, "E.DAT OUT.COM", files={"E.DAT": b""}),
              banner, report(100, 2, 0), code=100, absent=["OUT.COM"]),
        Check("missing input file", Case(p, "NONE.DAT OUT.COM"),
              banner, report(2, 1, 0), code=2, absent=["OUT.COM"]),
        Check("read-only input file",
              Case(p, "RO.DAT OUT.COM", files={"RO.DAT": fa}, readonly=["RO.DAT"]),
              banner, report(5, 1, 0), code=5, absent=["OUT.COM"]),
        # Ctrl-Break before the 6th byte of the image: the image goes, as
        # does a file it replaced (the create truncated it); NUL is a device.
        Check("Ctrl-Break during the image writes removes the image",
              Case(p, "A.DAT OUT.COM", files={"A.DAT": fa}, break_at_write=6),
              None, [], code=255, exact=b"", files={"A.DAT": fa}, absent=["OUT.COM"]),
        Check("Ctrl-Break while replacing a file removes the image",
              Case(p, "A.DAT OLD.COM", files={"A.DAT": fa, "OLD.COM": b"older"}, break_at_write=6),
              None, [], code=255, exact=b"", files={"A.DAT": fa}, absent=["OLD.COM"]),
        Check("Ctrl-Break while writing to NUL",
              Case(p, "A.DAT NUL", files={"A.DAT": fa}, break_at_write=6),
              None, [], code=255, exact=b"", files={"A.DAT": fa}),
        Check("output name is a read-only file",
              Case(p, "A.DAT RO.COM", files={"A.DAT": fa, "RO.COM": b"old"}, readonly=["RO.COM"]),
              banner, report(DOSBOX_CREATE_DENIED, 3, 0), code=DOSBOX_CREATE_DENIED,
              files={"RO.COM": b"old"}),
    ]
    return checks


def rgbstub_checks():
    def image_checks(ts, name):
        def color6_to_14h(before, result):
            if before[0][6] != 0x14:
                return []
            got = result.colors[0x14]
            return [] if got == ts[6] else ["color register 14h holds %s, not %s" % (got, ts[6])]

        return [Check("the image runs under the power-on palette",
                      Case("C:\\W\\C{prev}\\" + name), None, [],
                      effect=color_image_effect(ts), extra=color6_to_14h)]

    return converter_checks("RGBSTUB.COM", RGBSTUB_BANNER,
                            "Usage : RGBSTUB filename.vga filename.com", color_file, color_image,
                            "VGA color registers", triples(3), triples(4), 20,
                            0x45, image_checks)


def palstub_checks():
    a = list(reversed(POWER_ON_PALETTE))
    b = [0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F]

    def image_checks(values, name):
        return [Check("the image sets the palette registers",
                      Case("C:\\W\\C{prev}\\" + name), None, [], effect=palette_effect(values))]

    return converter_checks("PALSTUB.COM", PALSTUB_BANNER,
                            "Usage : PALSTUB filename.ega filename.com", palette_file, palette_image,
                            "EGA palette registers", a, b, 10, 0x56, image_checks)


def stub_images_meet_checks():
    """A color loader image under a palette with text colors 3, 9 and 11
    naming color register 3Bh: the lowest-numbered one's triple stays."""
    pal = list(POWER_ON_PALETTE)
    pal[3] = pal[9] = 0x3B
    ts = triples(9)

    def first_wins(before, result):
        got = result.colors[0x3B]
        return [] if got == ts[3] else ["color register 3Bh holds %s, not color 3's %s" % (got, ts[3])]

    return [
        Check("PALSET: palette registers 3 and 9 both 3Bh",
              Case("C:\\PALSET.COM", "DUP.EGA", files={"DUP.EGA": palette_file(pal)}),
              PALSET_BANNER, LOADED, effect=palette_effect(pal)),
        Check("RGBSTUB makes an image",
              Case("C:\\RGBSTUB.COM", "D.VGA D.COM", files={"D.VGA": color_file(ts)}),
              RGBSTUB_BANNER, ["File converted. You can run D.COM to load VGA color registers."],
              files={"D.COM": color_image(ts)}),
        Check("the image under the shared register",
              Case("C:\\W\\C{prev}\\D.COM"), None, [], effect=color_image_effect(ts), extra=first_wins),
    ]


def ega_checks():
    """On an EGA the BIOS has no color registers and can't read a palette
    register back: the loaders still end normally."""
    return [
        Check("RGBSET still loads", Case("C:\\RGBSET.COM", "A.VGA", files={"A.VGA": color_file(triples(1))}),
              RGBSET_BANNER, LOADED, effect=None),
        Check("PALSET loads", Case("C:\\PALSET.COM", "A.EGA",
                                   files={"A.EGA": palette_file(POWER_ON_PALETTE)}),
              PALSET_BANNER, LOADED, effect=None),
    ]


def tab_checks():
    """A tab separates parameters as a blank does."""
    fa = color_file(triples(6))
    return [
        Check("a tab between the parameters",
              Case("C:\\RGBSTUB.COM", "A.DAT\tT.COM", files={"A.DAT": fa}), RGBSTUB_BANNER,
              ["File converted. You can run T.COM to load VGA color registers."],
              files={"T.COM": color_image(triples(6))}),
    ]


def platform_checks():
    """The DOS platform layer on its edges, through the suite's own PLATTEST."""
    p = "C:\\PLATTEST.COM"
    lengths = [0, 1, 124, 125, 126, 127, 128, 129, 0, 200, 254, 255, 3, 255]
    lines = b"".join(bytes(ord("A") + (n + i) % 26 for i in range(k)) + b"\r\n"
                     for n, k in enumerate(lengths))
    files = ["create 0 0", "write 0 3", "close 0 0", "open 0 0", "read 0 3", "read at end 0 0",
             "close 0 0", "close again 6 0", "delete 0 0", "delete again 2 0",
             "open deleted 2 0", "open NUL 0 1"]
    return [
        Check("lines of 0 to 255 characters through the 128-byte buffer", Case(p, "LINES"),
              None, [], exact=lines),
        Check("Ctrl-Break: exit code 255, no message, nothing more", Case(p, "BREAK"),
              None, [], code=255, exact=b""),
        Check("critical error: fail the request, keep the code", Case(p, "CRIT"),
              None, [], exact=b"answer 3 10\r\n"),
        Check("a request failed on a critical error gives 150 + its code", Case(p, "FAILED"),
              None, [], exact=b"open 152 0\r\n"),
        Check("file services in a row", Case(p, "FILES"), None, [],
              exact="".join(line + "\r\n" for line in files).encode("ascii"), absent=["T.TMP"]),
        Check("the run-time error report follows the buffered lines", Case(p, "REPORT"), None, [],
              code=162, exact=b"first\r\nRuntime error 162 at 0004:1A2B.\r\n"),
    ]


# --- running and judging ---------------------------------------------------------

def check_output(check, result):
    failures = []
    if check.case.console:
        # The lines are the last ones on the screen; a long banner line wraps
        # onto a second row.
        text = [row.rstrip() for row in result.screen_rows() if row.strip()]
        wanted = [line.rstrip("\a") for line in check.lines]
        above = text[:len(text) - len(wanted)]
        if (text[len(text) - len(wanted):] != wanted
                or not any(row.startswith(check.banner.rstrip()) for row in above[-2:])):
            failures.append("screen ends with %r" % text[-4:])
        return failures
    out = result.stdout
    if out is None:
        return ["no standard output captured"]
    if check.exact is not None:
        return [] if out == check.exact else ["wrote %r, expected %r" % (out, check.exact)]
    if check.banner is None:
        if out != b"":
            failures.append("wrote %r" % out)
        return failures
    if not out.endswith(b"\r\n"):
        return ["output does not end with CR LF: %r" % out]
    lines = out[:-2].decode("cp437").split("\r\n")
    if not lines[0].startswith(check.banner):
        failures.append("banner %r" % lines[0])
    if lines[1:] != check.lines:
        failures.append("lines %r, expected %r" % (lines[1:], check.lines))
    return failures


def judge(check, before, result):
    failures = []
    if not result.ran:
        return ["did not run (EXEC error %s)" % result.exec_error]
    if result.exit_code != check.code or result.end_type != 0:
        failures.append("exit code %d (end type %d), expected %d"
                        % (result.exit_code, result.end_type, check.code))
    failures += check_output(check, result)
    for name, data in check.files.items():
        got = result.files.get(name)
        if got != data:
            failures.append("file %s: %s" % (name, "missing" if got is None else "%d bytes differ" % len(got)))
    for name in check.absent:
        if name in result.files:
            failures.append("file %s should not exist" % name)
    if check.effect is None:
        return failures
    if result.palette is None:
        return failures + ["no register dump"]
    palette, colors = check.effect(before)
    if result.palette != palette:
        failures.append("palette %s, expected %s" % (result.palette, palette))
    wrong = [k for k in range(256) if result.colors[k] != colors[k]]
    if wrong:
        k = wrong[0]
        failures.append("%d color registers differ, first %02Xh: %s, expected %s"
                        % (len(wrong), k, result.colors[k], colors[k]))
    if check.extra:
        failures += check.extra(before, result)
    return failures


def run_batch(machine, groups, power_on_baseline):
    """Runs the groups' checks in one DOSBox start; returns (passed, failed)."""
    batch = Batch([os.path.join(DOS_BIN, p) for p in PROGRAMS] + [os.path.join(TOOLS, "PLATTEST.COM")],
                  TOOLS, machine=machine,
                  keep=bool(os.environ.get("TEXTPAL_KEEP_DOSBOX")))
    baseline = batch.add(Case("C:\\REGDUMP.COM", "C:\\H\\BASE"))
    checks = []
    for group, items in groups:
        for check in items:
            number = len(batch.cases) + 1
            check.case.program = check.case.program.replace("{prev}", "%03d" % (number - 1))
            checks.append(("%s %s: %s" % (machine, group, check.title), batch.add(check.case), check))
    results = batch.run()

    passed = failed = 0
    base = results[baseline]
    if power_on_baseline:
        if base.palette != POWER_ON_PALETTE:
            print("FAIL %s baseline: palette after start %s, expected the power-on palette"
                  % (machine, base.palette))
            failed += 1
        else:
            passed += 1
    before = (base.palette, base.colors)
    for title, index, check in checks:
        result = results[index]
        failures = judge(check, before, result) if before[0] is not None else ["no registers before"]
        if failures:
            failed += 1
            print("FAIL %s (case %03d): %s" % (title, index + 1, "; ".join(failures)))
        else:
            passed += 1
        if result.palette is not None:
            before = (result.palette, result.colors)
    if failed and batch.log.strip():
        print("DOSBox said: " + batch.log.strip().splitlines()[-1])
    return passed, failed


# Each image's memory, measured by MEMRUN: the largest free block before the
# run, while the program ends and after it, in paragraphs. An image keeps
# its code, data and stack (with its environment's copy), never what DOS
# gave it, and gives all of it back.
MEMORY_CASES = [
    ("RGBSET.COM", "NIGHT.VGA", 12),
    ("PALSET.COM", "BLUE.EGA", 12),
    ("RGBSTUB.COM", "NIGHT.VGA OUT.COM", 12),
    ("PALSTUB.COM", "BLUE.EGA OUT.COM", 12),
    ("RGBEDIT.COM", "", 48),
    ("PALEDIT.COM", "", 48),
]


def run_memory():
    """Returns (passed, failed)."""
    names = [name for name, _, _ in MEMORY_CASES]
    batch = Batch([os.path.join(DOS_BIN, n) for n in names] + [os.path.join(TOOLS, "MEMRUN.COM")], TOOLS)
    files = {"NIGHT.VGA": color_file(triples(3)), "BLUE.EGA": palette_file(POWER_ON_PALETTE)}
    indexes = []
    for name, params, _ in MEMORY_CASES:
        editor = not params
        tail = ("ESC " if editor else "") + "C:\\" + name + (" " + params if params else "")
        indexes.append(batch.add(Case("C:\\MEMRUN.COM", tail, files=files)))
    results = batch.run()
    passed = failed = 0
    for (name, _, bound), index in zip(MEMORY_CASES, indexes):
        out = (results[index].stdout or b"").decode("ascii", "replace")
        line = [l for l in out.split("\r\n") if l.startswith("free ")]
        if not line:
            print("FAIL memory %s: no measurement (%r)" % (name, out[-200:]))
            failed += 1
            continue
        before, during, after = (int(v) * 16 for v in line[0].split()[1:4])
        kept = before - during
        print("memory %-12s free before %6.1f KiB, during %6.1f KiB, after %6.1f KiB: keeps %4.1f KiB"
              % (name, before / 1024, during / 1024, after / 1024, kept / 1024))
        if after != before or kept > bound * 1024 or kept <= 0:
            print("FAIL memory %s: keeps %d bytes (at most %d KiB), %d free after against %d before"
                  % (name, kept, bound, after, before))
            failed += 1
        else:
            passed += 1
    return passed, failed


def main():
    tally = layer.Tally()
    if tally.missing([os.path.join(DOS_BIN, p) for p in PROGRAMS] +
                     [os.path.join(TOOLS, t) for t in ("RUNX.COM", "REGDUMP.COM", "PLATTEST.COM", "MEMRUN.COM",
                                                         "MODESET.COM", "MEMMAP.COM")]):
        return tally.summary()
    for name in sorted(os.listdir(DOS_BIN)):
        if name.upper().endswith(".COM"):
            print("%-14s %6d bytes" % (name, os.path.getsize(os.path.join(DOS_BIN, name))))

    vga = [("platform", platform_checks()), ("RGBSET", rgbset_checks()), ("PALSET", palset_checks()),
           ("families", families_meet_checks()), ("RGBSTUB", rgbstub_checks()),
           ("PALSTUB", palstub_checks()), ("images", stub_images_meet_checks()),
           ("command tail", tab_checks())]
    ega = [("no color registers", ega_checks())]
    # Each DOSBox start has a drive and home of its own: they all run at once.
    cases = [("svga_s3", lambda: tally.add(*run_batch("svga_s3", vga, True))),
             ("ega", lambda: tally.add(*run_batch("ega", ega, False))),
             ("memory", lambda: tally.add(*run_memory()))] + keeper_checks.cases(DOS_BIN, TOOLS, tally)
    sizes = set()
    for measured in layer.side_by_side(tally, cases):
        sizes |= measured or set()
    return tally.summary(keeper_checks.figures(sizes))


if __name__ == "__main__":
    layer.run(main)
