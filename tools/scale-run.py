#!/usr/bin/env python3
"""Plays Level1 with 5, 50 and 200 enemies and reports frame cost and memory.

    tools/scale-run.py                    5, 50 and 200 enemies, the optimised build
    tools/scale-run.py --enemies 5 50     other crowd sizes

Each size is Level1 with its three enemies replaced by N of the same template, spread over the
arena on the three sides the roster knows (front, right, left), and a NavigationSettings whose
agent cap holds them all. The autopilot plays that level to its end: a size whose level does not
complete within --level-timeout game seconds (120) fails (exit status 1). Reported per size: frames and game seconds the level took, the mean
wall time of a frame, and the peak resident size.
"""
import argparse
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def scene_with(enemies):
    with open(os.path.join(ROOT, "assets/scenes/Level1.json")) as f:
        scene = json.load(f)
    placed = [o for o in scene["objects"] if o.get("template") == "Enemy"]
    sides = {"frontSideNPCList": [], "rightSideNPCList": [], "leftSideNPCList": []}
    objects = [o for o in scene["objects"] if o.get("template") != "Enemy"]
    names = list(sides)
    for i in range(enemies):
        side = i % 3
        model = json.loads(json.dumps(placed[side]))
        row, col = divmod(i // 3, 10)
        # Each side's crowd stands in rows behind its first enemy, away from the player.
        x, _, z = model["position"]
        offset = (col - 4.5) * 1.2
        depth = row * 1.2
        if side == 0:
            model["position"] = [offset, 0, min(z + depth, 15), ]
        elif side == 1:
            model["position"] = [min(x + depth, 15), 0, max(min(2 + offset, 15), -15)]
        else:
            model["position"] = [max(x - depth, -15), 0, max(min(2 + offset, 15), -15)]
        model["id"] = f"enemy_{i}"
        # Distinct within a side: the first to reach the spot holds the others back.
        model["overrides"]["components"]["NPCMoveTowards"]["agentID"] = i // 3
        model["overrides"]["name"] = f"Enemy{i}"
        sides[names[side]].append(model["id"])
        objects.append(model)
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "NPCBehaviour":
                c["fields"].update(sides)
    objects.insert(0, {"name": "Navigation", "components": [
        {"type": "NavigationSettings", "fields": {"maxAgents": max(128, enemies + 8)}}]})
    scene["objects"] = objects
    return scene


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--enemies", type=int, nargs="+", default=[5, 50, 200])
    parser.add_argument("--boxing", default=os.path.join(ROOT, "build/default/app/boxing"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--level-timeout", type=int, default=120, help="game seconds a level may take")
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
        command = ["/usr/bin/time", "-f", "maxrss %M", args.boxing, "--autoplay", "--levels", "1", "--scene", name,
                   "--assets", assets, "--data-dir", data, "--seed", str(args.seed), "--level-timeout", str(args.level_timeout)]
        start = time.monotonic()
        run = subprocess.run(command, capture_output=True, text=True)
        wall = time.monotonic() - start
        done = re.search(r"level completed: level \d+, score \S+, ([\d.]+) game seconds", run.stdout)
        frames = re.search(r"played \d+ levels in (\d+) frames", run.stdout)
        rss = re.search(r"maxrss (\d+)", run.stderr)
        deaths = re.findall(r"^death: (\d+) of (\d+)", run.stdout, re.M)
        ok = run.returncode == 0 and done and frames
        if ok:
            f = int(frames.group(1))
            print(f"  {n:4d} enemies: level completed in {float(done.group(1)):.1f} game s, {f} frames,"
                  f" {1000.0 * wall / f:.3f} ms a frame, peak {int(rss.group(1)) / 1024:.1f} MiB")
        else:
            failed = True
            last = deaths[-1] if deaths else ("0", "?")
            # A level that times out ran its whole allowance of frames.
            f = args.level_timeout * 60
            print(f"  {n:4d} enemies: FAILED (exit {run.returncode}, {last[0]} of {last[1]} down),"
                  f" about {1000.0 * wall / f:.3f} ms a frame, peak {int(rss.group(1)) / 1024 if rss else 0:.1f} MiB")
            for line in (run.stdout + run.stderr).strip().splitlines()[-6:]:
                print("      " + line)
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
