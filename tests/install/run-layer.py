#!/usr/bin/env python3
"""The product as users get it: the manual pages lint clean; the install
tree of `cmake --install`, the Debian package (lintian clean, unpacked into
a temporary root) and the DOS release archive (unpacked onto a DOSBox
drive) each hold what they should, and their programs run from there.

Every host program started here runs without a controlling terminal (new
session) or in a tmux server of its own, with HOME and the adapter's state
file in a temporary folder.

TEXTPAL_HOST_BIN and TEXTPAL_DOS_BIN name the builds (build/host/bin,
build/dos/bin); their parent folders are the build trees."""
import os
import pwd
import shutil
import subprocess
import sys
import gzip
import re
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "dosbox"))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import dosbox_batch  # noqa: E402
import layer_support as layer  # noqa: E402

HOST_BIN = layer.host_bin()
DOS_BIN = layer.dos_bin()
HOST_BUILD = os.path.dirname(HOST_BIN)
DOS_TOOLS = layer.dos_tools(DOS_BIN)

with open(os.path.join(REPO, "cmake", "host-programs.txt")) as f:
    PROGRAMS = [line.strip() for line in f if line.strip()]
MAN_PAGES = sorted(os.path.join(REPO, "man", n) for n in os.listdir(os.path.join(REPO, "man"))
                   if n.endswith(".1"))
EXAMPLES = sorted(n for n in os.listdir(os.path.join(REPO, "examples")) if n.endswith((".vga", ".ega")))
COMMAND_LINE = ["rgbset", "palset", "rgbstub", "palstub"]
EDITORS = ["rgbedit", "paledit"]


def project_version(build):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.split("=", 1)[1].strip()
    return None


VERSION = project_version(HOST_BUILD)

TALLY = layer.Tally()


def check(name, ok, detail=""):
    TALLY.check(name, ok, str(detail)[:600] if detail else "")


class Home:
    """A temporary HOME with the adapter's state file inside it."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="textpal-install-home-")
        self.adapter = os.path.join(self.dir, "adapter")
        self.env = dict(os.environ, HOME=self.dir, XDG_STATE_HOME=os.path.join(self.dir, "state"),
                        XDG_CONFIG_HOME=os.path.join(self.dir, "config"), TEXTPAL_ADAPTER=self.adapter)
        self.env.pop("TMUX", None)

    def run(self, argv, stdout=subprocess.PIPE, cwd=None):
        return subprocess.run(argv, env=self.env, cwd=cwd or self.dir, stdin=subprocess.DEVNULL,
                              stdout=stdout, stderr=subprocess.PIPE, start_new_session=True,
                              timeout=30, check=False)

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def sh(argv, **kw):
    return subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          check=False, **kw)


# --- manual pages -----------------------------------------------------------

REQUIRED_SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES",
                     "EXAMPLES", "COPYRIGHT"]


def man_page_cases():
    names = sorted(os.path.basename(p)[:-2] for p in MAN_PAGES)
    check("a manual page for each host program and none for another", names == sorted(PROGRAMS),
          names)
    for page in MAN_PAGES:
        name = os.path.basename(page)
        lint = sh(["mandoc", "-T", "lint", "-W", "warning", page])
        check("mandoc -T lint %s" % name, lint.returncode == 0 and not lint.stdout + lint.stderr,
              lint.stdout + lint.stderr)
        groff = sh(["groff", "-ww", "-z", "-man", page])
        check("groff -ww %s" % name, groff.returncode == 0 and not groff.stderr, groff.stderr)
        with open(page) as f:
            sections = [line[4:].strip().strip('"') for line in f if line.startswith(".SH ")]
        missing = [s for s in REQUIRED_SECTIONS if s not in sections]
        check("%s has %s" % (name, ", ".join(REQUIRED_SECTIONS)), not missing, missing)


def example_lines(page):
    """The command lines of the page's EXAMPLES, as a reader would type them."""
    lines, section, inside = [], None, False
    with open(page) as f:
        for line in f.read().splitlines():
            if line.startswith(".SH "):
                section = line[4:].strip().strip('"')
            elif section == "EXAMPLES" and line in (".EX", ".EE"):
                inside = line == ".EX"
            elif section == "EXAMPLES" and inside:
                lines.append(line.replace("\\-", "-").replace("\\e", "\\"))
    return lines


