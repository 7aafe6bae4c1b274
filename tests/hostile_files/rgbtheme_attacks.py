"""rgbtheme's files under attack: one row per case, each a hostile input
(deep, wide, huge numbers, long lines, control bytes) or a hard limit
(file size, address space), run through the command line as a user meets
it. Every case must end with exit 1, a message that names the file and
says why (with no control byte in it), no death by a signal, and no file
written; a CPU limit of its own turns a reader that works without end
into a failure."""
import os
import resource
import subprocess

MIB = 1 << 20


def color_file():
    return b"V" + bytes((7 * i) % 64 for i in range(48))


def scheme_with(extra):
    """A Windows Terminal scheme of all sixteen colors and extra members."""
    keys = ["black", "red", "green", "yellow", "blue", "purple", "cyan", "white"]
    keys += ["bright" + k[0].upper() + k[1:] for k in keys]
    return "{" + ", ".join('"%s": "#102030"' % k for k in keys) + extra + "}"


# name, input file name, its bytes, the command's arguments after
# "rgbtheme" ({input} and {output} filled in), limits, a part of the
# message. An export's input is a register file.
CASES = [
    ("detection: a minified settings.json, one line of 40000 characters",
     "settings.json", '{"a":"' + "x" * 40000 + '"}', ["import", "{input}", "{output}"], {}, "no color black"),
    ("detection: 1 MiB of NUL bytes", "nul.conf", b"\0" * MIB, ["import", "{input}", "{output}"], {},
     "is in no format rgbtheme knows"),
    ("windows-terminal: black nested 100k deep", "deep.json", '{"black":' + "[" * 100000 + "]" * 100000 + "}",
     ["import", "--format", "windows-terminal", "{input}", "{output}"], {}, "nests deeper than 64 levels"),
    ("windows-terminal: a number too large in another key", "huge.json", scheme_with(', "x": 1e400'),
     ["import", "--format", "windows-terminal", "{input}", "{output}"], {}, "the number \"1e400\" is too large"),
    ("windows-terminal: a number too large as a color", "huge2.json", '{"black": -1e400}',
     ["import", "{input}", "{output}"], {}, "is too large"),
    ("alacritty: a table header of 500k dotted parts", "dots.toml", "[" + "a." * 499999 + "a]\n",
     ["import", "--format", "alacritty", "{input}", "{output}"], {}, "more than 64 dotted parts"),
    ("iterm2: a root element of 100k attributes", "attributes.itermcolors",
     "<plist" + "".join(' a%x=""' % i for i in range(100000)) + "><dict/></plist>",
     ["import", "--format", "iterm2", "{input}", "{output}"], {}, "more than 8 attributes"),
    ("iterm2: an entity", "entity.itermcolors",
     '<?xml version="1.0"?>\n<!DOCTYPE plist [<!ENTITY e SYSTEM "/etc/passwd">]>\n<plist>&e;</plist>\n',
     ["import", "{input}", "{output}"], {}, "declarations of its own"),
    ("export under a file-size limit of 1024 bytes", "limit.vga", color_file(),
     ["export", "{input}", "iterm2", "{output}"], {resource.RLIMIT_FSIZE: 1024}, "File too large"),
    ("import under a file-size limit of 0", "limit.conf", "".join("color%d #102030\n" % n for n in range(16)),
     ["import", "{input}", "{output}"], {resource.RLIMIT_FSIZE: 0}, "File too large"),
    ("C1 controls, raw and in UTF-8, in the file's name and a value", b"c1\x9b31m\xc2\x9b.conf",
     "".join("color%d #102030\n" % n for n in range(15)).encode() + b"color15 \x9b2J\xc2\x85\xc2\x9b31m\n",
     ["import", "{input}", "{output}"], {}, "color15 is not a color"),
    ("base16: 1 MiB of YAML under an address-space limit of 60 MB", "big.yaml",
     "".join("k%d: v\n" % i for i in range(200000))[:MIB], ["import", "--format", "base16", "{input}", "{output}"],
     {resource.RLIMIT_AS: 60 << 20}, "rgbtheme: "),
    ("windows-terminal: 1 MiB of nested JSON under an address-space limit of 80 MB", "nested.json",
     "[" * 60 + "0," * (MIB // 2 - 100) + "0" + "]" * 60, ["import", "--format", "windows-terminal", "{input}", "{output}"],
     {resource.RLIMIT_AS: 80 << 20}, "more than 100000 values"),
    ("windows-terminal: many values under an address-space limit of 60 MB", "wide.json",
     "[" + "[0]," * (MIB // 4 - 2) + "0]", ["import", "--format", "windows-terminal", "{input}", "{output}"],
     {resource.RLIMIT_AS: 60 << 20}, "more than 100000 values"),
    ("windows-terminal: many values under an address-space limit of 10 MB, too little for them", "narrow.json",
     "[" + "[0]," * (MIB // 4 - 2) + "0]", ["import", "--format", "windows-terminal", "{input}", "{output}"],
     {resource.RLIMIT_AS: 10 << 20}, "needs more memory than this process may have"),
    ("putty: UTF-16 cut in the middle of a character", "cut.reg",
     b"\xff\xfe" + 'Windows Registry Editor Version 5.00\r\n"Colour0"="1,2,3"'.encode("utf-16-le") + b"\x00",
     ["import", "{input}", "{output}"], {}, "UTF-16 text of an odd number of bytes"),
    ("windows-console: UTF-16 holding a NUL character", "nul.reg",
     b"\xff\xfe" + 'Windows Registry Editor Version 5.00\r\n"ColorTable00"=dword:\x0000000000'.encode("utf-16-le"),
     ["import", "--format", "windows-console", "{input}", "{output}"], {}, "holds a NUL character"),
    ("ghostty: a palette index of twenty digits", "huge.ghostty", "palette = 99999999999999999999=#000000\n",
     ["import", "{input}", "{output}"], {}, "the palette has no color \"99999999999999999999\""),
    ("capture with no controlling terminal", "capture.vga", b"",
     ["capture", "{output}"], {}, "no controlling terminal"),
]


def said(err):
    return err.decode("utf-8", "replace")[-300:]


def attack(user, folder, check, rgbtheme, env):
    """Runs every case as user in folder; check(user, ok, what) keeps the result."""
    for number, (name, input_name, data, args, limits, message) in enumerate(CASES):
        case = os.path.join(folder.encode(), b"rgbtheme-%d" % number)
        os.mkdir(case, 0o755)
        user.own(case)
        source = os.path.join(case, os.fsencode(input_name))
        with open(source, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8", "surrogateescape"))
        user.own(source)
        output = os.path.join(case, b"out")
        argv = [os.fsencode(rgbtheme)] + [source if a == "{input}" else output if a == "{output}" else a.encode()
                                          for a in args]

        def limited(limits=limits):
            resource.setrlimit(resource.RLIMIT_CPU, (10, 10))
            for which, value in limits.items():
                resource.setrlimit(which, (value, value))

        try:
            r = subprocess.run([os.fsencode(p) for p in user.prefix] + argv, env=env, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=60, start_new_session=True, preexec_fn=limited)
            code, err = r.returncode, r.stderr
        except subprocess.TimeoutExpired:
            code, err = None, b""
        shown = not any(control in err for control in (b"\x1b", b"\x9b", b"\x85"))
        ok = (code == 1 and message.encode() in err and err.startswith(b"rgbtheme: ") and shown
              and b"bad_alloc" not in err and not os.path.lexists(output))
        check(user, ok, "rgbtheme %s: exit %s, %s, said %r" % (
            name, code, "a file written" if os.path.lexists(output) else "nothing written", said(err)))
