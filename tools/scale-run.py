#!/usr/bin/env python3
"""Plays Level1 with 5, 50 and 200 enemies and reports frame cost and memory.

    tools/scale-run.py                    5, 50 and 200 enemies, the optimised build
    tools/scale-run.py --enemies 5 50     other crowd sizes

Each size is Level1 with its three enemies replaced by N of the same template, dealt round the
three sides the roster knows (front, right, left) and queued in files behind two spots a side
(see roster() below); the arena's walls move out as far as the longest file needs, and a
NavigationSettings' agent cap holds them all. The autopilot plays that level to its end: a size
whose level does not complete within --level-timeout game seconds (60 + 3 a enemy unless given)
fails (exit status 1). Reported per size: game seconds and frames the level took, the mean wall
time of a frame, and the peak resident size.
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Where each side's fighters stand: two spots a side, about as far from the player as Level1's own
# spots (in punching reach), by bearing from straight ahead in degrees towards the right. The look
# turns up to 100 degrees each way.
SIDES = (("frontSideNPCList", (-17.0, 17.0)), ("rightSideNPCList", (55.0, 89.0)), ("leftSideNPCList", (-55.0, -89.0)))
SPOT_REACH = 1.3
# A file's first enemy starts this far behind its spot, the others this far apart behind it.
FIRST_GAP = 1.5
FILE_GAP = 1.6
ARENA_HALF = 16.0  # Level1's walls
WALL_CLEARANCE = 1.0


def bearing_point(bearing, distance):
    rad = math.radians(bearing)
    return [round(distance * math.sin(rad), 3), 0, round(distance * math.cos(rad), 3)]


def roster(enemies):
    """Each side's enemies take turns between its two spots and wait in a file behind each.

    A side sends one fighter at a time and the others stop wherever they are, so every enemy has
    to start where stopping leaves it out of the fight: straight behind its spot, seen from the
    player, never between the player and a fighter. Turns alternate between the side's two spots,
    so the next fighter runs to the spot not just fought at, where the finished one lies for two
    seconds. Each turn the whole side walks on until the next fighter arrives, and the others do
    not brake as it does: the file gap leaves room for that, so that nobody reaches the body still
    lying at its spot and the files never close up. The crowd walks its paths without steering
    round each other (NavAgent obstacleAvoidance off): steering round a neighbour held up at a spot
    carries an enemy out of its file, and files that mix put enemies in front of the fighters.
    Level1's walls hold the files of 50; for 200 they move out from 16 to 56 units.
    """
    placed = []
    for i in range(enemies):
        side, rank = i % 3, i // 3
        spot, place = rank % 2, rank // 2
        bearing = SIDES[side][1][spot]
        distance = SPOT_REACH + FIRST_GAP + place * FILE_GAP + spot * FILE_GAP / 2
        placed.append({"side": side, "agentID": rank, "spot": f"spot{side}{'ab'[spot]}",
                       "bearing": bearing, "position": bearing_point(bearing, distance)})
    return placed


def arena_half(placed):
    """Level1's walls, or farther out when the longest file needs it."""
    half = ARENA_HALF
    for p in placed:
        x, _, z = p["position"]
        half = max(half, math.ceil(max(abs(x), abs(z)) + WALL_CLEARANCE))
    return half


def resize_arena(objects, half):
    scale = half / ARENA_HALF
    for o in objects:
        name = o.get("name", "")
        if name != "Floor" and not name.startswith("Wall"):
            continue
        x, y, z = o["position"]
        o["position"] = [x * scale, y, z * scale]
        for c in o["components"]:
            size = c.get("fields", {}).get("size")
            if size:
                # The floor and a wall's length grow; a wall's height and thickness stay.
                c["fields"]["size"] = [v * scale if v >= 2 * ARENA_HALF else v for v in size]