def ordinary_user():
    """Who runs the examples: nobody when this layer is root, else itself;
    (uid, gid, the command prefix that runs as them)."""
    if os.geteuid() != 0:
        return os.getuid(), os.getgid(), []
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid, ["setpriv", "--reuid=%d" % entry.pw_uid, "--regid=%d" % entry.pw_gid,
                                        "--clear-groups", "--"]


def man_example_cases(usr, where):
    """Every page's examples, typed one after another into a shell in a
    terminal of an ordinary user's, with the pages' /usr the installed
    one: each line ends with status 0 (an editor is left with Esc once its
    screen shows)."""
    uid, gid, prefix = ordinary_user()
    for page in MAN_PAGES:
        name = os.path.basename(page)
        lines = example_lines(page)
        home = tempfile.mkdtemp(prefix="textpal-install-examples-")
        os.chown(home, uid, gid)
        status = os.path.join(home, "status")
        script = os.path.join(home, "examples.sh")
        with open(script, "w") as f:
            for number, line in enumerate(lines):
                f.write("%s\necho \"%d $?\" >> %s\n" % (line.replace("/usr/", usr + "/"), number, status))
            f.write("echo end >> %s\nsleep 30\n" % status)
        os.chown(script, uid, gid)
        env = {"PATH": os.path.join(usr, "bin") + ":/usr/bin:/bin", "HOME": home, "TERM": "xterm-256color",
               "LANG": "C.UTF-8", "SHELL": "/bin/sh", "XDG_STATE_HOME": os.path.join(home, "state")}
        pane = layer.TmuxPane(os.path.join(home, "tmux"), "sh examples.sh", env, cwd=home, prefix=prefix)
        try:
            deadline, screen = time.time() + 30, ""
            while time.time() < deadline and "end" not in (open(status).read() if os.path.exists(status) else ""):
                screen = pane.screen()
                if "register : black" in screen.lower():
                    pane.keys("Escape")
                    time.sleep(0.3)
                time.sleep(0.05)
        finally:
            pane.close()
        ended = open(status).read().split("\n") if os.path.exists(status) else []
        codes = dict(line.split() for line in ended if line and line != "end")
        failed = [(line, codes.get(str(n))) for n, line in enumerate(lines) if codes.get(str(n)) != "0"]
        check("%s: every example runs as printed for an ordinary user (%s)" % (name, where),
              lines and "end" in ended and not failed, (failed, screen))
        layer.remove_tree(home)


# --- the programs where they were installed ---------------------------------

# Arguments that only look like the options keep their DOS meaning: the
# first word is a file name, which does not exist here (the converters get
# the second name they need).
DOS_MEANING = [
    ["--help", "x"],
    ["--version", "x"],
    ["--HELP"],
    ["-h"],
    ["--help=x"],
]
CONVERTERS = ["rgbstub", "palstub"]


