#!/usr/bin/env python3
"""Writes the seed corpora of the fuzzing harnesses into fuzz/corpus/<harness>/ from the game's
own files: the shipped assets, the scenario scripts, and small generated files (PNGs of every
colour type, preference stores, level lists, single levels) that start the fuzzer in each branch.
Run it again after the content formats change."""
import json
import os
import shutil
import sqlite3
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
ASSETS = os.path.join(ROOT, "assets")


def folder(name):
    path = os.path.join(CORPUS, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def read(*parts):
    with open(os.path.join(ASSETS, *parts), "rb") as f:
        return f.read()


def ad_settings():
    out = folder("ad_settings")
    write(os.path.join(out, "packed.xml"), read("ZUNKAds", "ManualXML", "com.zunkgames.zunkdrive.xml"))
    served = os.path.join("ad_settings", "advertisement_settings")
    write(os.path.join(out, "served.xml"), read(served, "com.zunkgames.zunkdrive.xml"))
    write(os.path.join(out, "default.xml"), read(served, "Default_ZUNK Games.xml"))


def brand_file():
    out = folder("brand_file")
    write(os.path.join(out, "brands.xml"), read("ad_settings", "advertisement_settings", "ApplicationBrands.xml"))


def png_file(width, height, colour_type, bit_depth, rows, extra=b"", interlace=0):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, interlace)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def png():
    out = folder("png")
    icons = os.path.join(ASSETS, "ad_settings", "advertisement_settings", "icons")
    for name in sorted(os.listdir(icons)):
        shutil.copy(os.path.join(icons, name), os.path.join(out, name))

    def plte(body):
        return struct.pack(">I", len(body)) + b"PLTE" + body + struct.pack(">I", zlib.crc32(b"PLTE" + body) & 0xFFFFFFFF)

    def trns(body):
        return struct.pack(">I", len(body)) + b"tRNS" + body + struct.pack(">I", zlib.crc32(b"tRNS" + body) & 0xFFFFFFFF)

    w, h = 4, 3
    write(os.path.join(out, "grey1.png"), png_file(w, h, 0, 1, [b"\xa0"] * h))
    write(os.path.join(out, "grey16.png"), png_file(w, h, 0, 16, [b"\x12\x34" * w] * h))
    write(os.path.join(out, "rgb8_trns.png"), png_file(w, h, 2, 8, [b"\x10\x20\x30" * w] * h, trns(b"\x00\x10\x00\x20\x00\x30")))
    write(os.path.join(out, "palette4.png"), png_file(w, h, 3, 4, [b"\x01\x23"] * h, plte(b"\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff") + trns(b"\x80\xff")))
    write(os.path.join(out, "grey_alpha8.png"), png_file(w, h, 4, 8, [b"\x40\xff" * w] * h))
    write(os.path.join(out, "rgba16_interlaced.png"), png_file(2, 2, 6, 16, [b"\x00" * 16, b"\x00" * 16] * 4, interlace=1))


def content_list(harness, file_name, list_key, entry_name):
    """The shipped file, and each of its entries alone, so the fuzzer mutates one block at a time."""
    out = folder(harness)
    text = read(file_name)
    write(os.path.join(out, file_name), text)
    for i, entry in enumerate(json.loads(text)[list_key]):
        write(os.path.join(out, "%s%02d.json" % (entry_name, i)), json.dumps({list_key: [entry]}, indent=1))


def levels():
    content_list("levels", "levels.json", "levels", "level")


def vehicles():
    content_list("vehicles", "vehicles.json", "vehicles", "vehicle")


def settings_resources():
    out = folder("settings_resources")
    # The first byte chooses the resource (the harness's order).
    names = ["GameplaySettings", "ZUNK Ids", "PublisherLinks", "UIThemes", "TutorialTexts"]
    for index, name in enumerate(names):
        write(os.path.join(out, name + ".json"), bytes([index]) + read("Resources", name + ".json"))


def rewards():
    out = folder("rewards")
    write(os.path.join(out, "rewards.json"), read("rewards.json"))


def town():
    out = folder("town")
    write(os.path.join(out, "town.json"), read("town.json"))


def level_list():
    out = folder("level_list")
    body = "".join(
        "<Level><StartPosition><x>%s</x><y>%s</y><z>%s</z></StartPosition>"
        "<DifficultyFactor>%d</DifficultyFactor></Level>" % (x, y, z, d)
        for x, y, z, d in [(0, 0.5, -12.25, 1), (1e-7, -3.4028235e38, 40, 10)])
    write(os.path.join(out, "list.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<LevelContainer><Levels>%s</Levels></LevelContainer>\n' % body)
    write(os.path.join(out, "bare.xml"), "<LevelContainer><Levels><Level/></Levels></LevelContainer>")


def scenario():
    out = folder("scenario")
    scenarios = os.path.join(ROOT, "tests", "scenarios")
    for name in sorted(os.listdir(scenarios)):
        if name.endswith(".scn"):
            shutil.copy(os.path.join(scenarios, name), os.path.join(out, name))


def prefs():
    out = folder("prefs")
    write(os.path.join(out, "empty"), b"")

    def store(name, rows, wal):
        path = os.path.join(out, name)
        db = sqlite3.connect(path)
        if wal:
            db.execute("PRAGMA journal_mode=WAL")
        db.execute("CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
        db.executemany("INSERT INTO prefs VALUES(?, ?, ?)", rows)
        db.commit()
        if wal:
            db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        db.close()
        for leftover in (path + "-wal", path + "-shm"):
            if os.path.exists(leftover):
                os.remove(leftover)

    rows = [(b"TotalCoins", 1, 1500), (b"MusicVolume", 2, -12.5), (b"SelectedCharacter", 3, "Mia"),
            (b"Vehicle1", 1, 1), (b"odd kind", 9, b"\x00\x01")]
    store("wal.sqlite", rows, True)
    store("rollback.sqlite", rows[:2], False)
    # A file that is SQLite but holds another table.
    path = os.path.join(out, "other_table.sqlite")
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE other(x)")
    db.commit()
    db.close()


for make in (ad_settings, brand_file, png, levels, vehicles, settings_resources, rewards, town, level_list, scenario,
             prefs):
    make()
