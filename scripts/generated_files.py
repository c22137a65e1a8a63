"""What every content generator shares: it builds all its files in memory, then
they are either written into the tree or, with --check, compared with it byte
for byte, writing nothing.

A generator may own folders: a file there that it did not build is removed
when writing and reported when checking, so a renamed pose or sound leaves no
orphan behind. Files outside what a generator builds or owns are never touched.
"""

import argparse
import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


class Files:
    def __init__(self):
        self.contents = {}  # absolute path -> bytes
        self.owned = []  # (folder, glob pattern)

    def add_text(self, path, text):
        self.add_bytes(path, text.encode("utf-8"))

    def add_bytes(self, path, data):
        path = Path(path).resolve()
        if path in self.contents:
            raise SystemExit(f"{shown(path)} is built twice")
        self.contents[path] = data

    def own(self, folder, pattern):
        self.owned.append((Path(folder).resolve(), pattern))

    def strays(self):
        """Files in owned folders that this run did not build."""
        found = set()
        for folder, pattern in self.owned:
            found.update(p for p in folder.glob(pattern) if p.is_file())
        return sorted(found - set(self.contents))


def shown(path):
    try:
        return str(path.relative_to(ROOT))
    except ValueError:
        return str(path)


def parser(description):
    out = argparse.ArgumentParser(description=description)
    out.add_argument("--check", action="store_true",
                     help="compare with the files in the tree and write nothing; "
                          "exits 1 naming each file that differs")
    return out


def problems(files):
    found = []
    for path, data in sorted(files.contents.items()):
        if not path.is_file():
            found.append(f"missing: {shown(path)}")
        elif path.read_bytes() != data:
            found.append(f"stale: {shown(path)}")
    found.extend(f"should not exist: {shown(p)}" for p in files.strays())
    return found


def write(files):
    for path, data in sorted(files.contents.items()):
        if path.is_file() and path.read_bytes() == data:
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        # Beside the target and renamed over it, so a stopped run leaves no half file.
        temporary = path.with_name(path.name + ".tmp")
        temporary.write_bytes(data)
        os.replace(temporary, path)
    for path in files.strays():
        path.unlink()


def settle(files, check):
    """Writes the files, or with check reports and exits: 0 when every file is
    current, 1 after naming each one that is not."""
    if not check:
        write(files)
        return
    script = Path(sys.argv[0]).name
    found = problems(files)
    for line in found:
        print(f"{script}: {line}", file=sys.stderr)
    if found:
        print(f"{script}: out of date; run scripts/{script} to regenerate", file=sys.stderr)
        sys.exit(1)
    print(f"{script}: {len(files.contents)} files current")
    sys.exit(0)