def standard_option_cases(bin_dir, where):
    for program in PROGRAMS:
        path = os.path.join(bin_dir, program)
        home = Home()
        try:
            r = home.run([path, "--help"])
            out = r.stdout.decode("utf-8", "replace")
            check("%s --help (%s)" % (program, where),
                  r.returncode == 0 and out.startswith("Usage: %s" % program)
                  and ("man %s" % program) in out and not r.stderr, (r.returncode, out, r.stderr))
            wide = [line for line in out.splitlines() if len(line) > 80]
            check("%s --help fits 80 columns (%s)" % (program, where), not wide, wide)
            r = home.run([path, "--version"])
            lines = r.stdout.decode("utf-8", "replace").splitlines()
            check("%s --version: version, copyright, license (%s)" % (program, where),
                  r.returncode == 0 and lines[:3] == ["%s (textpal) %s" % (program, VERSION),
                                                      "Copyright (C) 2026 the textpal authors.",
                                                      "License MIT: <https://opensource.org/license/mit>."],
                  (r.returncode, lines))
            check("%s --help and --version touch no adapter (%s)" % (program, where),
                  not os.path.exists(home.adapter) and not os.path.exists(os.path.join(home.dir, "state")))
            with open("/dev/full", "wb") as full:
                r = home.run([path, "--help"], stdout=full)
            check("%s --help to a full disk fails, saying whose write failed and why (%s)" % (program, where),
                  r.returncode == 1 and r.stderr == ("%s: standard output: No space left on device\n"
                                                     % program).encode(), (r.returncode, r.stderr))
            if program in COMMAND_LINE:
                for args in DOS_MEANING:
                    if program in CONVERTERS and len(args) == 1:
                        args = args + ["OUT.COM"]
                    r = home.run([path] + args)
                    check("%s %s is a file name (%s)" % (program, " ".join(args), where),
                          r.returncode == 2 and b"Runtime error 002 at 0001:0000." in r.stdout,
                          (r.returncode, r.stdout))
            if program == "pcadapter":
                for args in (["--help", "x"], ["--version", "show"]):
                    r = home.run([path] + args)
                    check("pcadapter %s is a wrong verb (%s)" % (" ".join(args), where),
                          r.returncode == 1 and b"Usage: pcadapter" in r.stderr, (r.returncode, r.stderr))
        finally:
            home.close()


def shown_adapter(home, bin_dir):
    """pcadapter show: per text color its palette register and red, green, blue."""
    return layer.adapter_rows(home.run([os.path.join(bin_dir, "pcadapter"), "show"]).stdout.decode())


def program_cases(bin_dir, examples_dir, where):
    """The installed loaders and converters on the installed examples, the
    editors in a terminal of their own."""
    home = Home()
    try:
        night = os.path.join(examples_dir, "night.vga")
        blue = os.path.join(examples_dir, "blue.ega")
        with open(night, "rb") as f:
            night_bytes = f.read()
        with open(blue, "rb") as f:
            blue_bytes = f.read()
        r = home.run([os.path.join(bin_dir, "rgbset"), night])
        shown = shown_adapter(home, bin_dir)
        wanted = [tuple(night_bytes[1 + 3 * c:4 + 3 * c]) for c in range(16)]
        check("installed rgbset loads the installed night.vga (%s)" % where,
              r.returncode == 0 and r.stdout.endswith(b"Registers loaded.\r\n")
              and [rgb for _, rgb in shown] == wanted, (r.returncode, r.stdout, shown))
        r = home.run([os.path.join(bin_dir, "palset"), blue])
        shown = shown_adapter(home, bin_dir)
        check("installed palset loads the installed blue.ega (%s)" % where,
              r.returncode == 0 and [p for p, _ in shown] == list(blue_bytes[1:17]),
              (r.returncode, r.stdout, shown))
        r = home.run([os.path.join(bin_dir, "pcadapter"), "reset"])
        check("installed pcadapter reset (%s)" % where, r.returncode == 0 and shown_adapter(home, bin_dir)[1][0] == 1)
        for program, source, size in (("rgbstub", night, 137), ("palstub", blue, 59)):
            r = home.run([os.path.join(bin_dir, program), source, "OUT.COM"])
            image = os.path.join(home.dir, "OUT.COM")
            made = os.path.getsize(image) if os.path.exists(image) else None
            check("installed %s writes a %d-byte loader (%s)" % (program, size, where),
                  r.returncode == 0 and made == size, (r.returncode, r.stdout, made))
            if os.path.exists(image):
                os.unlink(image)
        for program in EDITORS:
            editor_case(home, os.path.join(bin_dir, program), where)
    finally:
        home.close()


