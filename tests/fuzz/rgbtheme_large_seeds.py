#!/usr/bin/env python3
"""The large inputs that once crashed or stalled rgbtheme's readers, made
afresh for each fuzz run instead of kept in the tree: FOLDER/NAME/ for each
fuzzer's corpus name (rgbtheme_json, ...)."""
import os
import sys

MIB = 1 << 20
SEEDS = {
    "rgbtheme_detection": {
        "minified_settings": '{"a":"' + "x" * 40000 + '"}',
        "nul_bytes": b"\0" * MIB,
    },
    "rgbtheme_json": {"deep_black": '{"black":' + "[" * 100000 + "]" * 100000 + "}"},
    "rgbtheme_toml": {"dotted_header": "[" + "a." * 499999 + "a]\n"},
    # Read through to its end, unlike the others: a tenth of the size, so
    # that the fuzzer still makes many runs of its variations.
    "rgbtheme_yaml": {"long_mapping": "".join("k%d: v\n" % i for i in range(10000))},
    "rgbtheme_plist": {
        "attributes": "<plist" + "".join(' a%x=""' % i for i in range(100000)) + "><dict/></plist>",
    },
}

folder = sys.argv[1]
for name, seeds in SEEDS.items():
    os.makedirs(os.path.join(folder, name), exist_ok=True)
    for seed, data in seeds.items():
        with open(os.path.join(folder, name, seed), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
