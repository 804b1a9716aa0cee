#!/usr/bin/python3
"""Stamps a built site with its version: build.js (the version and each file's size, for the
page's progress bar and its requests) and the service worker (the version and the files it
keeps), from the worker's template. The version is a digest of every file, so any change to
any of them makes a new build that replaces the one a browser keeps.

usage: tools/web/stamp-site.py SITE_DIR SW_TEMPLATE
"""
import hashlib
import json
import os
import sys

MADE = ("build.js", "sw.js")


def main():
    if len(sys.argv) != 3:
        print("usage: stamp-site.py SITE_DIR SW_TEMPLATE", file=sys.stderr)
        return 2
    site, template = sys.argv[1:]
    sizes, digest = {}, hashlib.sha256()
    for folder, _, names in sorted(os.walk(site)):
        for name in sorted(names):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, site)
            if name.endswith(".gz") or relative in MADE:
                continue
            with open(path, "rb") as f:
                body = f.read()
            sizes[relative] = len(body)
            digest.update(relative.encode() + b"\0" + hashlib.sha256(body).digest())
    build = {"version": digest.hexdigest()[:16], "sizes": dict(sorted(sizes.items()))}
    text = json.dumps(build, indent=1, ensure_ascii=False)
    with open(os.path.join(site, "build.js"), "w", encoding="utf-8") as f:
        f.write('"use strict";\n// Written by tools/web/stamp-site.py: this build\'s version and'
                " each file's size.\nself.zorBuild = " + text + ";\n")
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    if "/*BUILD*/null" not in worker:
        print(f"stamp-site: {template} has no /*BUILD*/null to fill", file=sys.stderr)
        return 1
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker.replace("/*BUILD*/null", text))
    return 0


if __name__ == "__main__":
    sys.exit(main())
