#!/usr/bin/env bash
# The Windows programs need only Windows' own DLLs, and at their start load only those the
# program without Word needs (ADVAPI32, KERNEL32, msvcrt): the COM, window, shell and hashing
# DLLs are delay-loaded, since under Wine loading them costs more than the rest of the start.
#   imports.sh OBJDUMP PROGRAM.exe...
set -uo pipefail
objdump=$1
shift
system='^(advapi32|bcrypt|gdi32|kernel32|msvcrt|ole32|oleaut32|shell32|user32)\.dll$'
at_start='^(advapi32|kernel32|msvcrt)\.dll$'
failures=0
for program in "$@"; do
    while read -r dll; do
        [[ ${dll,,} =~ $at_start ]] || { echo "FAILED: $(basename "$program") loads $dll at its start"; failures=$((failures + 1)); }
    done < <("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p')
    while read -r dll; do
        [[ ${dll,,} =~ $system ]] || { echo "FAILED: $(basename "$program") names $dll, not a DLL of Windows' own"; failures=$((failures + 1)); }
    done < <(strings -a "$program" | grep -iE '^[a-z0-9_]+\.dll$' | sort -u)
done
[ "$failures" = 0 ] && echo "$# programs: system DLLs only, three at the start"
[ "$failures" = 0 ]
