#!/usr/bin/env python3
"""Runs scripts/balance over a stand-in for the game that writes made-up traces: the figures per layout
come out of those traces, every layout and seed is played once on a data folder of its own, and a run
that fails or ends no match is named and makes the exit code 1 without spoiling the other figures."""
import json
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "balance")

# The stand-in game: plays the match the table gives its --level and --seed, and books the call.
FAKE = r'''#!/usr/bin/env python3
import json, os, sys
args = {}
argv = sys.argv[1:]
for i, a in enumerate(argv):
    if a.startswith("--") and i + 1 < len(argv) and not argv[i + 1].startswith("--"):
        args[a] = argv[i + 1]
folder = os.path.dirname(os.path.abspath(__file__))
data = args["--data-dir"]
if os.listdir(data):
    sys.exit("data folder already used: " + data)
open(os.path.join(data, "prefs.sqlite"), "w").close()
with open(os.path.join(folder, "calls.log"), "a") as log:
    log.write(json.dumps([args["--level"], args["--seed"], data, "--headless" in argv, "--autoplay" in argv])
              + "\n")
plan = json.load(open(os.path.join(folder, "plan.json")))
kind = plan[args["--level"] + "/" + args["--seed"]]
if kind == "crash":
    sys.exit("bombtag: it broke")
with open(args["--trace"], "w") as trace:
    for line in plan["traces"][kind]:
        trace.write((line if isinstance(line, str) else json.dumps(line)) + "\n")
'''


def ev(t, event, **fields):
    return dict({"t": t, "frame": int(t * 60), "event": event}, **fields)


OPENING = [ev(0.0167, "level_built", level=1, real_level=1), ev(0.5, "ui_state", value="MainMenu"),
           ev(1.0, "scene_state", value="InGame")]
CLOSING = [ev(30.0, "scene_state", value="MainMenu")]
TRACES = {
    "won": OPENING + [ev(3.0, "carrier", who="Bot1", by="pickup"), ev(5.0, "carrier", who="Bot2", by="pass"),
                      ev(9.5, "explode", victims=["Bot1", "Bot2"]), ev(9.5, "kill", who="Bot1"),
                      ev(9.5, "kill", who="Bot2"), ev(11.0, "win"), ev(11.0, "scene_state", value="WinStage")]
    + CLOSING,
    # The first blast takes a bot and the player together.
    "blown_first": OPENING + [ev(3.0, "carrier", who="Bot1", by="pickup"),
                              ev(6.5, "explode", victims=["Bot1", "RagdollDummy"]), ev(6.5, "kill", who="Bot1"),
                              ev(6.5, "kill", who="RagdollDummy"), ev(8.0, "die"),
                              ev(8.0, "scene_state", value="DeadStage")] + CLOSING,
    "blown_later": OPENING + [ev(3.0, "carrier", who="Bot1", by="pickup"), ev(4.0, "carrier", who="Bot2", by="pass"),
                              ev(5.0, "carrier", who="Bot1", by="pass"), ev(8.0, "explode", victims=["Bot1", "Bot2"]),
                              ev(8.0, "kill", who="Bot1"), ev(8.0, "kill", who="Bot2"),
                              ev(18.0, "explode", victims=["RagdollDummy", "Bot3"]),
                              ev(18.0, "kill", who="RagdollDummy"), ev(18.0, "kill", who="Bot3"), ev(21.0, "die"),
                              ev(21.0, "scene_state", value="DeadStage")] + CLOSING,
    # Off the edge before any blast: a fall, and the player out first.
    "fell": OPENING + [ev(4.0, "die"), ev(4.0, "scene_state", value="DeadStage")] + CLOSING,
    "unfinished": OPENING + [ev(3.0, "carrier", who="Bot1", by="pickup")],
    "garbled": OPENING + ["not an event"],
}
PLAN = {"1/1": "won", "1/2": "blown_first", "2/1": "fell", "2/2": "blown_later", "3/1": "won", "3/2": "won",
        "4/1": "crash", "4/2": "won", "5/1": "unfinished", "5/2": "blown_later", "5/3": "garbled"}
