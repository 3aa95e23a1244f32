#!/usr/bin/env bash
# Builds a synthetic large fiscal year 2015 for the benchmark, entirely inside Firebird:
#   bench/make_bench_year.sh [OUT_FDB] [--lines N]
# Default OUT_FDB: <build>/bench/dados/ARQ2015/JORB2015.FDB (a suite data folder, so a JORB.INI
# with Caminho_Base_Dados=<build>/bench/dados/ and Ano=2015 reaches it). Default N: 1,000,000
# journal lines over 12 months and 5 entities. The chart has 20,000 accounts (2,000 synthetic,
# 18,000 analytic) and every analytic account has a monthly balance for every entity and month.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVRO_BUILD_DIR:-$root/build}
out=""
lines=1000000
while [ $# -gt 0 ]; do
  case "$1" in
    --lines) lines=${2:?--lines needs a number}; shift 2 ;;
    --lines=*) lines=${1#--lines=}; shift ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    -*) echo "make_bench_year: unknown option $1" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
[[ "$lines" =~ ^[0-9]+$ ]] && [ "$lines" -ge 120 ] || { echo "make_bench_year: --lines must be a whole number of at least 120" >&2; exit 2; }
out=${out:-$build/bench/dados/ARQ2015/JORB2015.FDB}
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")

command -v isql-fb >/dev/null || { echo "make_bench_year: isql-fb is missing; run scripts/setup" >&2; exit 1; }
# The embedded engine keeps its lock files in /tmp/firebird, which only root and the firebird group
# may use once the server package is installed; anyone else gets a private folder.
if [ -z "${FIREBIRD_LOCK:-}" ] && ! { [ -d /tmp/firebird ] && [ -w /tmp/firebird ]; } && [ "$(id -u)" -ne 0 ]; then
  export FIREBIRD_LOCK="$build/bench/.firebird"
  mkdir -p "$FIREBIRD_LOCK"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"
start=$(date +%s.%N)

# Lines per entity and month, in debit/credit pairs; the remainder goes to the last month.
per_unit=$(( lines / 60 / 2 * 2 ))
last_extra=$(( (lines - per_unit * 60) / 10 * 2 ))
# (An odd number of leftover lines is dropped: every entry is one debit and one credit line.)

cat > "$work/create.sql" <<EOF
SET NAMES UTF8;
CREATE DATABASE '$out' USER 'KVTJORB8' PASSWORD 'wexu' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1252;
EOF
isql-fb -q -i "$work/create.sql"
# Asynchronous writes only while loading; the file is left with the engine's default again.
gfix -write async -user KVTJORB8 "$out"

isql() { isql-fb -q -bail -ch UTF8 -user KVTJORB8 "$@" "$out"; }
isql -i "$root/tests/fixtures/schema.sql"
isql -i "$root/bench/bench_year_chart.sql"

{
  echo "SET TERM ^ ;"
  for mes in $(seq 1 12); do
    extra=0
    [ "$mes" -eq 12 ] && extra=$last_extra
    sed -e "s/@MES@/$mes/g" -e "s/@PER_UNIT@/$per_unit/g" -e "s/@EXTRA@/$extra/g" \
      "$root/bench/bench_year_journal.sql"
    echo "COMMIT^"
  done
  for mes in $(seq 1 12); do
    sed -e "s/@MES@/$mes/g" "$root/bench/bench_year_balances.sql"
    echo "COMMIT^"
  done
  echo "SET TERM ; ^"
} > "$work/load.sql"
isql -i "$work/load.sql"
gfix -write sync -user KVTJORB8 "$out"

end=$(date +%s.%N)
counts=$(printf 'SET HEADING OFF;\nSELECT COUNT(*) FROM CONDIA_TCE;\nSELECT COUNT(*) FROM CONPLA_TCE;\nSELECT COUNT(*) FROM CONPLA_TCE_MES;\n' \
  | isql-fb -q -user KVTJORB8 "$out" | awk 'NF' | tr -s ' \n' ' ')
read -r n_lines n_accounts n_balances <<<"$counts"
printf 'make_bench_year: %s\n  %s journal lines, %s accounts, %s monthly balances, %s MB\n  built in %.1f s\n' \
  "$out" "$n_lines" "$n_accounts" "$n_balances" "$(( $(stat -c %s "$out") / 1048576 ))" \
  "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