def editor_case(home, path, where):
    """The editor in an 80x25 pane of a tmux server of its own: its screen
    comes up and Esc ends it with exit code 0."""
    name = os.path.basename(path)
    socket = os.path.join(home.dir, "tmux-%s.sock" % name)
    status = os.path.join(home.dir, "status-%s" % name)
    env = dict(home.env, TERM="xterm-256color")

    pane = layer.TmuxPane(socket, "'%s'; echo $? > '%s'; sleep 30" % (path, status), env)
    try:
        screen = ""
        deadline = time.time() + 10
        while time.time() < deadline and "register : black" not in screen.lower():
            time.sleep(0.05)
            screen = pane.screen()
        pane.keys("Escape")
        while time.time() < deadline and not os.path.exists(status):
            time.sleep(0.05)
        code = None
        if os.path.exists(status):
            with open(status) as f:
                code = f.read().strip()
        check("installed %s shows its screen and ends with Esc (%s)" % (name, where),
              "register : black" in screen.lower() and code == "0", (code, screen))
    finally:
        pane.close()
        if os.path.exists(status):
            os.unlink(status)


# --- install tree -----------------------------------------------------------

def tree_files(root):
    found = set()
    for dirpath, _, filenames in os.walk(root):
        for n in filenames:
            found.add(os.path.relpath(os.path.join(dirpath, n), root))
    return found


def pictures():
    folder = os.path.join(REPO, "doc", "pictures")
    return sorted(n for n in os.listdir(folder) if n.endswith(".png")) if os.path.isdir(folder) else []


def expected_files(man_suffix, doc):
    files = {"bin/" + p for p in PROGRAMS}
    files |= {"share/man/man1/" + os.path.basename(p) + man_suffix for p in MAN_PAGES}
    files |= {"share/textpal/" + e for e in EXAMPLES}
    files |= {"share/doc/textpal/" + d for d in doc}
    files |= {"share/doc/textpal/pictures/" + p for p in pictures()}
    return files


def users_readme_cases(doc, readme, where):
    """The users' README: no ./run or ./test, each picture it links there."""
    text = readme.decode("utf-8", "replace")
    links = re.findall(r"!\[[^]]*\]\(([^)]+)\)", text)
    dangling = [link for link in links if not os.path.isfile(os.path.join(doc, link))]
    check("the users' README's pictures are all there (%s)" % where, links and not dangling, (links, dangling))
    check("the users' README speaks to users (%s)" % where, "./run" not in text and "./test" not in text)


def install_tree_cases(scratch):
    prefix = os.path.join(scratch, "prefix")
    r = sh(["cmake", "--install", HOST_BUILD, "--prefix", prefix])
    check("cmake --install", r.returncode == 0, r.stdout + r.stderr)
    found = tree_files(prefix)
    wanted = expected_files("", ["README.md", "LICENSE"])
    check("the install tree holds the programs, manual pages, examples and README, nothing else",
          found == wanted, ("missing", sorted(wanted - found), "extra", sorted(found - wanted)))
    with open(os.path.join(REPO, "README.md")) as f:
        readme = f.read()
    unlinked = [p for p in pictures() if "doc/pictures/" + p not in readme]
    check("the README shows every installed picture", not unlinked, unlinked)
    doc = os.path.join(prefix, "share", "doc", "textpal")
    if os.path.exists(os.path.join(doc, "README.md")):
        users_readme_cases(doc, open(os.path.join(doc, "README.md"), "rb").read(), "install tree")
    standard_option_cases(os.path.join(prefix, "bin"), "install tree")
    program_cases(os.path.join(prefix, "bin"), os.path.join(prefix, "share", "textpal"), "install tree")
    return sum(os.path.getsize(os.path.join(prefix, f)) for f in found)


# --- Debian package ---------------------------------------------------------