EXPECTED = {
    "1": {"matches": 2, "win_rate": 50.0, "mean_seconds": 8.5, "explosions": 1.0, "passes": 0.5, "falls": 0,
          "first_victim": 50.0},
    "2": {"matches": 2, "win_rate": 0.0, "mean_seconds": 11.5, "explosions": 1.0, "passes": 1.0, "falls": 1,
          "first_victim": 50.0},
    "3": {"matches": 2, "win_rate": 100.0, "mean_seconds": 10.0, "explosions": 1.0, "passes": 1.0, "falls": 0,
          "first_victim": 0.0},
    "4": {"matches": 1, "win_rate": 100.0, "mean_seconds": 10.0, "explosions": 1.0, "passes": 1.0, "falls": 0,
          "first_victim": 0.0, "failed": 1},
    "5": {"matches": 1, "win_rate": 0.0, "mean_seconds": 20.0, "explosions": 2.0, "passes": 2.0, "falls": 0,
          "first_victim": 0.0, "failed": 1},
}


def run(folder, *args):
    return subprocess.run([sys.executable, SCRIPT, *args, "--bombtag", os.path.join(folder, "bombtag")],
                          capture_output=True, text=True)


def main():
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        game = os.path.join(folder, "bombtag")
        with open(game, "w") as out:
            out.write(FAKE)
        os.chmod(game, 0o755)
        with open(os.path.join(folder, "plan.json"), "w") as out:
            json.dump(dict(PLAN, traces=TRACES), out)

        done = run(folder, "2", "--json", "--jobs", "3")
        if done.returncode != 1:
            faults.append("exit code %d with two runs failing, wanted 1" % done.returncode)
        for named in ("layout 4 seed 1", "layout 5 seed 1"):
            if named not in done.stderr:
                faults.append("the failed run %r is not named: %r" % (named, done.stderr))
        try:
            report = json.loads(done.stdout)
        except ValueError:
            report = {}
            faults.append("--json printed no JSON object: %r" % done.stdout)
        if report.get("matches_per_layout") != 2:
            faults.append("matches_per_layout: %r" % report.get("matches_per_layout"))
        for layout, wanted in EXPECTED.items():
            got = report.get("layouts", {}).get(layout)
            if got != wanted:
                faults.append("layout %s: %r, wanted %r" % (layout, got, wanted))

        with open(os.path.join(folder, "calls.log")) as log:
            calls = [json.loads(line) for line in log]
        played = sorted((int(level), int(seed)) for level, seed, _, _, _ in calls)
        if played != [(level, seed) for level in range(1, 6) for seed in (1, 2)]:
            faults.append("layouts and seeds played: %r" % played)
        if len({data for _, _, data, _, _ in calls}) != len(calls):
            faults.append("two runs shared a data folder")
        if not all(headless and autoplay for _, _, _, headless, autoplay in calls):
            faults.append("a run was not headless and autoplayed")

        # Some layouts only, as a table.
        done = run(folder, "2", "--layouts", "3,1")
        rows = [line.split() for line in done.stdout.splitlines() if line[:6].strip().isdigit()]
        if done.returncode != 0 or [row[0] for row in rows] != ["1", "3"] or rows[1][2] != "100.0":
            faults.append("--layouts 3,1: exit %d, rows %r" % (done.returncode, rows))

        # A trace that is not JSON lines fails its run alone.
        done = run(folder, "3", "--layouts", "5", "--json")
        got = json.loads(done.stdout or "{}").get("layouts", {}).get("5", {})
        if done.returncode != 1 or "layout 5 seed 3" not in done.stderr or got.get("failed") != 2 or \
                got.get("matches") != 1:
            faults.append("a garbled trace: exit %d, %r, %r" % (done.returncode, got, done.stderr))

        for bad in (["0"], ["2", "--layouts", "6"], ["2", "--layouts", "x"], ["2", "--jobs", "0"]):
            done = run(folder, *bad)
            if done.returncode != 2 or "balance" not in done.stderr:
                faults.append("%r: exit %d, wanted a usage error" % (bad, done.returncode))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
