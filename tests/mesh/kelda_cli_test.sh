#!/usr/bin/env bash
# Runs the kelda tool on good, bad and oversized input and checks its exit codes, messages and files.
#   kelda_cli_test.sh KELDA KELDA_PLAIN WORKDIR
# KELDA_PLAIN is the same tool built without sanitizers (or KELDA itself), for the rows that run
# under an address-space limit.
set -u
export kelda=$1
kelda_plain=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0

cat >quad.obj <<'OBJ'
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
f 1 2 3 4
OBJ
printf 'v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n' >range.obj
printf 'v 0 0 0\nv 1 0 0\nf 1 2\n' >short.obj
printf 'v 0 0 0\nv 1 x 0\n' >malformed.obj
# finite points whose face point is beyond the float range
printf 'v 3e38 0 0\nv 3e38 1 0\nv 3e38 1 1\nv 3e38 0 1\nf 1 2 3 4\n' >huge.obj
# a grid of n x n quads
grid() {
    awk -v n="$1" 'BEGIN {
        for (y = 0; y <= n; y++) for (x = 0; x <= n; x++) printf "v %d %d 0\n", x, y
        for (y = 0; y < n; y++) for (x = 0; x < n; x++) {
            a = y * (n + 1) + x + 1
            printf "f %d %d %d %d\n", a, a + 1, a + n + 2, a + n + 1
        }
    }'
}
grid 200 >grid200.obj
grid 1000 >grid1000.obj
# 40,000 triangles around one hub position, closed into a disc; in hubseam.obj every triangle has
# its own texture coordinates at the hub, so the hub position carries 40,000 vertices
awk 'BEGIN {
    n = 40000; print "v 0 0 0"
    for (i = 0; i < n; i++) printf "v %.6f %.6f 0\n", cos(6.2831853 * i / n), sin(6.2831853 * i / n)
    for (i = 0; i < n; i++) printf "f 1 %d %d\n", i + 2, (i + 1) % n + 2
}' >fan.obj
awk 'BEGIN {
    n = 40000; print "v 0 0 0"
    for (i = 0; i < n; i++) printf "v %.6f %.6f 0\nvt %d 0\n", cos(6.2831853 * i / n), sin(6.2831853 * i / n), i
    for (i = 0; i < n; i++) printf "f 1/%d %d/1 %d/1\n", i + 1, i + 2, (i + 1) % n + 2
}' >hubseam.obj
echo "an older result" >kept.obj

# Each row: which tool runs it (any, or plain where it runs under an address-space limit), the exit
# code, a pattern the output must match, and the command, run by bash in the work folder.
while IFS='|' read -r who code pattern command; do
    [ -z "$who" ] || [ "${who:0:1}" = "#" ] && continue
    tool=$kelda
    [ "$who" = plain ] && tool=$kelda_plain
    output=$(kelda=$tool bash -c "$command" 2>&1)
    status=$?
    if [ "$status" -ne "$code" ] || ! grep -qE -- "$pattern" <<<"$output"; then
        echo "FAILED: $command -> exit $status (wanted $code, /$pattern/)"
        echo "$output" | head -5
        failures=$((failures + 1))
    fi
