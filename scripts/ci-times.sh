#!/usr/bin/env bash
# Runs each argument as a shell command, one after the other, and prints each one's wall time
# and status at the end, with the total. Every command runs even after one failed; the exit
# status is the first failure's, or 0.
#   bash scripts/ci-times.sh "bash scripts/test.sh" "bash tests/install/deb.sh" ...
# .ci/run runs its steps through this. Without arguments it times .ci/run's own steps.
set -uo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || exec bash .ci/run
lines=() first_failure=0 started_all=$(date +%s)
for step in "$@"; do
    echo "=== $step"
    started=$(date +%s)
    bash -c "$step"
    status=$?
    elapsed=$(($(date +%s) - started))
    lines+=("$(awk -v s="$elapsed" -v step="$step" -v status="$status" \
        'BEGIN { printf "%6d s %6.1f min  %s%s", s, s / 60, step, status == 0 ? "" : "  (status " status ")" }')")
    [ "$status" = 0 ] || [ "$first_failure" != 0 ] || first_failure=$status
done
total=$(($(date +%s) - started_all))
echo "=== wall time per step"
printf '%s\n' "${lines[@]}"
awk -v s="$total" 'BEGIN { printf "%6d s %6.1f min  total\n", s, s / 60 }'
exit "$first_failure"