def scene_with(enemies):
    with open(os.path.join(ROOT, "assets/scenes/Level1.json")) as f:
        scene = json.load(f)
    models = [o for o in scene["objects"] if o.get("template") == "Enemy"]
    # Level1's three spots make way for the six of the roster.
    objects = [o for o in scene["objects"] if o.get("template") != "Enemy" and not o.get("id", "").startswith("spot")]
    lists = {name: [] for name, _ in SIDES}
    for side, (_, bearings) in enumerate(SIDES):
        for spot, bearing in enumerate(bearings):
            objects.append({"id": f"spot{side}{'ab'[spot]}", "name": f"Spot{side}{'ab'[spot]}",
                            "position": bearing_point(bearing, SPOT_REACH)})
    placed = roster(enemies)
    for i, p in enumerate(placed):
        model = json.loads(json.dumps(models[p["side"]]))
        model["id"] = f"enemy_{i}"
        model["position"] = p["position"]
        model["rotation"] = [0, p["bearing"] + 180.0, 0]  # facing the player
        model["overrides"]["name"] = f"Enemy{i}"
        fighter = model["overrides"]["components"]["NPCMoveTowards"]
        fighter["agentID"] = p["agentID"]
        fighter["target"] = p["spot"]
        model["overrides"]["components"]["NavAgent"] = {"obstacleAvoidance": False}
        lists[SIDES[p["side"]][0]].append(model["id"])
        objects.append(model)
    resize_arena(objects, arena_half(placed))
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "NPCBehaviour":
                c["fields"].update(lists)
    objects.insert(0, {"name": "Navigation", "components": [
        {"type": "NavigationSettings", "fields": {"maxAgents": max(128, enemies + 8)}}]})
    scene["objects"] = objects
    return scene


def run_measured(command):
    """Runs command to its end: exit status, its output and errors, and its peak resident KiB."""
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        child = subprocess.Popen(command, stdout=out, stderr=err, text=True)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return child.returncode, out.read(), err.read(), usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--enemies", type=int, nargs="+", default=[5, 50, 200])
    parser.add_argument("--boxing", default=os.path.join(ROOT, "build/default/app/boxing"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--level-timeout", type=int, help="game seconds a level may take (default 60 + 3 a enemy)")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="boxing-scale-")
    assets = os.path.join(work, "assets")
    os.makedirs(os.path.join(assets, "scenes"))
    for entry in os.listdir(os.path.join(ROOT, "assets")):
        if entry != "scenes":
            os.symlink(os.path.join(ROOT, "assets", entry), os.path.join(assets, entry))
    # The shipped scenes too: a completed level moves on to the next one.
    for entry in os.listdir(os.path.join(ROOT, "assets/scenes")):
        os.symlink(os.path.join(ROOT, "assets/scenes", entry), os.path.join(assets, "scenes", entry))
    failed = False
    print(f"scale run: {args.boxing}")
    for n in args.enemies:
        name = f"Scale{n}"
        with open(os.path.join(assets, "scenes", name + ".json"), "w") as f:
            json.dump(scene_with(n), f)
        data = os.path.join(work, name + ".data")
        os.makedirs(data)
        timeout = args.level_timeout or 60 + 3 * n
        command = [args.boxing, "--autoplay", "--levels", "1", "--scene", name, "--assets", assets, "--data-dir", data,
                   "--seed", str(args.seed), "--level-timeout", str(timeout)]
        start = time.monotonic()
        returncode, stdout, stderr, peak_kib = run_measured(command)
        wall = time.monotonic() - start
        done = re.search(r"level completed: level \d+, score \S+, ([\d.]+) game seconds", stdout)
        frames = re.search(r"played \d+ levels in (\d+) frames", stdout)
        deaths = re.findall(r"^death: (\d+) of (\d+)", stdout, re.M)
        ok = returncode == 0 and done and frames
        if ok:
            f = int(frames.group(1))
            print(f"  {n:4d} enemies: level completed in {float(done.group(1)):.1f} game s, {f} frames,"
                  f" {1000.0 * wall / f:.3f} ms a frame, peak {peak_kib / 1024:.1f} MiB")
        else:
            failed = True
            last = deaths[-1] if deaths else ("0", "?")
            # A level that times out ran its whole allowance of frames.
            f = timeout * 60
            print(f"  {n:4d} enemies: FAILED (exit {returncode}, {last[0]} of {last[1]} down),"
                  f" about {1000.0 * wall / f:.3f} ms a frame, peak {peak_kib / 1024:.1f} MiB")
            for line in (stdout + stderr).strip().splitlines()[-6:]:
                print("      " + line)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
