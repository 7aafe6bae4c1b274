#!/usr/bin/env python3
"""RGBSET, PALSET, RGBSTUB and PALSTUB as whole host processes.

Each case runs one program in its own temporary directory against its own
simulated adapter (TEXTPAL_ADAPTER) and BIOS log (TEXTPAL_BIOS_LOG), and
checks the exact bytes on standard output, the exit code, the video BIOS
calls, the adapter afterwards (through pcadapter show) and the files left.
Programs come from TEXTPAL_HOST_BIN (default: build/host/bin). Every one
runs in a session of its own, without a controlling terminal, so that
none paints the terminal this layer runs in.
"""
import os
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import layer_support as layer  # noqa: E402
from layer_support import (CRLF, POWER_ON_DAC, POWER_ON_PALETTE, color_file, color_image,  # noqa: E402
                           palette_file, palette_image)

BIN = layer.host_bin()
NOTICE = b"Copyright (C) 2026 the textpal authors."
BANNER = {
    "rgbset": b"VGA color registers loader. " + NOTICE + CRLF,
    "palset": b"EGA palette registers loader. " + NOTICE + CRLF,
    "rgbstub": b"VGA color regs file to .COM converter. " + NOTICE + CRLF,
    "palstub": b"EGA palette regs file to .COM converter." + NOTICE + CRLF,
}
USAGE = {
    "rgbset": b"Usage : RGBSET filename.vga" + CRLF,
    "palset": b"Usage : PALSET filename.ega" + CRLF,
    "rgbstub": b"Usage : RGBSTUB filename.vga filename.com" + CRLF,
    "palstub": b"Usage : PALSTUB filename.ega filename.com" + CRLF,
}
LOADED = b"Registers loaded." + CRLF
ERROR_IN_FILE = b"Error in file.\x07" + CRLF
BAD_HEADER = b"Bad header in input file.\x07" + CRLF


def run_error(number, step, offset):
    return layer.run_error(number, step, offset).encode() + CRLF


# Distinct triples and palette values, so that every byte's place shows.
TRIPLES = [(c, 20 + c, 40 + c) for c in range(16)]
PALETTE = [0x3F - c for c in range(16)]
VGA = color_file(TRIPLES)
EGA = palette_file(PALETTE)

TALLY = layer.Tally()


class Result:
    pass


def run(program, args, files=None, before=None, stdout_path=None, file_limit=None, cwd_setup=None,
        open_files=None, wrap=()):
    """Runs the program in a fresh directory; before: palset files applied first;
    wrap: a command that runs the program (its words before the program's)."""
    work = tempfile.mkdtemp(prefix="textpal-cli-")
    env = dict(os.environ)
    env["TEXTPAL_ADAPTER"] = os.path.join(work, ".adapter")
    env.pop("TEXTPAL_BIOS_LOG", None)
    for name, content in (files or {}).items():
        path = os.path.join(work, name)
        if content is None:
            os.mkdir(path)
            continue
        with open(path, "wb") as f:
            f.write(content)
    if cwd_setup:
        cwd_setup(work)
    for name in before or []:
        subprocess.run([os.path.join(BIN, "palset"), name], cwd=work, env=env,
                       stdout=subprocess.DEVNULL, check=True, start_new_session=True)
    log = os.path.join(work, ".bios.log")
    env["TEXTPAL_BIOS_LOG"] = log

    def limit():
        # The program must survive the limit on its own: SIGXFSZ stays fatal here.
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        if file_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, resource.RLIM_INFINITY))
        if open_files is not None:
            resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))

    out = open(stdout_path, "wb") if stdout_path else subprocess.PIPE
    proc = subprocess.run(list(wrap) + [os.path.join(BIN, program)] + args, cwd=work, env=env,
                          stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.PIPE,
                          preexec_fn=limit, timeout=30, start_new_session=True)
    if stdout_path:
        out.close()
    r = Result()
    r.work = work
    r.out = proc.stdout if not stdout_path else None
    r.err = proc.stderr
    if "LLVM_PROFILE_FILE" in os.environ:
        # A coverage build that may not write its counts at its exit (a
        # file-size limit) says so on standard error; that line is the
        # build's, not the program's.
        r.err = b"".join(line for line in r.err.splitlines(True)
                         if not line.startswith(b"LLVM Profile Error: Failed to write file"))
    r.rc = proc.returncode
    r.calls = []
    if os.path.exists(log):
        with open(log) as f:
            r.calls = [tuple(int(x, 16) for x in line.split()) for line in f if line.strip()]
    env.pop("TEXTPAL_BIOS_LOG")
    r.adapter = adapter_shown(env)
    r.files = {}
    for name in os.listdir(work):
        path = os.path.join(work, name)
        if name.startswith(".") or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            r.files[name] = f.read()
    return r


