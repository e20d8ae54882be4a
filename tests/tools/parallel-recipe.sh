#!/usr/bin/env bash
# The README's GNU parallel recipe for sweeps beyond one machine, run as written with this
# machine as the host (-S 2/:, two shards at once) on a shorter match list: the merged report
# must be the report of one run of the whole list, and the match lines its lines.
#   parallel-recipe.sh README BINARY_DIR
set -euo pipefail
readme=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bin=$(cd "$2" && pwd)
command -v parallel >/dev/null || { echo "GNU parallel is missing: run scripts/setup" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work" /tmp/tallgrass-shard-recipe-$$-*' EXIT
# The block that starts with "parallel -k", to its closing fence.
recipe=$(awk '/^```sh$/ { block = ""; inside = 1; next } /^```$/ { if (inside && block ~ /^parallel -k/) print block; inside = 0; next } inside { block = block $0 "\n" }' "$readme")
[ -n "$recipe" ] || { echo "no parallel recipe in $readme" >&2; exit 1; }
matches=48
recipe=${recipe//-S 1\/host-a,1\/host-b/-S 2\/:}
recipe=${recipe//--matches 100000/--matches $matches}
recipe=${recipe//\/tmp\/tallgrass-shard\{\}/\/tmp\/tallgrass-shard-recipe-$$-\{\}}
cd "$work"
echo "$recipe"
PATH="$bin:$PATH" bash -euo pipefail -c "$recipe" 2> recipe.err || { cat recipe.err >&2; exit 1; }
"$bin/tallgrass" --headless --autoplay --matches $matches --seed 7 --report one.json --data-dir "$work/one-data" > one.txt
cmp balance.json one.json || { echo "the merged report differs from one run's" >&2; diff balance.json one.json >&2; exit 1; }
diff <(grep '^match ' lines.txt) <(grep '^match ' one.txt) || { echo "the match lines differ from one run's" >&2; exit 1; }
echo "the recipe's merged report and match lines are one run's ($(grep -c '^match ' lines.txt) matches)"
