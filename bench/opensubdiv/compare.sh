#!/usr/bin/env bash
# One Catmull-Clark step of Kelda beside OpenSubdiv's on the same tori, pinned to one core. Every
# case runs in a fresh process (what an earlier, larger case left in the allocator would otherwise
# flatter the next), the two programs in turn, round after round, so that both see the same machine;
# prints the median processor time of each (the machine may be shared) and their ratio.
#   compare.sh BIN_DIR [CORE] [ROUNDS]
set -euo pipefail
bin=$1
core=${2:-0}
rounds=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for round in $(seq "$rounds"); do
    for pentagon in 0 1; do
        for faces in 10000 100000 1000000; do
            case="$faces/$pentagon"
            taskset -c "$core" "$bin/kelda_subdivide" --benchmark_filter="BM_SubdividePositions/$case\$" \
                --benchmark_repetitions=3 --benchmark_format=json >"$work/kelda-$round-$faces-$pentagon.json"
            taskset -c "$core" "$bin/opensubdiv_subdivide" --benchmark_filter="BM_OpenSubdivUniform/$case\$" \
                --benchmark_repetitions=3 --benchmark_format=json >"$work/osd-$round-$faces-$pentagon.json"
        done
    done
done 2>/dev/null
python3 - "$work" <<'PY'
import glob, json, os, statistics, sys
times = {}
for path in glob.glob(sys.argv[1] + "/*.json"):
    side = os.path.basename(path).split("-")[0]
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        faces, pentagon = (int(a) for a in b["name"].split("/")[1:3])
        times.setdefault((pentagon, faces), {}).setdefault(side, []).append(b["cpu_time"])
print(f"{'faces':>8} {'pentagon':>8} {'kelda ms':>10} {'osd ms':>10} {'ratio':>6}")
for (pentagon, faces), sides in sorted(times.items()):
    k, o = statistics.median(sides["kelda"]), statistics.median(sides["osd"])
    print(f"{faces:>8} {pentagon:>8} {k:>10.3f} {o:>10.3f} {k / o:>6.2f}")
PY
