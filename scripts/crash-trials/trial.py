#!/usr/bin/env python3
"""The two halves of a crash trial (scripts/crash-trials.sh runs them).

  trial.py writer                 print the scenario the killed game runs
  trial.py selftest               check that the judge notices damaged states
  trial.py check DATA REFERENCE   judge the data folder a killed game left; on success print the
                                  phase the game was in and write DATA/../check.scn, the scenario
                                  that makes the restarted game read every value back itself

The writer keeps the stored state recognisable, so no log of commits is needed: every coin and
diamond that moved can be put down to a recorded event (a claimed day, a bought item or car, the
level's reward and its card gift), and each burst frame writes one number into several keys.
"""
import re
import shutil
import sqlite3
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

START_COINS = 20000
START_DIAMONDS = 100
# assets/rewards.json: the first three days of the cycle, and the first card tier.
DAY_COINS = [100, 0, 250]
DAY_DIAMONDS = [0, 5, 0]
DAY_CLAIM_TIMES = ["03/07/2026 09:00:10", "03/08/2026 10:00:30", "03/09/2026 11:00:30"]
LEVEL_REWARD = 300
GIFT_COINS = {100, 150, 200}
GIFT_DIAMONDS = {1, 2}
GIFT_ITEMS = {"Product0": 3, "Product1": 1}
# assets/Resources/GameplaySettings.json: "Extra Time +30s", one for 400 coins.
STORE_KEY, STORE_PRICE, STORE_BUYS = "Product2", 400, 6
# assets/vehicles.json, cars 1 to 4.
CAR_PRICES = {1: 1500, 2: 4000, 3: 800, 4: 7500}
BURSTS = [("prefs1", 1, 90), ("prefs2", 1001, 90)]
PHASES = ["boot", "prefs1", "store", "garage", "level", "gift", "day2", "prefs2", "day3", "done"]
KIND_FLOAT = 2  # src/platform/prefs/PrefsDatabase.cpp: a float is kept as its 32 bits
PAD = "abcdefghij" * 300  # past one SQLite page, so a value spans pages


def burst_text(i):
    return f"{i}:{PAD}:{i}"


def burst(tag, first, count):
    lines = [f"pref text CrashPhase {tag}", "frames 1"]
    for i in range(first, first + count):
        lines += [f"pref int CrashPairA {i}", f"pref int CrashPairB {i}",
                  f'pref text CrashText "{burst_text(i)}"', f"pref float CrashFloat {i}", "frames 1"]
    return lines


def writer():
    w = [
        "# A driver was chosen earlier; the wallet's start is kept beside it in the first frame.",
        "pref int SelectedCharacter 0",
        f"pref int TotalCoins {START_COINS}",
        f"pref int CrashStartCoins {START_COINS}",
        f"pref int TotalDiamonds {START_DIAMONDS}",
        f"pref int CrashStartDiamonds {START_DIAMONDS}",
        "pref int UnlockedLevelsCount 1",
        "pref text CrashPhase boot",
        'clock "2026-03-07 09:00:00"',
        "wait 2.7",
        "expect scene MainMenu_TB",
        "# The server's first-start dialogues lie over the daily reward.",
        "click PrivacyAcceptButton",
        "frames 1",
        "click InformationDoneButton",
        "frames 1",
        "expect active DailyRewardDialogue true",
        'clock "2026-03-07 09:00:10"',
        "click ClaimButton",
        "expect pref NextDailyRewardToShowIndex 1",
        "frames 1",
    ]
    w += burst(*BURSTS[0])
    w += ["pref text CrashPhase store", "click StartButton", "wait 2", "expect scene LevelSelection",
          "click BackButton", "wait 2", "expect scene MainMenu_TB", "click LaterButton",
          "click ProductsButton", "wait 2", "expect scene ProductPurchase"]
    for n in range(STORE_BUYS):
        w += ["click ProductCell2/CoinPurchaseButton", f"expect pref {STORE_KEY} {n + 1}", "frames 1"]
        if n % 2 == 1:  # every second coin purchase is the rating prompt's cue
            w += ["expect active RatingDialogue true", "click NotNowButton", "frames 1"]
    w += ["click BackButton", "wait 2", "expect scene MainMenu_TB",
          "pref text CrashPhase garage", "click GarageButton", "wait 2",
          "expect scene CarSelection"]
    for car in CAR_PRICES:
        w += ["click NextVehicleButton", "click BuyButton", "frames 1", f"expect pref Vehicle{car} 1", "wait 1"]
    w += ["pref text CrashPhase level", "pref int SelectedLevel 0", "pref int SelectedVehicleNum 0",
          "autopilot on", "load Gameplay", "wait 2", "expect scene Gameplay", "wait 35",
          "expect active RandomCardScreen true",
          "pref text CrashPhase gift", "frames 1", "click Card2", "frames 1", "click CardDoneButton",
          "frames 1", "expect pref UnlockedLevelsCount 2", "autopilot off",
          "pref text CrashPhase day2", "frames 1",
          # The next day's start: the ad settings are fetched and written again.
          "restart", 'clock "2026-03-08 10:00:10"', "frames 2", "click RatingDialogue/Window/NotNowButton",
          "wait 2.7", "expect scene MainMenu_TB", "expect active DailyRewardDialogue true",
          'clock "2026-03-08 10:00:30"', "click ClaimButton", "expect pref NextDailyRewardToShowIndex 2",
          "frames 1"]
    w += burst(*BURSTS[1])
    w += ["pref text CrashPhase day3", "frames 1",
          "restart", 'clock "2026-03-09 11:00:10"', "frames 2",
          "click RatingDialogue/Window/NotNowButton", "wait 2.7", "expect scene MainMenu_TB",
          "click UpdateNotNowButton", "frames 1",
          "expect active DailyRewardDialogue true",
          'clock "2026-03-09 11:00:30"', "click ClaimButton", "expect pref NextDailyRewardToShowIndex 3",
          "frames 1", "pref text CrashPhase done", "frames 1"]
    print("\n".join(w))


