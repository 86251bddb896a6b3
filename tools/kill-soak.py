#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random frames, over and over, on one data folder.

    tools/kill-soak.py                 24 kills (the full soak)
    tools/kill-soak.py --kills 5       a shortened soak (what CI runs)

Each run is `boxing --autoplay` continuing from the stored progress, killed after a random time
(so at a random frame: before its first frame, mid-level, while a level's result is saved). After
every kill:
  - SQLite's integrity check of settings.db passes, and nothing was moved aside as damaged;
  - the stored level count is not below the count before the run, nor below the last level the
    run reported completed (the count moves on when the next level is started, so a level may be
    completed and its step not yet taken; anything further back lost more than the last frame);
  - the next run opens the store without an error line.
At the end one run plays a level to its end: the game still completes levels on that folder.
Exit status 0 when every check holds, 1 with the failures listed otherwise.
"""
import argparse
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The running count of levels played since install: it only grows while the autopilot plays on.
LEVEL_KEY = "Game_Level_Pref_TEMP"


def stored_level(folder):
    """The stored level (1 when none is stored), read without writing anything."""
    db = os.path.join(folder, "settings.db")
    if not os.path.exists(db):
        return 1, "ok"
    con = sqlite3.connect("file:" + db + "?mode=ro", uri=True)
    try:
        check = con.execute("PRAGMA integrity_check").fetchone()[0]
        row = con.execute("SELECT int_value FROM settings WHERE key = ?", (LEVEL_KEY,)).fetchone()
    finally:
        con.close()
    level = row[0] if row and row[0] else 1
    return level, check


def damaged_files(folder):
    return sorted(name for name in os.listdir(folder) if ".damaged-" in name)


def error_lines(text):
    return [line for line in text.splitlines() if line.startswith("[error]") or "damaged" in line]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=24)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--boxing", default=os.path.join(ROOT, "build/default/app/boxing"))
    parser.add_argument("--longest", type=float, default=0.8, help="the latest a kill comes, in seconds")
    args = parser.parse_args()
    chance = random.Random(args.seed)
    failures = []
    folder = tempfile.mkdtemp(prefix="boxing-kill-soak-")
    command = [args.boxing, "--autoplay", "--levels", "1000", "--data-dir", folder]
    levels_completed = 0
    print(f"kill soak: {args.kills} kills of {args.boxing} on {folder}")

    for kill in range(1, args.kills + 1):
        before, _ = stored_level(folder)
        run = subprocess.Popen(command + ["--seed", str(chance.randrange(1, 1 << 30))],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        time.sleep(chance.uniform(0.0, args.longest))
        run.send_signal(signal.SIGKILL)
        out, err = run.communicate()
        completed = [int(n) for n in re.findall(r"^level completed: level (\d+)", out, re.M)]
        levels_completed += len(completed)
        frames = re.findall(r"\(frame (\d+)\)", out)
        after, check = stored_level(folder)
        problems = []
        if run.returncode != -signal.SIGKILL:
            problems.append(f"the run ended by itself (status {run.returncode}) before the kill")
        if check != "ok":
            problems.append(f"integrity check: {check}")
        if damaged_files(folder):
            problems.append(f"moved aside as damaged: {damaged_files(folder)}")
        if after < before:
            problems.append(f"the stored level went back from {before} to {after}")
        if completed and after < max(completed):
            problems.append(f"level {max(completed)} was reported completed but the stored level is {after}")
        errors = error_lines(err)
        if errors:
            problems.append("error lines: " + "; ".join(errors[:3]))
        print(f"kill {kill}: level {before} -> {after}, {len(completed)} completed,"
              f" last frame seen {frames[-1] if frames else '-'}" + ("" if not problems else " FAILED"))
        failures += [f"kill {kill}: {p}" for p in problems]

    # One run to a level's end on the same folder: progress still moves on.
    before, _ = stored_level(folder)
    final = subprocess.run(command[:2] + ["--levels", "1", "--data-dir", folder], capture_output=True, text=True)
    after, check = stored_level(folder)
    if final.returncode != 0 or after <= before or check != "ok" or error_lines(final.stderr):
        failures.append(f"the final run: status {final.returncode}, level {before} -> {after}, check {check},"
                        f" errors {error_lines(final.stderr)[:3]}")
    print(f"final run: level {before} -> {after}")
    print(f"kill soak: {args.kills} kills, {levels_completed} levels completed between them,"
          f" {len(failures)} failures")
    for f in failures:
        print("  " + f)
    if not failures:
        subprocess.run(["rm", "-rf", folder])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
