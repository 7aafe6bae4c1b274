#!/usr/bin/env python3
"""RGBEDIT.COM and PALEDIT.COM in DOSBox, driven by scripted keys.

KEYFEED.COM (built beside the harness's tools) answers INT 16h from a script
and takes snapshots of text memory and the registers whenever the editor
asks for a key after a mark; the DOSBox batch harness of tests/dosbox runs
the cases, several to one DOSBox start, and gives back the files each case
left. The checks: the start screen, one step, a save and its file, a load,
Esc; PALEDIT on a VGA and (machine=ega) on an EGA, and its saved file
through PALSTUB; PALSET's palette followed by RGBEDIT's F5 and RGBSET; both
editors on a Hercules adapter (machine=hercules)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "dosbox"))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import dosbox_batch  # noqa: E402
import layer_support as layer  # noqa: E402
from layer_support import POWER_ON_PALETTE, color_file, palette_file  # noqa: E402

DOS_BIN = layer.dos_bin()
TOOLS = layer.dos_tools(DOS_BIN)

KEYS = dosbox_batch.key_codes()
ESC, ENTER = KEYS["EscKey"], KEYS["EnterKey"]
RIGHT, LEFT, UP, DOWN = KEYS["RightKey"], KEYS["LeftKey"], KEYS["UpKey"], KEYS["DownKey"]
GRAY_PLUS, GRAY_MINUS = KEYS["GrayPlusKey"], KEYS["GrayMinusKey"]
F2, F3, F5 = KEYS["F2Key"], KEYS["F3Key"], KEYS["F5Key"]
BACKSPACE, END = KEYS["BackspaceKey"], KEYS["EndKey"]
MARK = "="

# BIOS scan codes of the characters typed into the line editor.
SCAN = {c: s for s, row in ((0x10, "qwertyuiop"), (0x1E, "asdfghjkl"), (0x2C, "zxcvbnm"))
        for c, s in zip(row, range(s, s + len(row)))}
SCAN.update({str(d): 0x02 + (d - 1) % 10 for d in range(1, 11)})
SCAN["0"] = 0x0B
SCAN["."] = 0x34
SCAN["*"] = 0x37
SCAN["\\"] = 0x2B


def typed(text):
    codes = []
    for c in text:
        lower = c.lower()
        codes.append(SCAN[lower] << 8 | ord(c))
    return codes


def script(*items):
    words = []
    for item in items:
        if item == MARK:
            words.append("=")
        elif isinstance(item, (list, tuple)):
            words.extend("%04X" % code for code in item)
        else:
            words.append("%04X" % item)
    return (" ".join(words) + "\r\n").encode("ascii")


class Snapshot:
    def __init__(self, data):
        self.ok = data is not None and len(data) == dosbox_batch.DUMP_SIZE
        data = data or bytes(dosbox_batch.DUMP_SIZE)
        self.palette = list(data[:16])
        self.colors = [tuple(data[16 + 3 * k:19 + 3 * k]) for k in range(256)]
        self.screen = data[16 + 768:]

    def row(self, row):
        """Row 1..25 as text (CP437 decoded)."""
        return bytes(self.screen[(row - 1) * 160:row * 160:2]).decode("cp437")

    def attribute(self, row, column):
        return self.screen[((row - 1) * 80 + column - 1) * 2 + 1]

    def color_of(self, text_color):
        return self.colors[self.palette[text_color]]


TALLY = layer.Tally()
check = TALLY.check


def feed(editor, keys, files=None, before=(), readonly=()):
    files = dict(files or {})
    files["KEYS.TXT"] = keys
    return dosbox_batch.Case(r"C:\KEYFEED.COM", r"KEYS.TXT C:\%s" % editor, files=files,
                             before=before, readonly=readonly, console=True)


def shots(result, count):
    return [Snapshot(result.files.get("D%d.DMP" % i)) for i in range(count)]


def editor_exit(result):
    return result.files.get("EXIT.TXT", b"").strip()


def rgbedit_cases(batch):
    checks = []
    # Start, one step of red on color 0, F2 with the offered name, Esc.
    i = batch.add(feed("RGBEDIT.COM", script(MARK, GRAY_PLUS, MARK, F2, ENTER, MARK, ESC)))

    def start_step_save(r):
        start, step, saved = shots(r, 3)
        check("rgbedit snapshots taken", start.ok and step.ok and saved.ok)
        check("rgbedit start banner", " VGA color registers service. " in start.row(1),
              start.row(1))
        check("rgbedit start info", "Adapter : VGA" in start.row(6) and "--------"
              in start.row(6), start.row(6))
        check("rgbedit start panel", "Color register : Black" in start.row(18)
              and "\x10Red\x11" in start.row(20), start.row(20))
        check("rgbedit start box 0", start.row(13).startswith("\u25540\u2550\u2550\u2557"),
              start.row(13))
        check("rgbedit step draws one cell and 1%", step.row(20)[10:12] == "\u2591 "
              and step.row(20)[74:78] == "1%  ", step.row(20))
        check("rgbedit step reaches the adapter", step.color_of(0) == (1, 0, 0),
              step.color_of(0))
        check("rgbedit save shows the name", "colors.vga" in saved.row(6), saved.row(6))
        data = r.files.get("COLORS.VGA")
        check("rgbedit save writes 49 bytes", data is not None and len(data) == 49
              and data[:4] == b"V\x01\x00\x00", data)
        end = Snapshot(r.files.get("END.DMP"))
        check("rgbedit Esc clears the screen", all(end.row(n).strip() == "" for n in range(1, 26))
              and end.attribute(1, 1) == 0x07)
        check("rgbedit Esc ends with 0", editor_exit(r) == b"0", editor_exit(r))
        check("rgbedit colors stay after Esc", end.color_of(0) == (1, 0, 0), end.color_of(0))
    checks.append((i, start_step_save))

    # F3 on a good file and on a file with a wrong header, typed without
    # wildcards: the picker lists the file after the directories (End, Enter).
    night = color_file([(c, 63 - c, c * 2 % 64) for c in range(16)])
    i = batch.add(feed("RGBEDIT.COM",
                       script(F3, [BACKSPACE] * 5, typed("NIGHT.VGA"), ENTER, END, ENTER, MARK,
                              F3, [BACKSPACE] * 40, typed("BAD.VGA"), ENTER, END, ENTER, MARK,
                              ESC),
                       files={"NIGHT.VGA": night, "BAD.VGA": b"E" + night[1:]}))

    def load(r):
        loaded, bad = shots(r, 2)
        check("rgbedit load snapshots", loaded.ok and bad.ok)
        check("rgbedit load sets the adapter",
              [loaded.color_of(c) for c in range(16)] == [(c, 63 - c, c * 2 % 64)
                                                          for c in range(16)],
              [loaded.color_of(c) for c in range(3)])
        check("rgbedit load shows the name", "NIGHT.VGA" in loaded.row(6), loaded.row(6))
        check("rgbedit load redraws the panel", "Color register : Black" in loaded.row(18)
              and loaded.row(22)[74:78] == "100%", loaded.row(22))
        check("rgbedit bad header forgets the name", "--------" in bad.row(6), bad.row(6))
        check("rgbedit bad header keeps the colors", bad.color_of(1) == (1, 62, 2),
              bad.color_of(1))
    checks.append((i, load))

    # A save into a missing directory is shown as an error and forgets the
    # name; so is the load of a read-only file, which cannot be opened for
    # reading and writing.
    locked = color_file([(9, 9, 9)] * 16)
    i = batch.add(feed("RGBEDIT.COM",
                       script(F2, [BACKSPACE] * 10, typed("NODIR\\X.VGA"), ENTER, MARK,
                              F3, [BACKSPACE] * 5, typed("LOCKED.VGA"), ENTER, END, ENTER, MARK,
                              ESC),
                       files={"LOCKED.VGA": locked}, readonly=["LOCKED.VGA"]))

    def failures_shown(r):
        saved, loaded = shots(r, 2)
        check("rgbedit failed save forgets the name", saved.ok and "FileName : --------"
              in saved.row(6), saved.row(6))
        check("rgbedit failed save writes nothing", sorted(r.files) == sorted(
            ["D0.DMP", "D1.DMP", "END.DMP", "EXIT.TXT", "KEYS.TXT", "LOCKED.VGA"]),
            sorted(r.files))
        check("rgbedit read-only file is rejected", loaded.ok and "FileName : --------"
              in loaded.row(6) and loaded.color_of(3) != (9, 9, 9), loaded.row(6))
    checks.append((i, failures_shown))

    # The families meet: PALSET points text color 1 at color register 4,
    # whose reset value (48, 0, 0) is not its power-on value (42, 0, 0).
    # RGBEDIT's F5 on color 1 then resets register 4, and RGBSET writes
    # color 1's and then color 4's triple to it.
    palette = palette_file([0, 4, 2, 3, 4, 5, 0x14, 7] + list(range(0x38, 0x40)))
    i = batch.add(feed("RGBEDIT.COM", script(RIGHT, MARK, F5, MARK, ESC),
                       files={"PAL.EGA": palette}, before=[r"C:\PALSET.COM PAL.EGA > NUL"]))

    def families(r):
        before, reset = shots(r, 2)
        check("families: PALSET set palette register 1", reset.palette[1] == 4,
              reset.palette[1])
        changed = [n for n in range(256) if before.colors[n] != reset.colors[n]]
        check("families: F5 follows the new palette", reset.colors[4] == (48, 0, 0)
              and changed == [4], (reset.colors[4], changed))
        check("families: the panel shows the reset", "Color register : Blue" in reset.row(18)
              and reset.row(20)[74:78] == "76% ", reset.row(20))
    checks.append((i, families))

    colors = color_file([(c, c, c) for c in range(16)])
    i = batch.add(dosbox_batch.Case(r"C:\RGBSET.COM", "C.VGA",
                                    files={"PAL.EGA": palette, "C.VGA": colors},
                                    before=[r"C:\PALSET.COM PAL.EGA > NUL"]))

    def rgbset_follows(r):
        check("families: RGBSET follows the new palette", r.colors is not None
              and r.colors[4] == (4, 4, 4), r.colors and r.colors[4])
    checks.append((i, rgbset_follows))
    return checks


def paledit_vga_cases(batch):
    checks = []
    palette = palette_file([0x12] * 16)
    i = batch.add(feed("PALEDIT.COM",
                       script(MARK, GRAY_PLUS, MARK, DOWN, GRAY_MINUS, MARK, F2, ENTER, ESC),
                       files={"P.EGA": palette}, before=[r"C:\PALSET.COM P.EGA > NUL"]))

    def start_steps(r):
        start, red, green = shots(r, 3)
        check("paledit snapshots taken", start.ok and red.ok and green.ok)
        check("paledit banner", " EGA palette registers service. " in start.row(1),
              start.row(1))
        check("paledit VGA start reads the adapter", start.row(22)[12:37] ==
              "\u2591" * 24 + "\u2502" and start.palette[0] == 0x12, start.row(22))
        check("paledit gray + on red", red.palette[0] == 0x32 and red.row(20)[37:41] == "33% ",
              (hex(red.palette[0]), red.row(20)))
        check("paledit gray - on green", green.palette[0] == 0x22
              and green.row(22)[37:41] == "66% ", (hex(green.palette[0]), green.row(22)))
        data = r.files.get("PALETTE.EGA")
        check("paledit save writes 17 bytes", data is not None and len(data) == 17
              and data[:2] == b"E\x22", data)
        end = Snapshot(r.files.get("END.DMP"))
        check("paledit Esc ends with 0 and keeps the palette",
              editor_exit(r) == b"0" and end.palette[0] == 0x22, (editor_exit(r),
                                                                   end.palette[0]))
    checks.append((i, start_steps))

    # The saved file, converted by PALSTUB, sets the same palette when its
    # loader image runs on the power-on palette.
    saved = r"C:\W\C%03d\PALETTE.EGA" % (i + 1)
    image = r"C:\W\C%03d\P.COM" % (len(batch.cases) + 1)
    power_on = palette_file(POWER_ON_PALETTE)
    j = batch.add(dosbox_batch.Case(image, files={"ON.EGA": power_on},
                                    before=[r"C:\PALSTUB.COM %s P.COM > NUL" % saved,
                                            r"C:\PALSET.COM ON.EGA > NUL"]))

    def converted(r):
        check("paledit file through PALSTUB sets the same palette",
              r.palette == [0x22] + [0x12] * 15, r.palette)
    checks.append((j, converted))
    return checks


def paledit_ega_cases(batch):
    checks = []
    i = batch.add(feed("PALEDIT.COM", script(MARK, GRAY_PLUS, MARK, ESC)))

    def ega_start(r):
        start, step = shots(r, 2)
        check("paledit EGA snapshots taken", start.ok and step.ok)
        check("paledit EGA adapter name", "Adapter : EGA" in start.row(6), start.row(6))
        check("paledit EGA starts from the power-on palette: color 0 empty",
              all(start.row(n)[12:36] == " " * 24 for n in (20, 22, 24)),
              [start.row(n) for n in (20, 22, 24)])
        check("paledit EGA step", step.row(20)[12:21] == "\u2591" * 8 + " ", step.row(20))
        check("paledit EGA ends with 0", editor_exit(r) == b"0", editor_exit(r))
    checks.append((i, ega_start))
    return checks


def hercules_cases(batch):
    """On the monochrome adapter (text mode 7, text at B000h) the editors'
    screen is there to see; the palette does nothing, as on the real card."""
    checks = []
    for editor, banner in (("RGBEDIT.COM", " VGA color registers service. "),
                           ("PALEDIT.COM", " EGA palette registers service. ")):
        i = batch.add(feed(editor, script(MARK, GRAY_PLUS, MARK, ESC)))

        def hercules_start(r, editor=editor, banner=banner):
            start, step = shots(r, 2)
            name = editor.lower() + " on Hercules"
            check(name + ": snapshots taken", start.ok and step.ok)
            check(name + ": banner on the screen", banner in start.row(1), start.row(1))
            check(name + ": adapter name", "Adapter : Hercules" in start.row(6), start.row(6))
            check(name + ": a step redraws the panel", step.row(20) != start.row(20), step.row(20))
            check(name + ": Esc ends with 0", editor_exit(r) == b"0", editor_exit(r))
        checks.append((i, hercules_start))
    return checks


def run_batch(machine, builder):
    programs = [os.path.join(DOS_BIN, n) for n in
                ("RGBEDIT.COM", "PALEDIT.COM", "PALSET.COM", "RGBSET.COM", "PALSTUB.COM")]
    programs.append(os.path.join(TOOLS, "KEYFEED.COM"))
    batch = dosbox_batch.Batch(programs=programs, tools_dir=TOOLS, machine=machine)
    checks = builder(batch)
    results = batch.run()
    for index, checker in checks:
        r = results[index]
        if not r.ran:
            check("case %d on %s ran" % (index + 1, machine), False, batch.log[-500:])
            continue
        checker(r)


def main():
    needed = [os.path.join(DOS_BIN, n) for n in
              ("RGBEDIT.COM", "PALEDIT.COM", "PALSET.COM", "RGBSET.COM", "PALSTUB.COM")]
    needed += [os.path.join(TOOLS, n) for n in ("KEYFEED.COM", "RUNX.COM", "REGDUMP.COM")]
    if TALLY.missing(needed):
        return TALLY.summary()

    def vga(batch):
        return rgbedit_cases(batch) + paledit_vga_cases(batch)
    # Each DOSBox start has a drive and home of its own: they all run at once.
    layer.side_by_side(TALLY, [(machine, lambda machine=machine, builder=builder: run_batch(machine, builder))
                               for machine, builder in (("svga_s3", vga), ("ega", paledit_ega_cases),
                                                        ("hercules", hercules_cases))])
    return TALLY.summary()


if __name__ == "__main__":
    layer.run(main)