class Faults:
    def __init__(self):
        self.list = []

    def check(self, ok, what):
        if not ok:
            self.list.append(what)
        return ok


def read_store(data, scratch):
    """Every key of the store as SQLite recovers it from a copy (the original is left to the game)."""
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir(parents=True)
    for f in data.glob("prefs*"):
        shutil.copy2(f, scratch / f.name)
    files = sorted(scratch.glob("*.db")) + sorted(scratch.glob("*.sqlite*"))
    if not files:
        return None, "no preference store in " + str(data)
    con = sqlite3.connect(files[0])
    try:
        rows = con.execute("SELECT key, kind, value FROM prefs").fetchall()
    except sqlite3.OperationalError as e:
        if "no such table" not in str(e):
            raise
        rows = []  # killed while the store was being created
    finally:
        con.close()
    values = {}
    for key, kind, value in rows:
        if kind == KIND_FLOAT:
            value = struct.unpack("<f", struct.pack("<I", value))[0]
        elif isinstance(value, bytes):
            value = value.decode("utf-8", "replace")
        values[key.decode("utf-8", "replace") if isinstance(key, bytes) else key] = value
    return values, None


def judge(values, f):
    """The invariants the writer keeps; returns the phase the store was in."""
    get = lambda key, default=0: values.get(key, default)
    phase = get("CrashPhase", None)
    if phase is None:
        # Killed before the first frame's commit: nothing at all may be there.
        f.check(not any(k.startswith("Crash") or k in ("TotalCoins", "Vehicle1") for k in values),
                "keys without the first frame's CrashPhase: " + ", ".join(sorted(values)))
        return "before first commit"
    if not f.check(phase in PHASES, f"unknown CrashPhase {phase!r}"):
        return "unknown"
    at = PHASES.index(phase)
    f.check(get("CrashStartCoins", None) == START_COINS and get("CrashStartDiamonds", None) == START_DIAMONDS,
            "the start of the wallet is not whole (CrashStartCoins/CrashStartDiamonds)")

    # Bursts: one number per frame in four keys, a long text among them.
    a, b, text, number = (values.get(k) for k in ("CrashPairA", "CrashPairB", "CrashText", "CrashFloat"))
    if a is None:
        f.check(b is None and text is None and number is None, "a burst frame landed in part (CrashPairA absent)")
        f.check(at <= PHASES.index("prefs1"), f"phase {phase} but no burst frame committed")
    elif f.check(a == b and text == burst_text(a) and number == float(a),
                 f"a torn burst frame: CrashPairA {a}, CrashPairB {b}, CrashFloat {number}, "
                 f"CrashText {str(text)[:20]!r}...{str(text)[-8:]!r} ({len(str(text))} bytes)"):
        (tag1, first1, n1), (tag2, first2, n2) = BURSTS
        done1 = a == first1 + n1 - 1 or a >= first2
        f.check(first1 <= a < first1 + n1 or first2 <= a < first2 + n2, f"CrashPairA {a} was never written")
        f.check(at <= PHASES.index(tag1) or done1, f"phase {phase} but the first burst stopped at {a}")
        f.check(a < first2 or at >= PHASES.index(tag2), f"burst value {a} before phase {tag2}")
        f.check(at <= PHASES.index(tag2) or a == first2 + n2 - 1, f"phase {phase} but the second burst stopped at {a}")

    # Daily rewards: paid if and only if the day's claim is recorded, with its claim time.
    days = get("NextDailyRewardToShowIndex")
    f.check(0 <= days <= 3, f"NextDailyRewardToShowIndex {days}")
    days = max(0, min(days, 3))
    claim_time = values.get("LastSavedTime")
    f.check(claim_time == (DAY_CLAIM_TIMES[days - 1] if days else None),
            f"day {days} claimed but LastSavedTime is {claim_time!r}")
    for day, needed in ((1, "boot"), (2, "day2"), (3, "day3")):
        f.check(days >= day or at <= PHASES.index(needed), f"phase {phase} but day {day} is not claimed")
        f.check(days < day or at >= PHASES.index(needed), f"day {day} claimed before phase {needed}")

    # Purchases: the price left the wallet if and only if the item or car is there.
    bought = get(STORE_KEY)
    f.check(0 <= bought <= STORE_BUYS, f"{STORE_KEY} {bought}")
    f.check(bought == 0 or at >= PHASES.index("store"), f"{STORE_KEY} {bought} before the store")
    f.check(bought == STORE_BUYS or at <= PHASES.index("store"), f"phase {phase} with {bought} store buys")
    cars = [car for car in CAR_PRICES if values.get(f"Vehicle{car}") == 1]
    f.check(all(values.get(f"Vehicle{car}") in (None, 1) for car in CAR_PRICES), "a car flag other than 1")
    f.check(cars == list(CAR_PRICES)[: len(cars)], f"cars owned out of order: {cars}")
    f.check(not cars or at >= PHASES.index("garage"), f"cars {cars} before the garage")
    f.check(len(cars) == len(CAR_PRICES) or at <= PHASES.index("garage"), f"phase {phase} with cars {cars}")

    # What is left is the level's reward and its card gift, neither of which has a key of its own.
    coins = START_COINS + sum(DAY_COINS[:days]) - STORE_PRICE * bought - sum(CAR_PRICES[c] for c in cars)
    extra_coins = get("TotalCoins") - coins
    extra_diamonds = get("TotalDiamonds") - START_DIAMONDS - sum(DAY_DIAMONDS[:days])
    items = {key: get(key) for key in GIFT_ITEMS}
    gifts = [extra_coins - LEVEL_REWARD in GIFT_COINS, extra_diamonds in GIFT_DIAMONDS] + [
        items[key] == amount for key, amount in GIFT_ITEMS.items()]
    f.check(extra_coins in {0, LEVEL_REWARD} | {LEVEL_REWARD + c for c in GIFT_COINS},
            f"{extra_coins} coins are not accounted for (TotalCoins {get('TotalCoins')})")
    f.check(extra_diamonds in {0} | GIFT_DIAMONDS,
            f"{extra_diamonds} diamonds are not accounted for (TotalDiamonds {get('TotalDiamonds')})")
    f.check(all(items[k] in (0, GIFT_ITEMS[k]) for k in items), f"gift items {items}")
    f.check(sum(gifts) <= 1, f"more than one card gift: coins +{extra_coins}, diamonds +{extra_diamonds}, {items}")
    f.check(not any(gifts) or extra_coins >= LEVEL_REWARD, "a card gift without the level's reward")
    f.check(extra_coins == 0 or at >= PHASES.index("level"), "the level's reward before the level")
    f.check(extra_coins >= LEVEL_REWARD or at <= PHASES.index("level"), f"phase {phase} without the level's reward")
    f.check(any(gifts) or at <= PHASES.index("gift"), f"phase {phase} without the card gift")
    unlocked = get("UnlockedLevelsCount")
    f.check(unlocked in (1, 2), f"UnlockedLevelsCount {unlocked}")
    f.check(unlocked == 1 or any(gifts), "the level unlocked but no card gift paid")
    f.check(unlocked == 2 or at <= PHASES.index("gift"), f"phase {phase} but the level is not unlocked")
    return phase


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