def adapter_shown(env):
    """pcadapter show: per text color (palette register, (red, green, blue))."""
    show = subprocess.run([os.path.join(BIN, "pcadapter"), "show"], env=env, check=True,
                          stdout=subprocess.PIPE, text=True, start_new_session=True).stdout
    return layer.adapter_rows(show)


def cleanup(r):
    layer.remove_tree(r.work)


def check(case, what, ok, detail=""):
    TALLY.check("%s: %s" % (case, what), ok, detail)


def expect(case, r, out=None, rc=0, calls=None, files=None, power_on_adapter=False):
    if out is not None:
        check(case, "output", r.out == out, "got %r" % r.out)
    check(case, "exit code", r.rc == rc, "got %d" % r.rc)
    check(case, "nothing on standard error", r.err == b"", "got %r" % r.err)
    if calls is not None:
        check(case, "BIOS calls", r.calls == calls, "got %d calls: %r" % (len(r.calls), r.calls[:4]))
    if files is not None:
        check(case, "files left", r.files == files,
              "got %r" % {k: len(v) for k, v in r.files.items()})
    if power_on_adapter:
        expected = [(v, POWER_ON_DAC[v]) for v in POWER_ON_PALETTE]
        check(case, "adapter untouched", r.adapter == expected, "got %r" % r.adapter[:3])


def rgbset_calls(triples, palette=POWER_ON_PALETTE):
    calls = []
    for c in range(16):
        red, green, blue = triples[c]
        calls.append((0x1007, c, 0, 0))
        calls.append((0x1010, palette[c], green << 8 | blue, red << 8))
    return calls


def palset_calls(values):
    return [(0x1000, values[c] << 8 | c, 0, 0) for c in range(16)]


def make_read_only(name):
    return lambda work: os.chmod(os.path.join(work, name), 0o444)


# Failures of reading a register file, shared by all four programs: the
# files, the parameters, and the run-time error report that follows the
# banner. Nothing reaches the adapter and no output file appears.
def read_failures(family):
    header, other, size = (0x56, 0x45, 49) if family == "vga" else (0x45, 0x56, 17)
    good = VGA if family == "vga" else EGA
    name = "in." + family
    return [
        ("missing file", {}, "missing." + family, None, run_error(2, 1, 0), 2),
        ("missing directory", {}, "nodir/" + name, None, run_error(3, 1, 0), 3),
        ("empty file", {name: b""}, name, None, run_error(100, 2, 0), 100),
        ("header only", {name: bytes([header])}, name, None, run_error(100, 2, 1), 100),
        ("short file", {name: good[:size - 29] if family == "vga" else good[:10]}, name, None,
         run_error(100, 2, 20) if family == "vga" else run_error(100, 2, 10), 100),
        ("one byte short", {name: good[:-1]}, name, None, run_error(100, 2, size - 1), 100),
        ("read-only file", {name: good}, name, make_read_only(name), run_error(5, 1, 0), 5),
        ("a directory", {name: None}, name, None, run_error(5, 1, 0), 5),
        ("lower-case header", {name: bytes([header | 0x20]) + good[1:]}, name, None, "bad", 0),
        ("other family's file", {name: bytes([other]) + good[1:]}, name, None, "bad", 0),
    ]


