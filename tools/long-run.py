#!/usr/bin/env python3
"""The autopilot plays level after level in one process under the sanitizer build.

    tools/long-run.py                  20 levels (the full run)
    tools/long-run.py --levels 4       a shortened run (what CI runs)

Fails on a non-zero exit (a crash, or a leak reported at exit), a sanitizer report, an error-level
log line, memory that grows level over level (the resident size when the last level completes at
most 8 MiB and 5% above the size when level 2 completed; the sanitizer's quarantine is kept small so
that freed memory is not counted as grown), or progress that does not read back: a second run on
the same data folder must start at the level after the last one played.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRESCRIBED_ERRORS = []
MIB = 1024 * 1024


def resident(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def fault(line):
    if "Sanitizer" in line or "runtime error" in line:
        return True
    return line.startswith("[error]") and not any(p in line for p in PRESCRIBED_ERRORS)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--levels", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--boxing", default=os.path.join(ROOT, "build/sanitize/app/boxing"))
    args = parser.parse_args()
    data = tempfile.mkdtemp(prefix="boxing-long-run-")
    env = dict(os.environ,
               ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=4:" + os.environ.get("ASAN_OPTIONS", ""),
               UBSAN_OPTIONS="print_stacktrace=1:" + os.environ.get("UBSAN_OPTIONS", ""))
    command = [args.boxing, "--autoplay", "--levels", str(args.levels), "--seed", str(args.seed), "--data-dir", data]
    print(f"long run: {args.levels} levels, {args.boxing}")
    run = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    sizes = {}
    problems = []
    lines = []
    for line in run.stdout:
        lines.append(line.rstrip())
        m = re.match(r"level completed: level (\d+)", line)
        if m:
            sizes[int(m.group(1))] = resident(run.pid)
        if fault(line):
            problems.append(line.rstrip())
    status = run.wait()
    if status != 0:
        problems.append(f"exit status {status}: " + " | ".join(lines[-5:]))
    played = len(sizes)
    if played != args.levels:
        problems.append(f"{played} of {args.levels} levels completed")
    for level in sorted(sizes):
        print(f"  level {level}: {sizes[level] / MIB:.1f} MiB resident")
    if 2 in sizes and args.levels in sizes and args.levels > 2:
        first, last = sizes[2], sizes[args.levels]
        grown = last - first
        print(f"  grown from level 2 to level {args.levels}: {grown / MIB:+.2f} MiB ({100.0 * grown / first:+.2f}%)")
        if grown > 8 * MIB or grown > 0.05 * first:
            problems.append(f"memory grew by {grown / MIB:.2f} MiB from level 2 to level {args.levels}")

    # Progress reads back: the next run starts on the level after the last one played.
    again = subprocess.run([args.boxing, "--autoplay", "--levels", "1", "--data-dir", data], capture_output=True,
                           text=True, env=env)
    started = re.findall(r"^level started: level (\d+)", again.stdout, re.M)
    if again.returncode != 0 or not started or int(started[0]) != played + 1:
        problems.append(f"the next run started on level {started[0] if started else '-'} (exit {again.returncode}),"
                        f" not {played + 1}")
    problems += [line for line in (again.stdout + again.stderr).splitlines() if fault(line)]

    print(f"long run: {played} levels played, {len(problems)} problems")
    for p in problems[:20]:
        print("  " + p)
    if not problems:
        subprocess.run(["rm", "-rf", data])
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
