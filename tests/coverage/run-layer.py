#!/usr/bin/env python3
"""How much of the product's code the unit tests and the cli layer run.

Runs the unit tests (ctest) and tests/cli on the instrumented tree that
`scripts/build instrumented` builds (clang with source-based coverage, beside
the sanitizers and libFuzzer's hooks; built here first when it is not up to
date), and prints llvm-cov's line, function and branch figures per folder of
the product (tests/ left out). Source-based coverage counts each region of
the source as written, exact at the tree's -O1: a line counts as run when
a region on it ran, a function when it was entered, and the branches are
the outcomes of each condition in the source (true and false apart), not
the compiler's jumps. The figures are a map of what no test reaches, not a
goal: no threshold fails the layer, only a step that fails. The whole
report, file by file with the lines never run, goes to coverage/report.txt
of the tree, and coverage/html/index.html shows the sources with their
counts.

Each process writes its counts to a file of its own (LLVM_PROFILE_FILE,
with its process id); one that ends through _exit (the forked children of
some unit tests) writes none, one that may not write files (a cli case that
limits their size) leaves a file cut short, which the merge leaves out and
the layer counts: what only such a process runs shows as never run. A
memory error or undefined behaviour still ends the process that makes it,
but the leaks are the sanitizers layer's: no leak check at each process's
end here (it cost a third of the layer). A constexpr function that only the
compiler evaluates (in a static_assert) shows as never run. The cases of
tests/cli that these programs cannot start in (linked dynamically, with
AddressSanitizer's run-time) are skipped there, and here, saying why.

  tests/coverage/run-layer.py          the folders' figures
  tests/coverage/run-layer.py --files  each file's figures too

Environment: TEXTPAL_INSTRUMENTED_BUILD, the tree (default build/instrumented).
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import layer_support as layer  # noqa: E402

ROOT = layer.REPO
BUILD = layer.build_folder("TEXTPAL_INSTRUMENTED_BUILD", "build", "instrumented")
REPORTS = os.path.join(BUILD, "coverage")
PROFILES = os.path.join(REPORTS, "profiles")
COUNTS = os.path.join(REPORTS, "counts.profdata")
PRODUCT = ("base", "common", "editor", "loader", "stubgen", "toolkit", "platform")
CORES = str(len(os.sched_getaffinity(0)))
# The measured runs' counts, each process's to a file of its own, and no
# leak check (see above).
RUNS = dict(os.environ, LLVM_PROFILE_FILE=os.path.join(PROFILES, "%p.profraw"),
            ASAN_OPTIONS="detect_leaks=0", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")

TALLY = layer.Tally()


def step(name, args, env=None):
    """One step; its output is shown only when it fails."""
    r = subprocess.run(args, cwd=ROOT, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True)
    if TALLY.check(name, r.returncode == 0, "exit %d" % r.returncode):
        return r.stdout
    print("\n".join(r.stdout.splitlines()[-60:]))
    return None


def percent(covered, total):
    return "%5.1f%% %5d/%-5d" % (100.0 * covered / total, covered, total) if total else "%19s" % "-"


def table(rows):
    """rows: (name, {lines, functions, branches: (covered, total)})."""
    width = max(len(name) for name, _ in rows)
    print("%-*s  %-19s %-19s %-19s" % (width, "", "lines", "functions", "branches"))
    for name, counts in rows:
        print("%-*s  %s %s %s" % (width, name, percent(*counts["lines"]), percent(*counts["functions"]),
                                  percent(*counts["branches"])))


def add(into, counts):
    for kind, (covered, total) in counts.items():
        old = into.get(kind, (0, 0))
        into[kind] = (old[0] + covered, old[1] + total)


def report(files, each_file):
    """files: {name: counts}; the folders' figures, and each file's if asked."""
    folders, whole = {}, {}
    for name in sorted(files):
        add(folders.setdefault(os.path.dirname(name), {}), files[name])
        add(whole, files[name])
    table([(folder + "/", folders[folder]) for folder in sorted(folders)] + [("all of the product", whole)])
    if each_file:
        print()
        table([(name, files[name]) for name in sorted(files)])


def programs():
    """The tree's executables that the measured runs start: the programs and
    the test executables and their helpers, not the fuzzers."""
    found = []
    for folder in ("bin", "test-bin"):
        for name in sorted(os.listdir(os.path.join(BUILD, folder))):
            if not name.startswith("fuzz_"):
                found.append(os.path.join(BUILD, folder, name))
    return found


def lcov_counts(text):
    """Each source's figures and the lines it never ran, from llvm-cov's lcov
    export: {file: ({lines, functions, branches: (covered, total)}, [line])}."""
    files, name, counts, unrun = {}, None, {}, []
    keys = {"LH": ("lines", 0), "LF": ("lines", 1), "FNH": ("functions", 0), "FNF": ("functions", 1),
            "BRH": ("branches", 0), "BRF": ("branches", 1)}
    for line in text.splitlines():
        tag, _, value = line.partition(":")
        if tag == "SF":
            name, unrun = os.path.relpath(value, ROOT), []
            counts = {kind: [0, 0] for kind in ("lines", "functions", "branches")}
        elif tag in keys:
            kind, at = keys[tag]
            counts[kind][at] = int(value)
        elif tag == "DA" and value.split(",")[1] == "0":
            unrun.append(int(value.split(",")[0]))
        elif line == "end_of_record":
            files[name] = ({k: tuple(v) for k, v in counts.items()}, unrun)
    return files


def spans(numbers):
    """1 2 3 7 9 10 as "1-3, 7, 9-10"."""
    out = []
    for n in numbers:
        if out and out[-1][1] == n - 1:
            out[-1][1] = n
        else:
            out.append([n, n])
    return ", ".join(str(a) if a == b else "%d-%d" % (a, b) for a, b in out)


def main():
    if step("build", [os.path.join(ROOT, "scripts", "build"), "instrumented"],
            env=dict(os.environ, TEXTPAL_INSTRUMENTED_BUILD=BUILD)) is None:
        return TALLY.summary()
    # Counts from an earlier run go first.
    layer.remove_tree(PROFILES)
    os.makedirs(PROFILES)
    step("unit tests", ["ctest", "--test-dir", BUILD, "--output-on-failure", "-j", CORES], env=RUNS)
    cli = step("tests/cli", [os.path.join(ROOT, "tests", "cli", "run-layer.py")],
               env=dict(RUNS, TEXTPAL_HOST_BIN=os.path.join(BUILD, "bin")))
    # What tests/cli cannot run on these programs, said as it says it.
    for what, why in re.findall(r"^skipped: (.*) \((.*)\)$", cli or "", re.M):
        TALLY.skip("tests/cli: " + what, why)
    profiles = [os.path.join(PROFILES, name) for name in sorted(os.listdir(PROFILES))]
    listing = os.path.join(REPORTS, "profiles.txt")
    with open(listing, "w") as f:
        f.write("\n".join(profiles) + "\n")
    # A file cut short by a case's file-size limit is left out, with a
    # warning that names it; only a merge that reads none fails.
    merged = step("merge", ["llvm-profdata-14", "merge", "--sparse", "--failure-mode=all", "-j", CORES,
                            "--input-files=" + listing, "-o", COUNTS])
    if merged is None:
        return TALLY.summary()
    cut = len(re.findall(r"^warning: .*\.profraw: ", merged, re.M))
    # llvm-cov takes the first executable as it is, each other after -object.
    objects = [arg for path in programs() for arg in ("-object", path)][1:]
    sources = [os.path.join(ROOT, folder) for folder in PRODUCT]
    lcov = step("report", ["llvm-cov-14", "export", "--format=lcov", "--instr-profile", COUNTS] + objects + sources)
    html = step("html", ["llvm-cov-14", "show", "--format=html", "--show-branches=count", "--instr-profile", COUNTS,
                         "--output-dir", os.path.join(REPORTS, "html"), "-j", CORES] + objects + sources)
    if lcov is None or html is None:
        return TALLY.summary()
    files = lcov_counts(lcov)
    with open(os.path.join(REPORTS, "report.txt"), "w") as f:
        for name in sorted(files):
            counts, unrun = files[name]
            f.write("%s  lines %d/%d  functions %d/%d  branches %d/%d\n" % (
                (name,) + counts["lines"] + counts["functions"] + counts["branches"]))
            if unrun:
                f.write("  never run: %s\n" % spans(unrun))
    report({name: counts for name, (counts, _) in files.items()}, "--files" in sys.argv[1:])
    print("%d of %d process profiles left out, unreadable (cut short by a file-size limit)" %
          (cut, len(profiles)))
    print("file by file: %s, %s" % (os.path.join(REPORTS, "report.txt"),
                                     os.path.join(REPORTS, "html", "index.html")))
    return TALLY.summary()


if __name__ == "__main__":
    layer.run(main)
