#!/usr/bin/env python3
"""clang-tidy and cppcheck over the tree's own sources, the floors of
include_floors.py over its includes and CMake links, pyflakes over the test
layers' Python; any finding fails.

clang-tidy reads .clang-tidy at the top of the tree and runs over the
product's sources as the host build compiles them (its compile_commands.json)
and over what only the DOS build compiles, in 16-bit mode (platform/dos/, the
DOS test tools); a source built several ways, once for all the ways that
preprocess alike; the analyzer's checkers of an API that none of the tree's
files names are left out (API_CHECKERS).
cppcheck reads .cppcheck-suppressions. pyflakes reads every tests/*/*.py and
tests/support/*.py. One line per file with findings, then "N passed,
N failed, N skipped" where each file and tool is one case.

Environment: TEXTPAL_TIDY_BUILD, a scratch directory for the two
configures (default: build/tidy-host and build/tidy-dos).
"""
import collections
import concurrent.futures
import glob
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

import include_floors

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
import layer_support as layer  # noqa: E402

OWN = ("base", "common", "editor", "loader", "keeper", "stubgen", "toolkit", "platform", "host_programs", "tests")
# g++ options that clang does not know; they only steer code generation.
TIDY_VERSION = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout
GCC_ONLY = {"-fno-tree-loop-distribute-patterns", "-mpreferred-stack-boundary=2", "-malign-data=abi"}
# Code-generation flags that a library's and a program's build of one source
# differ in; they change no code that clang-tidy sees.
POSITION_FLAGS = {"-fPIC", "-fPIE", "-fpic", "-fpie"}
# A line marker of the preprocessor's output: the file that the lines after
# it come from.
LINE_MARKER = re.compile(rb'^# \d+ "(.*)"')
# A line of -H's output: a file that the source includes, as many dots as
# it is deep.
INCLUDED = re.compile(r"^\.+ (.*)$")

# Analyzer checkers that look only at one API, each with the words that
# name it: where none of the tree's own files names it they can find
# nothing of ours, yet each follows every path the analyzer walks (a tenth
# of its time, the two of them); they are on again as soon as a file does.
API_CHECKERS = [
    ("clang-analyzer-valist.*", re.compile(rb"\bva_(?:list|start|copy|end)\b")),
    ("clang-analyzer-nullability.*", re.compile(rb"\b_(?:Nonnull|Nullable|Null_unspecified)\b")),
]

Job = collections.namedtuple("Job", "target entry flags cache")


def configure(build, extra):
    """The tree's compile commands, without the precompiled headers: each
    source is analysed with what it includes itself (g++'s compiled
    headers are no use to clang, and more headers make each run longer)."""
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                    "-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON"] + extra,
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(build, "compile_commands.json")) as f:
        return json.load(f)


def own(path):
    rel = os.path.relpath(path, ROOT)
    return rel.split(os.sep)[0] in OWN


def tidy_wanted(path, target):
    """The product's sources once, from the host build; from the DOS build
    what only it compiles (platform/dos/, the keepers and the DOS test
    tools); the
    fuzz targets' own sources, which use no GoogleTest, from the host. The
    GoogleTest files are left to cppcheck and the compilers: their macros
    make each a parse of many seconds, which would take the run past a few
    minutes on two cores."""
    if not own(path):
        return False
    top = os.path.relpath(path, ROOT).split(os.sep)
    if target == "host":
        return top[0] != "tests" or top[:2] == ["tests", "fuzz"]
    return top[0] in ("tests", "keeper") or top[:2] == ["platform", "dos"]