def deb_cases(scratch):
    out = os.path.join(scratch, "packages")
    r = sh([os.path.join(REPO, "scripts", "package-deb"), out])
    deb = r.stdout.strip().splitlines()[-1] if r.stdout.strip() else ""
    check("scripts/package-deb", r.returncode == 0 and os.path.isfile(deb), r.stdout + r.stderr)
    if not os.path.isfile(deb):
        return None
    depends = sh(["dpkg-deb", "-f", deb, "Depends"]).stdout
    check("the package declares its shared libraries",
          all(lib in depends for lib in ("libc6", "libstdc++6", "libncursesw6")), depends)
    version = sh(["dpkg-deb", "-f", deb, "Version"]).stdout.strip()
    check("the package's version is the build's", version == VERSION, version)
    lint = sh(["lintian", "--info", "--display-experimental", "--pedantic", "--tag-display-limit", "0",
               deb])
    tags = [line for line in lint.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:", "X:")]
    check("lintian finds nothing", lint.returncode == 0 and not tags, lint.stdout + lint.stderr)
    root = os.path.join(scratch, "debroot")
    r = sh(["dpkg-deb", "-x", deb, root])
    check("dpkg-deb -x", r.returncode == 0, r.stderr)
    found = tree_files(os.path.join(root, "usr"))
    wanted = expected_files(".gz", ["README.md.gz", "copyright", "changelog.gz"])
    check("the package holds the install tree under /usr",
          found == wanted, ("missing", sorted(wanted - found), "extra", sorted(found - wanted)))
    doc = os.path.join(root, "usr", "share", "doc", "textpal")
    if os.path.exists(os.path.join(doc, "README.md.gz")):
        users_readme_cases(doc, gzip.open(os.path.join(doc, "README.md.gz")).read(), "package")
    description = sh(["dpkg-deb", "-f", deb, "Description"]).stdout
    changelog = gzip.open(os.path.join(doc, "changelog.gz")).read().decode() if os.path.exists(
        os.path.join(doc, "changelog.gz")) else ""
    for what, text in (("description", description), ("changelog", changelog)):
        unnamed = [p for p in PROGRAMS if not re.search(r"\b%s\b" % p, text)]
        check("the package's %s names every program" % what, not unnamed, unnamed)
    copyright_file = os.path.join(doc, "copyright")
    copyright_text = open(copyright_file).read() if os.path.exists(copyright_file) else ""
    check("the package's copyright file grants the MIT (Expat) license",
          copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
          and "Copyright: 2026 the textpal authors" in copyright_text
          and "\nLicense: Expat\n" in copyright_text, copyright_text[:300])
    man_example_cases(os.path.join(root, "usr"), "package")
    standard_option_cases(os.path.join(root, "usr", "bin"), "package")
    program_cases(os.path.join(root, "usr", "bin"), os.path.join(root, "usr", "share", "textpal"), "package")
    return os.path.getsize(deb)


# --- DOS archive ------------------------------------------------------------

def dos_text_faults(data):
    """What keeps data from being a plain DOS text: the first fault found."""
    if not data.endswith(b"\r\n"):
        return "does not end with CR LF"
    lines = data[:-2].split(b"\r\n")
    for number, line in enumerate(lines, 1):
        if b"\r" in line or b"\n" in line:
            return "line %d: a lone CR or LF" % number
        if any(b < 0x20 or b > 0x7E for b in line):
            return "line %d: not plain printable ASCII" % number
        if len(line) >= 80:
            return "line %d: %d columns" % (number, len(line))
    return None


def dos_archive_cases(scratch):
    out = os.path.join(scratch, "packages")
    # The archive of the very images under test; nothing is rebuilt.
    r = sh([os.path.join(REPO, "scripts", "package-dos"), out], env=dict(os.environ, TEXTPAL_DOS_BIN=DOS_BIN))
    archive = r.stdout.strip().splitlines()[-1] if r.stdout.strip() else ""
    check("scripts/package-dos", r.returncode == 0 and os.path.isfile(archive), r.stdout + r.stderr)
    if not os.path.isfile(archive):
        return None
    images = sorted(n for n in os.listdir(DOS_BIN) if n.endswith(".COM"))
    tree = os.path.join(scratch, "dostree")
    with zipfile.ZipFile(archive) as z:
        names = {n for n in z.namelist() if not n.endswith("/")}
        z.extractall(tree)
    wanted = {"APPINFO/TEXTPAL.LSM", "DOC/TEXTPAL/README.TXT"}
    wanted |= {"BIN/" + n for n in images}
    wanted |= {"DOC/TEXTPAL/" + e.upper() for e in EXAMPLES}
    check("the DOS archive's layout", names == wanted,
          ("missing", sorted(wanted - names), "extra", sorted(names - wanted)))
    for name in images:
        with open(os.path.join(DOS_BIN, name), "rb") as a, open(os.path.join(tree, "BIN", name), "rb") as b:
            check("BIN\\%s is the built image" % name, a.read() == b.read())
    for text in ("APPINFO/TEXTPAL.LSM", "DOC/TEXTPAL/README.TXT"):
        path = os.path.join(tree, text)
        fault = dos_text_faults(open(path, "rb").read()) if os.path.exists(path) else "missing"
        check("%s is DOS text" % text, fault is None, fault)
    check("the DOS archive has a DOS name", os.path.basename(archive) == "TEXTPAL.ZIP", archive)
    lsm_path = os.path.join(tree, "APPINFO", "TEXTPAL.LSM")
    lsm = open(lsm_path, "rb").read().decode("ascii", "replace") if os.path.exists(lsm_path) else ""
    fields = dict(line.split(":", 1) for line in lsm.splitlines() if line[:1].isalpha() and ":" in line)
    check("the LSM entry names the package and its version",
          lsm.startswith("Begin3\r\n") and "\r\nTitle:" in lsm and lsm.rstrip().endswith("End")
          and any(line.split() == ["Version:", VERSION] for line in lsm.splitlines()), lsm)
    absent = [f for f in ("Title", "Version", "Entered-date", "Description", "Keywords", "Author",
                          "Maintained-by", "Platforms", "Copying-policy") if f not in fields]
    check("the LSM entry has the fields of a DOS package description", not absent, absent)
    check("the LSM entry grants the MIT License", fields.get("Copying-policy", "").strip() == "MIT License",
          fields.get("Copying-policy"))
    readme_path = os.path.join(tree, "DOC", "TEXTPAL", "README.TXT")
    readme = open(readme_path, "rb").read().decode("ascii", "replace") if os.path.exists(readme_path) else ""
    for what, text in (("the LSM entry", lsm), ("README.TXT", readme)):
        check("%s says the programs need an 80386" % what, "80386" in text)
    check("README.TXT grants the MIT License", "MIT License" in readme)
    dosbox_cases(tree)
    return os.path.getsize(archive)


def example_bytes(name):
    with open(os.path.join(REPO, "examples", name), "rb") as f:
        return f.read()


def dosbox_cases(tree):
    """Each program from C:\\BIN\\ of the unpacked archive, on its examples."""
    batch = dosbox_batch.Batch(programs=[os.path.join(DOS_TOOLS, "KEYFEED.COM")], tools_dir=DOS_TOOLS,
                               tree=tree)
    doc = r"C:\DOC\TEXTPAL"
    rgbset = batch.add(dosbox_batch.Case(r"C:\BIN\RGBSET.COM", doc + r"\NIGHT.VGA"))
    palset = batch.add(dosbox_batch.Case(r"C:\BIN\PALSET.COM", doc + r"\BLUE.EGA"))
    rgbstub = batch.add(dosbox_batch.Case(r"C:\BIN\RGBSTUB.COM", doc + r"\NIGHT.VGA NIGHT.COM"))
    palstub = batch.add(dosbox_batch.Case(r"C:\BIN\PALSTUB.COM", doc + r"\BLUE.EGA BLUE.COM"))
    editors = {}
    for editor in ("RGBEDIT", "PALEDIT"):
        editors[editor] = batch.add(dosbox_batch.Case(
            r"C:\KEYFEED.COM", r"KEYS.TXT C:\BIN\%s.COM" % editor,
            files={"KEYS.TXT": b"= %04X\r\n" % dosbox_batch.key_codes()["EscKey"]}, console=True))
    results = batch.run()
    night, blue = example_bytes("night.vga"), example_bytes("blue.ega")

    r = results[rgbset]
    check("C:\\BIN\\RGBSET NIGHT.VGA in DOSBox",
          r.exit_code == 0 and r.stdout and r.stdout.endswith(b"Registers loaded.\r\n")
          and [r.colors[r.palette[c]] for c in range(16)]
          == [tuple(night[1 + 3 * c:4 + 3 * c]) for c in range(16)],
          (r.exit_code, r.stdout, batch.log[-300:]))
    r = results[palset]
    check("C:\\BIN\\PALSET BLUE.EGA in DOSBox",
          r.exit_code == 0 and r.palette == list(blue[1:17]), (r.exit_code, r.stdout, r.palette))
    for index, image, size in ((rgbstub, "NIGHT.COM", 137), (palstub, "BLUE.COM", 59)):
        r = results[index]
        made = r.files.get(image)
        check("C:\\BIN\\ converter writes %s in DOSBox" % image,
              r.exit_code == 0 and made is not None and len(made) == size, (r.exit_code, r.stdout))
    for editor, index in editors.items():
        r = results[index]
        shot = r.files.get("D0.DMP")
        screen = bytes(shot[16 + 768::2]).decode("cp437") if shot else ""
        check("C:\\BIN\\%s shows its screen and ends with Esc in DOSBox" % editor,
              r.exit_code == 0 and r.files.get("EXIT.TXT", b"").split()[:1] == [b"0"]
              and "register : black" in screen.lower(), (r.exit_code, r.files.get("EXIT.TXT"), screen[:400]))


# --- the build's own bin folders ------------------------------------------------

def build_bin_cases():
    """The host build's bin/ holds the programs and nothing else: ./run and
    the install take them from there; tests and benchmarks have folders of
    their own."""
    held = sorted(os.listdir(HOST_BIN))
    check("%s holds the programs only" % HOST_BIN, held == sorted(PROGRAMS),
          "it holds %s" % sorted(set(held) ^ set(PROGRAMS)))


# --- ./run ------------------------------------------------------------------

def run_script_cases():
    home = Home()
    try:
        for name in ("rgbedt", "../build", ""):
            r = home.run([os.path.join(REPO, "run"), name] if name else [os.path.join(REPO, "run")])
            err = r.stderr.decode()
            check("./run %r lists the programs" % name,
                  r.returncode != 0 and all(p in err.split() for p in PROGRAMS) and not r.stdout,
                  (r.returncode, err, r.stdout))
    finally:
        home.close()


def main():
    scratch = tempfile.mkdtemp(prefix="textpal-install-")
    # The unpacked package is to be reached by another user too.
    os.chmod(tempfile.gettempdir(), 0o711)
    os.chmod(scratch, 0o711)
    sizes = {}
    try:
        man_page_cases()
        build_bin_cases()
        run_script_cases()
        sizes["install tree"] = install_tree_cases(scratch)
        sizes["Debian package"] = deb_cases(scratch)
        sizes["DOS archive"] = dos_archive_cases(scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for what, size in sizes.items():
        if size is not None:
            print("%-15s %7d bytes" % (what, size))
    return TALLY.summary()


if __name__ == "__main__":
    # The temporary homes and trees lie in one folder of the run's own.
    layer.run(main, scratch="textpal-install-")
