#!/usr/bin/env python3
"""clang-tidy and cppcheck over the tree's own sources, the floors of
include_floors.py over its includes and CMake links, pyflakes over the test
layers' Python; any finding fails.

clang-tidy reads .clang-tidy at the top of the tree and runs over the
product's sources as the host build compiles them (its compile_commands.json)
and over what only the DOS build compiles, in 16-bit mode (platform/dos/, the
DOS test tools).
cppcheck reads .cppcheck-suppressions. pyflakes reads every tests/*/*.py and
tests/support/*.py. One line per file with findings, then "N passed,
N failed, N skipped" where each file and tool is one case.

Environment: TEXTPAL_TIDY_BUILD, a scratch directory for the two
configures (default: build/tidy-host and build/tidy-dos).
"""
import concurrent.futures
import glob
import hashlib
import json
import os
import re
import shlex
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


def tidy_job(entry, flags, cache):
    cmd = ["clang-tidy", "--quiet", entry["file"], "--"] + flags
    passed = passed_before(entry, flags, cache)
    if passed is not None and os.path.exists(passed):
        return True, []
    r = subprocess.run(cmd, cwd=entry["directory"], capture_output=True, text=True)
    lines = [l for l in (r.stdout + r.stderr).splitlines()
             if l and "warnings generated" not in l and "warning generated" not in l
             and not l.startswith("Suppressed ") and not l.startswith("Use -header-filter")]
    ok = r.returncode == 0 and not lines
    if ok and passed is not None:
        open(passed, "w").close()
    return ok, lines


def passed_before(entry, flags, cache):
    """The mark that this source passed clang-tidy as it stands: named for
    the flags, .clang-tidy, clang-tidy's version and every file the source
    reads (as the preprocessor lists them), so that a change to any of them
    runs clang-tidy again. A run that found something is never marked.
    None when the files cannot be listed."""
    r = subprocess.run(["clang++", "-M", "-MF", "-", "-E", "-o", os.devnull, entry["file"]] + flags,
                       cwd=entry["directory"], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    digest = hashlib.sha256("\0".join([entry["file"]] + flags + [TIDY_VERSION]).encode())
    # A make rule, whose names hold a space as "\ ".
    rule = r.stdout.replace("\\\n", " ").split(":", 1)[1]
    paths = [p.replace("\\ ", " ") for p in re.split(r"(?<!\\)\s+", rule) if p]
    for path in [os.path.join(ROOT, ".clang-tidy")] + paths:
        with open(os.path.join(entry["directory"], path), "rb") as f:
            digest.update(path.encode() + b"\0" + f.read())
    return os.path.join(cache, digest.hexdigest())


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
                    jobs.append((target, e, flags, cache))

    # The cores this process may use, which taskset or a container may limit.
    workers = max(2, len(os.sched_getaffinity(0)))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        futures = [(t, e, pool.submit(tidy_job, e, f, c)) for t, e, f, c in jobs]
        for t, e, f in futures:
            ok, lines = f.result()
            report(ok, "clang-tidy (%s) %s" % (t, os.path.relpath(e["file"], ROOT)), lines)

    with tempfile.TemporaryDirectory() as tmp:
        dirs = [d for d in OWN if os.path.isdir(os.path.join(ROOT, d))]
        r = subprocess.run(
            ["cppcheck", "--std=c++17", "--enable=warning,style,performance,portability",
             "--inline-suppr", "--suppressions-list=" + os.path.join(ROOT, ".cppcheck-suppressions"),
             "--include=" + os.path.join(HERE, "gtest_shapes.h"),
             "--cppcheck-build-dir=" + tmp, "-j", str(workers), "-I", ROOT, "-q",
             "--template={file}:{line}: {severity}: {message} [{id}]"] + dirs,
            cwd=ROOT, capture_output=True, text=True)
        findings = {}
        for l in (r.stdout + r.stderr).splitlines():
            if l.strip():
                findings.setdefault(l.split(":", 1)[0], []).append(l)
        for name in sorted(findings):
            report(False, "cppcheck " + name, findings[name])
        if r.returncode != 0 and not findings:
            report(False, "cppcheck exit %d" % r.returncode, [])
        if not findings and r.returncode == 0:
            report(True, "cppcheck", [])

    files = sorted(include_floors.tree_files(ROOT))
    upward = include_floors.upward_includes(ROOT, files)
    report(not upward, "include floors", ["%s:%d includes %s" % u for u in upward])
    links = include_floors.upward_links(ROOT, files)
    report(not links, "link floors", ["%s: %s links %s" % l for l in links])

    for path in sorted(glob.glob(os.path.join(ROOT, "tests", "*", "*.py"))):
        r = subprocess.run(["pyflakes3", path], capture_output=True, text=True)
        report(r.returncode == 0, "pyflakes " + os.path.relpath(path, ROOT), (r.stdout + r.stderr).splitlines())

    return tally.summary()


if __name__ == "__main__":
    layer.run(main)