def tidy_flags(entry, target):
    """The compiler's flags for the source, as clang-tidy takes them."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    flags, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c") or a == entry["file"]:
            skip = a == "-o"
            continue
        if a in GCC_ONLY:
            continue
        flags.append(a)
    if target == "dos":
        # 16-bit code on a freestanding target: no system headers to look in.
        flags.append("-Wno-ignored-optimization-argument")
    return flags


def unused_api_checkers():
    """The API_CHECKERS that no file of the tree names, as clang-tidy's
    --checks turns them off."""
    unused = list(API_CHECKERS)
    for rel in include_floors.tree_files(ROOT):
        if rel.endswith((".h", ".cpp")) and unused:
            with open(os.path.join(ROOT, rel), "rb") as f:
                text = f.read()
            unused = [(glob, words) for glob, words in unused if not words.search(text)]
    return ",".join("-" + glob for glob, _ in unused)


def tidy_job(job, checks):
    """(passed, lines) of clang-tidy over the job's source, or at once where
    the source passed before as it stands (see marks)."""
    entry, flags = job.entry, job.flags
    folder = marks(entry, flags + [checks], job.cache)
    if os.path.isdir(folder):
        reads = files_read(entry, flags)
        if reads is not None and os.path.exists(os.path.join(folder, contents(entry, reads))):
            return True, []
    # -H: the headers it includes, a line each on its error output, for the
    # mark, so that a first run needs no preprocessing of its own.
    cmd = ["clang-tidy", "--quiet"] + (["--checks=" + checks] if checks else []) + [entry["file"], "--"] + flags
    r = subprocess.run(cmd + ["-H"], cwd=entry["directory"], capture_output=True, text=True)
    reads, lines = [entry["file"]], []
    for l in (r.stdout + r.stderr).splitlines():
        header = INCLUDED.match(l)
        if header:
            reads.append(header.group(1))
        elif l and "warnings generated" not in l and "warning generated" not in l \
                and not l.startswith(("Suppressed ", "Use -header-filter", "Multiple include guards")) \
                and l not in reads:
            lines.append(l)
    ok = r.returncode == 0 and not lines
    if ok:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        open(os.path.join(folder, contents(entry, reads)), "w").close()
    return ok, lines


def preprocessed(job):
    """A digest of what the preprocessor makes of the source: its code and
    every macro defined in it and in what it includes, leaving out those the
    compiler and the command line define. None when it cannot preprocess."""
    r = subprocess.run(["clang++", "-E", "-dD", job.entry["file"]] + job.flags,
                       cwd=job.entry["directory"], capture_output=True)
    if r.returncode != 0:
        return None
    digest, keep = hashlib.sha256(), True
    for line in r.stdout.splitlines(keepends=True):
        marker = LINE_MARKER.match(line)
        if marker:
            keep = marker.group(1) not in (b"<built-in>", b"<command line>")
        if keep:
            digest.update(line)
    return digest.hexdigest()


def distinct(jobs):
    """The jobs, less those that would check again what another one checks:
    the builds of one source with other defines (or as position-independent
    code for a library and for a program) are one check when the source and
    what it includes come out of the preprocessor the same, macros and all.
    Variants with a define that the source itself names differ in its code,
    and are all kept without looking."""
    variants = collections.defaultdict(list)
    for place, job in enumerate(jobs):
        options = tuple(f for f in job.flags if not f.startswith(("-D", "-U")) and f not in POSITION_FLAGS)
        variants[(job.entry["file"], options)].append((place, job))
    repeats = set()  # by place in jobs
    for group in variants.values():
        if len(group) < 2:
            continue
        defines = [{f[2:].split("=", 1)[0] for f in job.flags if f.startswith(("-D", "-U"))} for _, job in group]
        differing = set.union(*defines) - set.intersection(*defines)
        with open(group[0][1].entry["file"], encoding="utf-8", errors="replace") as f:
            words = set(re.findall(r"\w+", f.read()))
        if differing & words:
            continue
        seen = set()
        for place, job in group:
            digest = preprocessed(job)
            if digest is not None and digest in seen:
                repeats.add(place)
            seen.add(digest)
    return [job for place, job in enumerate(jobs) if place not in repeats]


def marks(entry, flags, cache):
    """The folder of the mark that this source passed clang-tidy as it
    stands: named for the source, the flags and clang-tidy's version; the
    mark in it is named for what every file the source reads holds (see
    contents). A run that found something leaves no mark. A source without
    a folder has never passed, and its run lists what it reads itself."""
    digest = hashlib.sha256("\0".join([entry["file"]] + flags + [TIDY_VERSION]).encode())
    return os.path.join(cache, digest.hexdigest())


def files_read(entry, flags):
    """The source and every header it includes, as the preprocessor lists
    them with -H (as clang-tidy's own run does), or None when it cannot."""
    r = subprocess.run(["clang++", "-E", "-H", "-o", os.devnull, entry["file"]] + flags,
                       cwd=entry["directory"], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    return [entry["file"]] + [m.group(1) for m in map(INCLUDED.match, r.stderr.splitlines()) if m]


def contents(entry, paths):
    """A digest of .clang-tidy and of the files at paths (relative to the
    source's build folder), each once, by its real name."""
    real = {os.path.realpath(os.path.join(entry["directory"], p)) for p in paths}
    digest = hashlib.sha256()
    for path in [os.path.join(ROOT, ".clang-tidy")] + sorted(real):
        with open(path, "rb") as f:
            digest.update(path.encode() + b"\0" + f.read())
    return digest.hexdigest()


def cppcheck():
    """(passed, case, lines) of cppcheck over the tree: a case per file with
    findings, or one that all passed. One process, in one worker's place
    beside the clang-tidy runs."""
    with tempfile.TemporaryDirectory() as tmp:
        dirs = [d for d in OWN if os.path.isdir(os.path.join(ROOT, d))]
        r = subprocess.run(
            ["cppcheck", "--std=c++17", "--enable=warning,style,performance,portability",
             "--inline-suppr", "--suppressions-list=" + os.path.join(ROOT, ".cppcheck-suppressions"),
             "--include=" + os.path.join(HERE, "gtest_shapes.h"),
             "--cppcheck-build-dir=" + tmp, "-I", ROOT, "-q",
             "--template={file}:{line}: {severity}: {message} [{id}]"] + dirs,
            cwd=ROOT, capture_output=True, text=True)
    findings = {}
    for l in (r.stdout + r.stderr).splitlines():
        if l.strip():
            findings.setdefault(l.split(":", 1)[0], []).append(l)
    results = [(False, "cppcheck " + name, findings[name]) for name in sorted(findings)]
    if r.returncode != 0 and not findings:
        results.append((False, "cppcheck exit %d" % r.returncode, []))
    return results or [(True, "cppcheck", [])]


def floors():
    """(passed, case, lines) of the include and CMake link floors."""
    files = sorted(include_floors.tree_files(ROOT))
    upward = include_floors.upward_includes(ROOT, files)
    links = include_floors.upward_links(ROOT, files)
    return [(not upward, "include floors", ["%s:%d includes %s" % u for u in upward]),
            (not links, "link floors", ["%s: %s links %s" % l for l in links])]


def pyflakes():
    """A case per file, from one pyflakes over them all: each of its lines
    begins with the file's name."""
    paths = sorted(os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, "tests", "*", "*.py")))
    r = subprocess.run(["pyflakes3"] + paths, cwd=ROOT, capture_output=True, text=True)
    found = collections.defaultdict(list)
    path = None
    for l in (r.stdout + r.stderr).splitlines():
        path = next((p for p in paths if l.startswith(p + ":")), path)
        found[path].append(l)
    results = [(not found[p], "pyflakes " + p, found[p]) for p in paths]
    if r.returncode != 0 and not any(found[p] for p in paths):
        results.append((False, "pyflakes exit %d" % r.returncode, found[None]))
    return results


