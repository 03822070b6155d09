#!/usr/bin/env bash
# Runs the kelda tool on good and bad input and checks its exit codes and messages.
#   kelda_cli_test.sh KELDA WORKDIR
set -u
kelda=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0

# expect CODE PATTERN COMMAND...: the command exits with CODE and its output matches PATTERN
expect() {
    local code=$1 pattern=$2
    shift 2
    local output status
    output=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$code" ] || ! grep -qE -- "$pattern" <<<"$output"; then
        echo "FAILED: $* -> exit $status (wanted $code, /$pattern/)"
        echo "$output" | head -5
        failures=$((failures + 1))
    fi
}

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

expect 0 "positions: 4" "$kelda" info quad.obj
expect 0 "4 boundary, 0 solid" "$kelda" info quad.obj
expect 0 "" "$kelda" subdivide quad.obj out.obj
expect 0 "positions: 9" "$kelda" info out.obj
expect 0 "submesh 0: 16 faces" bash -c "'$kelda' subdivide quad.obj twice.obj --iterations 2 --boundary fixCorners && '$kelda' info twice.obj"
grep -q "^v 0 0 0$" twice.obj || { echo "FAILED: fixCorners moved the corner"; failures=$((failures + 1)); }

expect 1 "range.obj:4: position index 4 out of range" "$kelda" info range.obj
expect 1 "short.obj:3: a face needs at least three corners" "$kelda" subdivide short.obj x.obj
expect 1 "malformed.obj:2: expected a number, found 'x'" "$kelda" subdivide malformed.obj x.obj
expect 1 "missing.obj: cannot be read" "$kelda" info missing.obj
expect 1 "cannot be written" "$kelda" subdivide quad.obj /nonexistent/dir/out.obj

expect 2 "Usage" "$kelda"
expect 2 "Usage" "$kelda" subdivide quad.obj
expect 2 "Usage" "$kelda" subdivide quad.obj out.obj --boundary sideways
expect 2 "Usage" "$kelda" subdivide quad.obj out.obj --iterations 9
expect 2 "Usage" "$kelda" subdivide quad.obj out.obj --iterations many
expect 2 "Usage" "$kelda" explode quad.obj
expect 0 "Usage" "$kelda" --help

[ "$failures" -eq 0 ] && echo "kelda cli: all passed"
exit "$failures"
