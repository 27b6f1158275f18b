#!/usr/bin/env python3
"""Builds a downloadable pack from a pack folder: the archive the game mounts and the entry
that announces it in the service's content manifest.

usage: pack_tool.py FOLDER OUT_DIR [--url=PREFIX] [--manifest=FILE]

FOLDER holds pack.json (with "id", "version" and "kind" or "type") and the files it names.
The archive OUT_DIR/<id>-<version>.pck is a zip whose entries sit under content/<id>/, as the
game reads packs; it is the same bytes for the same folder (sorted names, fixed times).
The manifest entry {id, version, size, sha256, type, min_version_code[, url]} is printed as
JSON (min_version_code is pack.json's, else the oldest game that takes downloaded packs);
--url gives its address as PREFIX/<file name>, and --manifest adds it to (or replaces it in)
that manifest's "packs" list. Exits 1 with one line on stderr when the folder is not a pack."""
import hashlib
import json
import os
import re
import sys
import tempfile
import zipfile

ID_PATTERN = re.compile(r"[a-z0-9_-]{1,64}")
# Older manifests name the type by the pack's kind.
KIND_TYPES = {"official": "extra", "tournament": "event", "cars": "car"}
FIXED_TIME = (2020, 1, 1, 0, 0, 0)
VERSION_MAX = 2**31 - 1
# The oldest game version that takes downloaded packs: the game ignores an entry announced
# for any older one, and one that names no version counts as the oldest of all.
MIN_VERSION_CODE = 5


class PackError(Exception):
    pass


def whole_number(value):
    return not isinstance(value, bool) and isinstance(value, int) and 0 <= value <= VERSION_MAX


def read_record(folder):
    try:
        with open(os.path.join(folder, "pack.json"), encoding="utf-8") as f:
            record = json.load(f)
    except (OSError, ValueError) as error:
        raise PackError(f"no readable pack.json: {error}")
    if not isinstance(record, dict):
        raise PackError("pack.json is not an object")
    pack_id = record.get("id")
    if not isinstance(pack_id, str) or not ID_PATTERN.fullmatch(pack_id) or pack_id == "core":
        raise PackError(f"unusable pack id {pack_id!r}")
    version = record.get("version")
    if not whole_number(version):
        raise PackError(f"version {version!r} is not a whole number")
    min_version = record.get("min_version_code", MIN_VERSION_CODE)
    if not whole_number(min_version):
        raise PackError(f"min_version_code {min_version!r} is not a whole number")
    pack_type = record.get("type") or KIND_TYPES.get(record.get("kind"), record.get("kind"))
    return pack_id, version, pack_type if isinstance(pack_type, str) else "extra", min_version


def pack_files(folder):
    """Every file of the folder by its path inside the pack; links are refused, since they
    could carry files from outside the folder into the archive."""
    files = []
    for root, dirs, names in os.walk(folder):
        for name in dirs + names:
            if os.path.islink(os.path.join(root, name)):
                raise PackError(f"{os.path.join(root, name)} is a link")
        dirs.sort()
        for name in names:
            path = os.path.join(root, name)
            files.append((os.path.relpath(path, folder).replace(os.sep, "/"), path))
    return sorted(files)


def write_archive(pack_id, files, target):
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
        for inner, path in files:
            info = zipfile.ZipInfo(f"content/{pack_id}/{inner}", FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(path, "rb") as f:
                archive.writestr(info, f.read())


def write_atomic(path, write):
    """Writes through a temporary file in the same folder, so a reader never sees half."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".pack_tool-")
    try:
        with os.fdopen(fd, "wb") as f:
            write(f)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def merge_into_manifest(manifest_path, entry):
    manifest = {"packs": []}
    if os.path.exists(manifest_path):
        try:
            with open(manifest_path, encoding="utf-8") as f:
                manifest = json.load(f)
        except (OSError, ValueError) as error:
            raise PackError(f"{manifest_path} is not readable JSON: {error}")
        if not isinstance(manifest, dict) or not isinstance(manifest.get("packs", []), list):
            raise PackError(f"{manifest_path} has no list of packs")
    packs = [p for p in manifest.get("packs", []) if not (isinstance(p, dict) and p.get("id") == entry["id"])]
    manifest["packs"] = packs + [entry]
    text = json.dumps(manifest, indent=1, ensure_ascii=False) + "\n"
    write_atomic(manifest_path, lambda f: f.write(text.encode("utf-8")))


def build(folder, out_dir, url_prefix=None, manifest=None):
    pack_id, version, pack_type, min_version = read_record(folder)
    files = pack_files(folder)
    os.makedirs(out_dir, exist_ok=True)
    name = f"{pack_id}-{version}.pck"
    archive = os.path.join(out_dir, name)
    write_atomic(archive, lambda f: write_archive(pack_id, files, f))
    entry = {"id": pack_id, "version": version, "size": os.path.getsize(archive),
             "sha256": sha256_of(archive), "type": pack_type, "min_version_code": min_version}
    if url_prefix:
        entry["url"] = url_prefix.rstrip("/") + "/" + name
    if manifest:
        merge_into_manifest(manifest, entry)
    return entry


def main(argv):
    options = {}
    positional = []
    for arg in argv[1:]:
        if arg.startswith("--") and "=" in arg:
            key, value = arg[2:].split("=", 1)
            options[key] = value
        else:
            positional.append(arg)
    if len(positional) != 2 or set(options) - {"url", "manifest"}:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        entry = build(positional[0], positional[1], options.get("url"), options.get("manifest"))
    except PackError as error:
        print(f"pack_tool: {error}", file=sys.stderr)
        return 1
    print(json.dumps(entry, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