def main():
    base = os.environ.get("TEXTPAL_TIDY_BUILD")
    base = os.path.abspath(base) if base else None
    host_dir = os.path.join(base, "host") if base else os.path.join(ROOT, "build", "tidy-host")
    dos_dir = os.path.join(base, "dos") if base else os.path.join(ROOT, "build", "tidy-dos")
    tally = layer.Tally()

    def report(ok, name, lines):
        if not tally.check(name, ok):
            for l in lines[:40]:
                print("    " + l)

    jobs = []
    # The host configure lists the fuzz targets too, for their sources.
    for target, build, extra in (("host", host_dir, ["-DTEXTPAL_FUZZ=ON"]),
                                 ("dos", dos_dir, ["-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ROOT, "cmake", "dos-toolchain.cmake")])):
        try:
            db = configure(build, extra)
        except subprocess.CalledProcessError:
            report(False, "configure " + target, [])
            continue
        # Marks of the sources that passed as they stand, so that a run
        # checks again only what changed.
        cache = os.path.join(build, "tidy-passed")
        os.makedirs(cache, exist_ok=True)
        # A source that two targets compile with the same flags (the fuzz
        # targets share some) is checked once.
        seen = set()
        for e in db:
            if tidy_wanted(e["file"], target):
                flags = tidy_flags(e, target)
                if (e["file"], tuple(flags)) not in seen:
                    seen.add((e["file"], tuple(flags)))
                    jobs.append(Job(target, e, flags, cache))
    jobs = distinct(jobs)
    checks = unused_api_checkers()

    # As many at once as the cores this process may use (which taskset or a
    # container may limit): the checks of one process each first, then the
    # sources, the largest first, since they take longest and one of them
    # started last would keep the others' cores waiting.
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        whole_tree = [pool.submit(check) for check in (cppcheck, floors, pyflakes)]
        largest_first = sorted(range(len(jobs)), key=lambda i: -os.path.getsize(jobs[i].entry["file"]))
        tidy = {i: pool.submit(tidy_job, jobs[i], checks) for i in largest_first}
        for i, job in enumerate(jobs):
            ok, lines = tidy[i].result()
            report(ok, "clang-tidy (%s) %s" % (job.target, os.path.relpath(job.entry["file"], ROOT)), lines)
        for check in whole_tree:
            for ok, name, lines in check.result():
                report(ok, name, lines)

    return tally.summary()


if __name__ == "__main__":
    layer.run(main)
