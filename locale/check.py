#!/usr/bin/env python3
"""Checks the interface texts in this folder.

Every language file must hold exactly the same keys, each once, with a non-empty text and the
same placeholders in the same order, because the game fills placeholders by position.
With --src DIR it also lists keys the code looks up (tr("KEY") or tr_key("KEY")) that have no
English text.

Usage: python3 locale/check.py [--src src]
Exits with status 1 when anything is wrong.
"""
import argparse
import pathlib
import re
import sys

LANGS = ("pt", "en", "fr", "es")
KEY_RE = re.compile(r"^[A-Z][A-Z0-9]*(_[A-Z0-9]+)*$")
PLACEHOLDER_RE = re.compile(r"%(?:%|\.?\d*[sdf])")
CODE_KEY_RE = re.compile(r'\btr(?:_key)?\(\s*"([A-Z][A-Z0-9_]*)"')


def read_table(path, problems):
    table = {}
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip(" \t\r")
        if not line or line.startswith("#"):
            continue
        where = f"{path.name}:{number}"
        key, eq, text = line.partition("=")
        key, text = key.strip(), text.strip()
        if not eq:
            problems.append(f"{where}: no '=' in the line")
        elif not KEY_RE.match(key):
            problems.append(f"{where}: malformed key {key!r}")
        elif key in table:
            problems.append(f"{where}: duplicate key {key}")
        elif not text:
            problems.append(f"{where}: empty text for {key}")
        else:
            table[key] = text
    return table


def placeholders(text):
    return [p for p in PLACEHOLDER_RE.findall(text) if p != "%%"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", type=pathlib.Path, help="source folder to scan for keys")
    args = parser.parse_args()

    folder = pathlib.Path(__file__).resolve().parent
    problems = []
    tables = {lang: read_table(folder / f"{lang}.txt", problems) for lang in LANGS}

    reference = tables["en"]
    for lang, table in tables.items():
        for key in sorted(reference.keys() - table.keys()):
            problems.append(f"{lang}.txt: missing {key}")
        for key in sorted(table.keys() - reference.keys()):
            problems.append(f"{lang}.txt: {key} is not in en.txt")
        for key in sorted(table.keys() & reference.keys()):
            if placeholders(table[key]) != placeholders(reference[key]):
                problems.append(
                    f"{lang}.txt: {key} has placeholders {placeholders(table[key])}, "
                    f"en.txt has {placeholders(reference[key])}")

    if args.src:
        used = set()
        for path in args.src.rglob("*"):
            if path.suffix in (".cpp", ".h") and path.is_file():
                used.update(CODE_KEY_RE.findall(path.read_text(encoding="utf-8", errors="replace")))
        for key in sorted(used - reference.keys()):
            problems.append(f"code looks up {key}, which has no English text")

    for problem in problems:
        print(problem)
    print(f"{len(reference)} keys in {len(LANGS)} languages, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
