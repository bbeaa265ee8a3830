#!/usr/bin/env bash
# The journals of the eight ready-made programs, each in its scene with seeds 1 to 3 for two
# minutes of brick time, byte for byte as recorded in the digests: a change to the simulation that
# moves any call, event or pose of them shows here, however fast it made the simulation. A change
# meant to move them records the digests anew with --record, and says why in its commit.
# Usage: runner_ready_made_journals.sh <kiwa-brick-run> <programs folder> <digests> [--record]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/runner_checks.sh"
runner=$1
programs=$2
digests=$3
work_in_own_folder

# Each program in the scene Kiwa's teachers use it in.
declare -A scene=([twice_forward]=arena [square]=arena [obstacle]=arena [sheet]=sheet
    [track_right]=track [track_either_way]=track [two_sensor_track]=line [green_bar]=bars)
for program in "${!scene[@]}"; do
    for seed in 1 2 3; do
        "$runner" --load "$programs/$program.calls" --scene "${scene[$program]}" --seed "$seed" \
            --run-ms 120000 --journal "$program.$seed.journal" >/dev/null 2>err ||
            fail "$program, seed $seed: $(cat err)"
    done
done
if [ "${4:-}" = "--record" ]; then
    sha256sum -- *.journal >"$digests"
    exit 0
fi
sha256sum --check --strict --quiet "$digests" ||
    fail "a journal above differs from the one recorded: the simulation moved a call, event or pose"
[ "$(ls -- *.journal | wc -l)" -eq "$(wc -l <"$digests")" ] || fail "the digests name other journals"
echo "PASS: the 24 journals are the ones recorded"