# The keys the writer changes; a start of the game writes others (its launch count) itself.
WRITTEN = re.compile(r"Crash\w+|Total(Coins|Diamonds)|Product\d|Vehicle\d|NextDailyRewardToShowIndex|"
                     r"LastSavedTime|UnlockedLevelsCount|SelectedCharacter")


def check_script(values):
    """The restarted game reads the written keys back and must find what SQLite holds."""
    lines = []
    for key, value in sorted(values.items()):
        if not WRITTEN.fullmatch(key):
            continue
        if isinstance(value, int):
            lines.append(f"expect pref {key} {value}")
        elif isinstance(value, str) and value.isprintable():
            lines.append(f"expect pref {key} {quoted(value)}")
    lines.append("frames 1")
    return "\n".join(lines) + "\n"


def check_file(f, path, reference, what, root):
    """A file written by rename: absent (never written yet) or whole and parsing, old or new."""
    if not path.exists():
        return False
    data = path.read_bytes()
    try:
        parsed = ElementTree.fromstring(data)
    except ElementTree.ParseError as e:
        f.check(False, f"{what} {path} does not parse ({e}); {len(data)} bytes")
        return True
    f.check(root is None or parsed.tag == root, f"{what} {path}: root <{parsed.tag}>, not <{root}>")
    if reference:
        f.check(any(data == r.read_bytes() for r in reference), f"{what} {path} is neither the old nor the new text")
    return True