done <<'TABLE'
any|0|positions: 4|"$kelda" info quad.obj
any|0|4 boundary, 0 solid|"$kelda" info quad.obj
any|0|^$|"$kelda" subdivide quad.obj out.obj
any|0|positions: 9|"$kelda" info out.obj
any|0|submesh 0: 16 faces|"$kelda" subdivide quad.obj twice.obj --iterations 2 --boundary fixCorners && "$kelda" info twice.obj
any|0|^v 0 0 0$|cat twice.obj
# bad files and arguments
any|1|range.obj:4: position index 4 out of range|"$kelda" info range.obj
any|1|short.obj:3: a face needs at least three corners|"$kelda" subdivide short.obj x.obj
any|1|malformed.obj:2: expected a number, found 'x'|"$kelda" subdivide malformed.obj x.obj
any|1|missing.obj: cannot be read|"$kelda" info missing.obj
any|1|cannot be written|"$kelda" subdivide quad.obj /nonexistent/dir/out.obj
any|2|Usage|"$kelda"
any|2|Usage|"$kelda" subdivide quad.obj
any|2|Usage|"$kelda" subdivide quad.obj out.obj --boundary sideways
any|2|Usage|"$kelda" subdivide quad.obj out.obj --iterations 9
any|2|Usage|"$kelda" subdivide quad.obj out.obj --iterations many
any|2|Usage|"$kelda" explode quad.obj
any|0|Usage|"$kelda" --help
# results beyond the float range name the first bad vertex and leave the old output alone
any|1|huge.obj: cannot subdivide: the result leaves the float range: vertex 1 is \(inf, |"$kelda" subdivide huge.obj kept.obj
any|0|^an older result$|cat kept.obj && ! ls kept.obj.partial
# a write that fails halfway (the file size limit) keeps the old output whole and removes the rest
any|1|kept.obj: cannot be written|trap '' XFSZ; ulimit -f 1; "$kelda" subdivide quad.obj kept.obj --iterations 3
any|0|^an older result$|cat kept.obj && ! ls kept.obj.partial
# output that is not a regular file: written through, never replaced; a link to a file replaces its target
any|0|^ok$|ln -sf /dev/null devlink && "$kelda" subdivide quad.obj devlink && test -L devlink && test -c /dev/null && echo ok
any|1|fullink: cannot be written \(No space left on device\)|ln -sf /dev/full fullink && "$kelda" subdivide quad.obj fullink
any|0|^ok$|test -L fullink && test -c /dev/full && echo ok
any|0|^4$|rm -f pipe && mkfifo pipe && { timeout 10 cat pipe >piped.obj & } && "$kelda" subdivide quad.obj pipe && wait && test -p pipe && grep -c '^f' piped.obj
any|0|^4$|echo old >real.obj && ln -sf real.obj linked.obj && "$kelda" subdivide quad.obj linked.obj && test -L linked.obj && grep -c '^f' real.obj
any|0|^safe$|echo safe >victim.txt && ln -sf victim.txt planted.obj.partial && "$kelda" subdivide quad.obj planted.obj && cat victim.txt
# memory: refused before starting when the steps cannot fit, "not enough memory" when it runs out
any|1|grid200.obj: not enough memory for 8 iterations: they need about [0-9]+ MB|"$kelda" subdivide grid200.obj kept.obj --iterations 8
plain|1|grid200.obj: not enough memory for 5 iterations: they need about [0-9]+ MB, [0-9]+ MB is available|ulimit -v 400000; "$kelda" subdivide grid200.obj kept.obj --iterations 5
any|0|^an older result$|cat kept.obj
plain|1|^kelda: grid1000.obj: not enough memory$|ulimit -v 150000; "$kelda" info grid1000.obj
plain|0|submesh 0: 640000 faces|ulimit -v 400000; "$kelda" subdivide grid200.obj big.obj --iterations 2 && "$kelda" info big.obj
# a hub of 40,000 faces: every edge found and typed
any|0|edges: 40000 boundary, 40000 solid, 0 seam0, 0 seam1, 0 seam at both ends, 40000 back|"$kelda" info fan.obj
any|0|vertices: 80000|"$kelda" info hubseam.obj
any|0|edges: 40000 boundary, 0 solid, 1 seam0, 39999 seam1, 0 seam at both ends, 40000 back|"$kelda" info hubseam.obj
any|0|submesh 0: 120000 faces|"$kelda" subdivide hubseam.obj hub1.obj && "$kelda" info hub1.obj
TABLE

[ "$failures" -eq 0 ] && echo "kelda cli: all passed"
exit "$failures"