def test_loaders():
    for program, family, bad in (("rgbset", "vga", ERROR_IN_FILE), ("palset", "ega", ERROR_IN_FILE)):
        banner = BANNER[program]
        case = program + " without parameters"
        r = run(program, [])
        expect(case, r, out=banner + USAGE[program], calls=[], power_on_adapter=True)
        cleanup(r)
        case = program + " with only blanks and tabs"
        r = run(program, [" ", "\t"])
        expect(case, r, out=banner + USAGE[program], calls=[])
        cleanup(r)
        for what, files, param, setup, report, rc in read_failures(family):
            case = "%s, %s" % (program, what)
            r = run(program, [param], files=files, cwd_setup=setup)
            expect(case, r, out=banner + (bad if report == "bad" else report), rc=rc, calls=[],
                   power_on_adapter=True)
            if program == "palset":
                check(case, "output under 128 bytes", len(r.out) < 128)
            cleanup(r)

    # RGBSET on valid files.
    for what, content in (("49-byte file", VGA), ("60-byte file", VGA + bytes(range(11)))):
        case = "rgbset, " + what
        r = run("rgbset", ["in.vga"], files={"in.vga": content})
        expect(case, r, out=BANNER["rgbset"] + LOADED, calls=rgbset_calls(TRIPLES))
        check(case, "adapter", r.adapter == [(POWER_ON_PALETTE[c], TRIPLES[c]) for c in range(16)],
              "got %r" % r.adapter[:3])
        cleanup(r)
    case = "rgbset, a second parameter is ignored"
    r = run("rgbset", ["in.vga", "missing.vga"], files={"in.vga": VGA})
    expect(case, r, out=BANNER["rgbset"] + LOADED, calls=rgbset_calls(TRIPLES))
    cleanup(r)
    case = "rgbset, parameters split again at blanks inside one argument"
    r = run("rgbset", ["in.vga missing.vga"], files={"in.vga": VGA})
    expect(case, r, out=BANNER["rgbset"] + LOADED, calls=rgbset_calls(TRIPLES))
    cleanup(r)
    case = "rgbset, values above 63 reach the BIOS unchanged"
    triples = list(TRIPLES)
    triples[5] = (0xC5, 0x40, 0xFF)
    r = run("rgbset", ["in.vga"], files={"in.vga": color_file(triples)})
    expect(case, r, out=BANNER["rgbset"] + LOADED, calls=rgbset_calls(triples))
    cleanup(r)
    case = "rgbset follows a palette that PALSET changed"
    palette = list(POWER_ON_PALETTE)
    palette[3] = palette[9] = 0x2A
    palette[6] = 0x06
    r = run("rgbset", ["in.vga"], files={"in.vga": VGA, "p.ega": palette_file(palette)},
            before=["p.ega"])
    expect(case, r, out=BANNER["rgbset"] + LOADED, calls=rgbset_calls(TRIPLES, palette))
    check(case, "color 6 through register 06h", r.adapter[6] == (0x06, TRIPLES[6]), repr(r.adapter[6]))
    check(case, "register 2Ah keeps the higher-numbered color's triple",
          r.adapter[3] == (0x2A, TRIPLES[9]) and r.adapter[9] == (0x2A, TRIPLES[9]), repr(r.adapter[3]))
    cleanup(r)

    # PALSET on valid files.
    for what, content in (("17-byte file", EGA), ("40-byte file", EGA + bytes(23))):
        case = "palset, " + what
        r = run("palset", ["in.ega"], files={"in.ega": content})
        expect(case, r, out=BANNER["palset"] + LOADED, calls=palset_calls(PALETTE))
        check(case, "adapter", [p for p, _ in r.adapter] == PALETTE, "got %r" % r.adapter[:3])
        check(case, "output under 128 bytes", len(r.out) < 128)
        cleanup(r)
    case = "palset, of two files only the first is loaded"
    r = run("palset", ["a.ega", "b.ega"], files={"a.ega": EGA, "b.ega": palette_file(range(16))})
    expect(case, r, out=BANNER["palset"] + LOADED, calls=palset_calls(PALETTE))
    cleanup(r)
    case = "palset, bits 6 and 7 pass unmasked"
    values = [0xC0 | c for c in range(16)]
    r = run("palset", ["in.ega"], files={"in.ega": palette_file(values)})
    expect(case, r, out=BANNER["palset"] + LOADED, calls=palset_calls(values))
    check(case, "adapter", [p for p, _ in r.adapter] == values, "got %r" % r.adapter[:3])
    cleanup(r)


