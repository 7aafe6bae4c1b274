"""The floors of the tree, and the check that no include runs back up them.

A file may include what lies in its own folder or on a lower floor; on the
same floor, only what ALSO lets it. A target's own platform folder is
private: only the folders PRIVATE names may include it from above. The
tests and benchmarks sit above everything; the product never includes them.
"""
import os
import re

# folder, floor
FLOORS = (
    ("base", 0),
    ("platform", 1),
    ("platform/dos", 1),
    ("platform/host", 1),
    ("common", 2),
    ("toolkit", 3),
    ("stubgen", 3),
    ("loader", 3),
    ("keeper", 3),
    ("editor", 4),
    ("host_programs", 5),
    ("tests", 6),
    ("bench", 6),
)
# Each target's implementation includes the platform headers it implements;
# the benchmarks drive the product through the tests' doubles.
ALSO = {"platform/dos": ("platform",), "platform/host": ("platform",), "bench": ("tests",)}
# Who may include a target's own headers from a higher floor: the host-only
# programs run on the host; the tests look at both targets from outside.
PRIVATE = {"platform/dos": ("tests",), "platform/host": ("host_programs", "tests", "bench")}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cpp")


def folder_of(rel):
    """The folder of FLOORS that holds the path (the longest that does)."""
    best = None
    for folder, _ in FLOORS:
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def allowed(includer, included):
    if includer == included or included in ALSO.get(includer, ()):
        return True
    floors = dict(FLOORS)
    if floors[included] >= floors[includer]:
        return False
    return included not in PRIVATE or includer in PRIVATE[included]


def upward_includes(root, files):
    """(file, line number, included path) for each include that the floors
    refuse, the paths relative to root."""
    found = []
    for rel in files:
        includer = folder_of(rel)
        if includer is None or not rel.endswith(SOURCES):
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            name = match.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), name))
            target = name if os.path.exists(os.path.join(root, name)) else beside
            included = folder_of(target)
            if included is not None and not allowed(includer, included):
                found.append((rel, text.count("\n", 0, match.start()) + 1, target))
    return found


def tree_files(root):
    for top, _, names in os.walk(root):
        rel_top = os.path.relpath(top, root)
        if rel_top.split(os.sep)[0] in ("build", ".git"):
            continue
        for name in names:
            yield os.path.normpath(os.path.join(rel_top, name)).replace(os.sep, "/")


TARGET = re.compile(r"\b(?:add_library|add_executable|textpal_program|textpal_host_program)\(\s*([\w$]+)")
CALL = re.compile(r"\b(target_link_libraries|textpal_program|textpal_host_program)\(([^)]*)\)", re.S)
PROGRAM_KEYWORDS = {"SOURCES", "LIBRARIES", "STACK", "USAGE", "SUMMARY"}


def upward_links(root, files):
    """(CMake file, target, library) for each link of the product's CMake
    files that the floors refuse: a library links what it includes, so its
    links follow the same floors."""
    lists = [rel for rel in files if rel.endswith("CMakeLists.txt") and folder_of(rel) not in (None, "tests", "bench")]
    texts = {}
    home = {}
    for rel in lists:
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            texts[rel] = re.sub(r"#[^\n]*", "", f.read())
        # Both targets' platform libraries stand for the platform headers:
        # the same names, chosen at link time.
        folder = folder_of(rel)
        for name in TARGET.findall(texts[rel]):
            home[name] = "platform" if folder in ("platform/dos", "platform/host") else folder
    found = []
    for rel, text in texts.items():
        for call, body in CALL.findall(text):
            words = body.split()
            if not words:
                continue
            target, rest = words[0], words[1:]
            if call != "target_link_libraries":
                linked, taking = [], False
                for word in rest:
                    if word in PROGRAM_KEYWORDS:
                        taking = word == "LIBRARIES"
                    elif taking:
                        linked.append(word)
            else:
                linked = rest
            for library in linked:
                if target in home and library in home and not allowed(home[target], home[library]):
                    found.append((rel, target, library))
    return found