def check(data, reference):
    data, reference = Path(data), Path(reference)
    f = Faults()
    values, problem = read_store(data, data.parent / "store-copy")
    if problem:  # killed before the store was created
        values = {}
        phase = "before first commit"
    else:
        phase = judge(values, f)
    level_list = data / "levels.xml"
    check_file(f, level_list, [reference / "levels.xml"], "the level list", "LevelContainer")
    copies = [p for p in data.rglob("*.xml") if p != level_list and ".tmp." not in p.name]
    served = sorted((reference / "served").glob("*.xml"))
    for copy in copies:
        check_file(f, copy, served, "the ad settings copy", None)
    if phase in PHASES and PHASES.index(phase) > 0:
        f.check(copies, "the boot ended but there is no ad settings copy")
    (data.parent / "check.scn").write_text(check_script(values))
    leftovers = sorted(p.name for p in data.rglob("*.tmp.*"))
    print(f"phase {phase}" + (f"; mid-write: {' '.join(leftovers)}" if leftovers else ""))
    for fault in f.list:
        print("FAULT: " + fault)
    return 1 if f.list else 0


def selftest():
    """The judge passes a whole end state and names each kind of damage a crash could do."""
    a = BURSTS[1][1] + BURSTS[1][2] - 1
    whole = {"CrashPhase": "done", "CrashStartCoins": START_COINS, "CrashStartDiamonds": START_DIAMONDS,
             "CrashPairA": a, "CrashPairB": a, "CrashText": burst_text(a), "CrashFloat": float(a),
             "NextDailyRewardToShowIndex": 3, "LastSavedTime": DAY_CLAIM_TIMES[2], STORE_KEY: STORE_BUYS,
             "UnlockedLevelsCount": 2, "TotalDiamonds": START_DIAMONDS + 5,
             "TotalCoins": START_COINS + 350 - STORE_PRICE * STORE_BUYS - sum(CAR_PRICES.values()) + 300 + 150}
    whole.update({f"Vehicle{car}": 1 for car in CAR_PRICES})
    damaged = {
        "a burst frame landed in part": {"CrashPairB": a - 1},
        "a long text cut short": {"CrashText": burst_text(a)[:2048]},
        "a car paid for but not owned": {"Vehicle4": None},
        "an item owned but not paid": {"TotalCoins": whole["TotalCoins"] + STORE_PRICE},
        "a day claimed without its claim time": {"LastSavedTime": DAY_CLAIM_TIMES[1]},
        "a day paid but not recorded": {"NextDailyRewardToShowIndex": 2},
        "a card gift paid twice": {"Product0": 3},
        "a committed phase lost its writes": {"CrashPhase": "done", "UnlockedLevelsCount": 1},
    }
    failures = []
    f = Faults()
    if judge(whole, f) != "done" or f.list:
        failures.append(f"the whole end state is judged faulty: {f.list}")
    for what, change in damaged.items():
        values = {k: v for k, v in {**whole, **change}.items() if v is not None}
        f = Faults()
        judge(values, f)
        if not f.list:
            failures.append(f"not noticed: {what}")
    for failure in failures:
        print("selftest: " + failure)
    print(f"selftest: {len(damaged) + 1 - len(failures)} of {len(damaged) + 1} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:2] == ["writer"]:
        writer()
    elif sys.argv[1:2] == ["selftest"]:
        sys.exit(selftest())
    elif sys.argv[1:2] == ["check"] and len(sys.argv) == 4:
        sys.exit(check(sys.argv[2], sys.argv[3]))
    else:
        sys.exit("usage: trial.py writer | trial.py check DATA REFERENCE")