def without_proc():
    """A command that runs a program with an empty /proc, as in a bare
    container or chroot; None when this machine cannot make one."""
    wrap = ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
            'mount -t tmpfs tmpfs /proc && exec "$0" "$@"']
    probe = subprocess.run(wrap + ["test", "!", "-e", "/proc/self"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    return wrap if probe.returncode == 0 else None


# The four programs: the register file they read, and the converters' image.
PROGRAMS = (
    ("rgbset", "in.vga", VGA, None),
    ("palset", "in.ega", EGA, None),
    ("rgbstub", "in.vga", VGA, color_image(TRIPLES)),
    ("palstub", "in.ega", EGA, palette_image(PALETTE)),
)


def closing_line(program, output):
    if program in ("rgbset", "palset"):
        return LOADED
    family = b"VGA color registers." if program == "rgbstub" else b"EGA palette registers."
    # The line is a text of at most 255 characters like any other.
    return (b"File converted. You can run " + output.encode() + b" to load " + family)[:255] + CRLF


def calls_of(program):
    return {"rgbset": rgbset_calls(TRIPLES), "palset": palset_calls(PALETTE)}.get(program, [])


PT_INTERP = 3   # the ELF program header that names a dynamic loader


def build_of(program):
    """What in a program's build keeps a case from running: dynamic linking
    (a PT_INTERP program header) and AddressSanitizer's run-time."""
    with open(os.path.join(BIN, program), "rb") as f:
        image = f.read()
    headers = struct.unpack_from("<Q", image, 0x20)[0]
    size, count = struct.unpack_from("<HH", image, 0x36)
    types = [struct.unpack_from("<I", image, headers + n * size)[0] for n in range(count)]
    return {"dynamic": PT_INTERP in types, "sanitized": b"__asan_init" in image}


def test_command_line_edges():
    proc_less = without_proc()
    if proc_less is None:
        TALLY.skip("the programs without /proc", "unshare and mount are not possible here", len(PROGRAMS))
    for program, name, good, image in PROGRAMS:
        banner = BANNER[program]
        converter = image is not None
        # The names as typed, with the tail at 255 characters exactly and at 256
        # and more: a file under the cut name is there to be wrongly taken.
        if converter:
            fits, cut_at = "o" * (255 - len(name) - 1), 255 - len(name) - 1
            too_long = ["o" * 252 + ".com"]
            holds = [name, fits]
        else:
            fits = "k" * 255
            too_long = ["k" * 256]
            holds = [fits]
        case = "%s, a command line of 255 characters: the name used whole" % program
        r = run(program, holds, files={name: good} if converter else {fits: good})
        expect(case, r, out=banner + closing_line(program, fits), calls=calls_of(program),
               files={name: good, fits: image} if converter else {fits: good})
        cleanup(r)
        case = "%s, a command line longer than the tail: refused, nothing cut" % program
        if converter:
            cut = too_long[0][:cut_at]
            files = {name: good, cut: b"older"}
            args = [name] + too_long
        else:
            files = {fits: good}
            args = too_long
        r = run(program, args, files=files)
        expect(case, r, out=banner + run_error(3, 1, 0), rc=3, calls=[], files=files,
               power_on_adapter=True)
        cleanup(r)

        outputs = ["OUT.COM"] if converter else []
        case = "%s, no free file handle" % program
        built = build_of(program)
        if built["dynamic"]:
            TALLY.skip(case, "linked dynamically: its loader needs a free handle to open the libraries")
        else:
            r = run(program, [name] + outputs, files={name: good}, open_files=3)
            expect(case, r, out=banner + run_error(4, 1, 0), rc=4, calls=[], files={name: good})
            cleanup(r)
        if proc_less is not None and built["sanitized"]:
            TALLY.skip("%s, without /proc" % program,
                       "built with AddressSanitizer, whose run-time reads its memory map in /proc at start")
        elif proc_less is not None:
            case = "%s, without /proc" % program
            r = run(program, [name] + outputs, files={name: good}, wrap=proc_less)
            expect(case, r, out=banner + closing_line(program, "OUT.COM"), calls=calls_of(program),
                   files=dict({name: good}, **({"OUT.COM": image} if converter else {})))
            cleanup(r)

        # A character device takes the output line by line: the banner fails.
        case = "%s, output to a full device ends at the first line" % program
        r = run(program, [name] + outputs, files={name: good}, stdout_path="/dev/full")
        expect(case, r, rc=101, calls=[], files={name: good}, power_on_adapter=True)
        cleanup(r)


# Ctrl-Break as the user sends it (SIGINT), at the 6th write request: the
# banner waits in the output buffer, so that is the 6th byte of the image.
BREAK_AT_6TH_WRITE = ["strace", "-qq", "-o", "/dev/null", "-e", "trace=write",
                      "-e", "inject=write:signal=SIGINT:when=6"]


def full_filesystem(work):
    """Mounts a small filled tmpfs at work/full; False when mounting fails."""
    mount = os.path.join(work, "full")
    os.mkdir(mount)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", mount],
                      stderr=subprocess.DEVNULL).returncode != 0:
        return False
    with open(os.path.join(mount, "filler"), "wb") as f:
        try:
            f.write(bytes(65536))
            f.flush()
        except OSError:
            pass
    return True


def test_converters():
    for program, family in (("rgbstub", "vga"), ("palstub", "ega")):
        banner = BANNER[program]
        good = VGA if family == "vga" else EGA
        image = color_image(TRIPLES) if family == "vga" else palette_image(PALETTE)
        name = "in." + family
        suffix = b" to load VGA color registers." if family == "vga" else b" to load EGA palette registers."

        def converted(output):
            return banner + b"File converted. You can run " + output + suffix + CRLF

        for args in ([], ["in." + family]):
            case = "%s with %d parameters" % (program, len(args))
            r = run(program, args, files={name: good})
            expect(case, r, out=banner + USAGE[program], calls=[], files={name: good})
            cleanup(r)

        for what, files, param, setup, report, rc in read_failures(family):
            case = "%s, %s" % (program, what)
            files = dict(files)
            files["OUT.COM"] = b"older"
            r = run(program, [param, "OUT.COM"], files=files, cwd_setup=setup)
            kept = {k: v for k, v in files.items() if v is not None}
            expect(case, r, out=banner + (BAD_HEADER if report == "bad" else report), rc=rc,
                   calls=[], files=kept)
            cleanup(r)

        for what, content, args, output in (
                ("exact file", good, [name, "LOAD.COM"], "LOAD.COM"),
                ("longer file", good + bytes(50), [name, "LOAD.COM"], "LOAD.COM"),
                ("name without extension", good, [name, "blue"], "blue"),
                ("third parameter ignored", good, [name, "LOAD.COM", "third"], "LOAD.COM"),
                ("two parameters in one argument", good, [name + " LOAD.COM"], "LOAD.COM")):
            case = "%s, %s" % (program, what)
            r = run(program, args, files={name: content})
            expect(case, r, out=converted(output.encode()), calls=[],
                   files={name: content, output: image}, power_on_adapter=True)
            cleanup(r)

        case = "%s, an existing output file is replaced" % program
        r = run(program, [name, "LOAD.COM"], files={name: good, "LOAD.COM": bytes(1000)})
        expect(case, r, out=converted(b"LOAD.COM"), files={name: good, "LOAD.COM": image})
        cleanup(r)
        case = "%s, the same name for input and output" % program
        r = run(program, [name, name], files={name: good})
        expect(case, r, out=converted(name.encode()), files={name: image})
        cleanup(r)

        for what, files, output, setup, report, rc in (
                ("output is a directory", {name: good, "OUT": None}, "OUT", None, run_error(5, 3, 0), 5),
                ("output is read-only", {name: good, "RO.COM": b"keep"}, "RO.COM",
                 make_read_only("RO.COM"), run_error(5, 3, 0), 5),
                ("output directory missing", {name: good}, "nodir/X.COM", None, run_error(3, 3, 0), 3)):
            case = "%s, %s" % (program, what)
            r = run(program, [name, output], files=files, cwd_setup=setup)
            kept = {k: v for k, v in files.items() if v is not None}
            expect(case, r, out=banner + report, rc=rc, calls=[], files=kept)
            cleanup(r)

        # A partly written image is removed before the report; a device stays.
        case = "%s, writing to /dev/full" % program
        r = run(program, [name, "/dev/full"], files={name: good})
        expect(case, r, out=banner + run_error(101, 4, 0), rc=101, files={name: good})
        check(case, "/dev/full is still a device", stat.S_ISCHR(os.stat("/dev/full").st_mode))
        cleanup(r)
        case = "%s, a write refused by the file-size limit, in the middle of the image" % program
        r = run(program, [name, "LOAD.COM"], files={name: good}, file_limit=40)
        expect(case, r, out=banner + run_error(101, 4, 40), rc=101, files={name: good})
        cleanup(r)

        # Ctrl-Break before the 6th write of the image removes what was
        # created; an existing file it replaced is gone as DOS's create left
        # it, and a device stays.
        for what, files, output in (("a new image", {name: good}, "LOAD.COM"),
                                    ("replacing a file", {name: good, "LOAD.COM": b"older"}, "LOAD.COM"),
                                    ("to a device", {name: good}, "/dev/null")):
            case = "%s, Ctrl-Break during the image writes, %s" % (program, what)
            r = run(program, [name, output], files=files, wrap=BREAK_AT_6TH_WRITE)
            expect(case, r, out=b"", rc=255, files={name: good})
            if output == "/dev/null":
                check(case, "/dev/null is still a device", stat.S_ISCHR(os.stat("/dev/null").st_mode))
            cleanup(r)
        case = "%s, a full disk" % program
        work = tempfile.mkdtemp(prefix="textpal-cli-disk-")
        try:
            if not full_filesystem(work):
                TALLY.skip(case + ", and the closing line after the image", "mounting a small tmpfs failed", 2)
                continue
            r = run(program, [name, os.path.join(work, "full", "LOAD.COM")], files={name: good})
            expect(case, r, out=banner + run_error(101, 4, 0), rc=101, files={name: good})
            check(case, "no image left on the full disk",
                  sorted(os.listdir(os.path.join(work, "full"))) == ["filler"],
                  repr(os.listdir(os.path.join(work, "full"))))
            cleanup(r)
            # Output to a file waits in the buffer: the closing line fails after the image.
            case = "%s, the closing line fails on a full disk after the image" % program
            long_name = "L" * 100
            r = run(program, [name, long_name], files={name: good},
                    stdout_path=os.path.join(work, "full", "OUT"))
            expect(case, r, rc=101, calls=[], files={name: good, long_name: image})
            cleanup(r)
        finally:
            subprocess.run(["umount", os.path.join(work, "full")], stderr=subprocess.DEVNULL)
            shutil.rmtree(work, ignore_errors=True)

    case = "palstub, the power-on palette"
    r = run("palstub", ["in.ega", "P.COM"], files={"in.ega": palette_file(POWER_ON_PALETTE)})
    data = r.files.get("P.COM", b"")[0x0B:0x1B]
    check(case, "data bytes", data == bytes.fromhex("3F 3E 3D 3C 3B 3A 39 38 07 14 05 04 03 02 01 00"),
          data.hex())
    cleanup(r)


def main():
    if TALLY.missing(os.path.join(BIN, p) for p in ("rgbset", "palset", "rgbstub", "palstub", "pcadapter")):
        return TALLY.summary()
    test_loaders()
    test_converters()
    test_command_line_edges()
    return TALLY.summary()


if __name__ == "__main__":
    # Every case's folder lies in one of the run's, removed however it ends.
    layer.run(main, scratch="textpal-cli-")
