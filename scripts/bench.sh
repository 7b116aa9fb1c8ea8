#!/usr/bin/env bash
# Measures the interpreter against its peers on the benchmark programs
# (BENCH_DIR, by default ../shared/bench beside the checkout): every
# workload RUNS times after one warm-up run, one table row per peer and
# workload with the median, least and most wall seconds, the median peak
# resident memory and whether every run gave the expected checksum line.
#   scripts/bench.sh [WORKLOAD...]        (default: B0 B1 B2 B3 B4h B5 B5s B6)
#   PEERS="native exe lua luajit python" RUNS=5 scripts/bench.sh B1 B3
# Peers: native (build/native/app/tivar), exe (build/win32/app/tivar.exe
# under Wine, on the test display and prefix of scripts/env.sh; its row
# "work" is its median less its B0 median), lua (lua5.4), luajit (its
# interpreter alone: luajit -joff), python (python3).
# Memory: GNU time's maximum resident set; for tivar.exe, which Wine starts
# as a process of its own (its command line starts with the exe's path),
# VmHWM sampled from /proc every 10 ms.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
BENCH_DIR=$(cd "${BENCH_DIR:-$TIVAR_ROOT/../shared/bench}" && pwd) || exit 1
RUNS=${RUNS:-5}
PEERS=${PEERS:-"native exe lua luajit python"}
NATIVE=${NATIVE:-$TIVAR_ROOT/build/native/app/tivar}
EXE=${EXE:-$TIVAR_ROOT/build/win32/app/tivar.exe}
workloads=("$@")
((${#workloads[@]})) || workloads=(B0 B1 B2 B3 B4h B5 B5s B6)

work=$(mktemp -d /tmp/tivar-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# The program of a workload in the language, and the peers' program and argument.
program() {
    case $1 in
    B0) echo B0_empty ;; B1) echo B1_arith ;; B2) echo B2_text ;; B3) echo B3_calls ;;
    B4) echo B4_array ;; B4h) echo B4h_array_500k ;; B5) echo B5_table ;; B5s) echo B5s_table_10k ;;
    B6) echo B6_dates ;;
    esac
}
peer_program() {
    case $1 in
    B4h) echo "B4_array 500000" ;; B5s) echo "B5_table data/table_10k.txt" ;; *) program "$1" ;;
    esac
}

# Largest VmHWM (KiB) of the newest process whose command line matches $1, while it lives.
sample_peak() {
    local pid= peak=0 v i
    for ((i = 0; i < 1000; i++)); do
        pid=$(pgrep -n -f "$1") && break
        sleep 0.01
    done
    [[ -n $pid ]] || { echo 0; return; }
    while [[ -r /proc/$pid/status ]]; do
        v=$(awk '/^VmHWM:/{print $2}' "/proc/$pid/status" 2>/dev/null)
        [[ -n $v && $v -gt $peak ]] && peak=$v
        sleep 0.01
    done
    echo "$peak"
}

# The interpreter command of a peer interpreter.
interpreter() {
    case $1 in
    lua) echo lua5.4 ;; luajit) echo luajit ;; python) echo python3 ;;
    esac
}

# One run: sets WALL (s), PEAK (KiB), OUT (the checksum line).
run_once() {
    local peer=$1 b=$2 prog args sampler= t0 t1
    prog=$(program "$b")
    read -r -a args <<<"$(peer_program "$b")"
    local cmd=()
    case $peer in
    native) cmd=("$NATIVE" "$prog.v") ;;
    exe) cmd=(env LC_ALL="$TIVAR_LOCALE" wine "$EXE" "$prog.v") ;;
    lua) cmd=(lua5.4 "$BENCH_DIR/lua/${args[0]}.lua" "${args[@]:1}") ;;
    luajit) cmd=(luajit -joff "$BENCH_DIR/lua/${args[0]}.lua" "${args[@]:1}") ;;
    python) cmd=(python3 "$BENCH_DIR/python/${args[0]}.py" "${args[@]:1}") ;;
    esac
    rm -f out.txt
    if [[ $peer == exe ]]; then
        sample_peak "^[^ ]*tivar\\.exe $prog\\.v" >peak.txt &
        sampler=$!
    fi
    t0=$(date +%s%N)
    /usr/bin/time -f "%M" -o time.txt "${cmd[@]}" >stdout.txt 2>/dev/null
    t1=$(date +%s%N)
    WALL=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    PEAK=$(tail -n 1 time.txt)
    if [[ -n $sampler ]]; then
        wait "$sampler"
        PEAK=$(<peak.txt)
    fi
    case $peer in
    native | exe) OUT=$(tr -d '\r' <out.txt 2>/dev/null) ;;
    *) OUT=$(tr -d '\r' <stdout.txt | head -n 1) ;;
    esac
}

median() { sort -g | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }'; }

# Each peer's programs in a folder of its own: UTF-8 for the native runner,
# code page 1251 for tivar.exe.
peers=()
for peer in $PEERS; do
    case $peer in
    native) [[ -x $NATIVE ]] || { echo "no $NATIVE (scripts/build.sh native)" >&2; continue; } ;;
    exe)
        [[ -f $EXE ]] || { echo "no $EXE (scripts/build.sh win32)" >&2; continue; }
        tivar_display_start && tivar_wineserver_start
        ;;
    lua | luajit | python)
        command -v "$(interpreter "$peer")" >/dev/null || { echo "no $(interpreter "$peer")" >&2; continue; } ;;
    *) echo "unknown peer $peer (native exe lua luajit python)" >&2; continue ;;
    esac
    mkdir -p "$peer"
    ln -sfn "$BENCH_DIR/data" "$peer/data"
    for f in "$BENCH_DIR"/tivar/*.v; do
        if [[ $peer == exe ]]; then iconv -f UTF-8 -t CP1251 "$f" >"$peer/$(basename "$f")"; else cp "$f" "$peer/"; fi
    done
    peers+=("$peer")
done

# The runs of one workload take turns among the peers, so that a machine
# that gets slower or faster meanwhile changes every peer's figures alike.
declare -A walls peaks ok b0
for b in "${workloads[@]}"; do
    want=$(<"$BENCH_DIR/expected/$b.txt")
    for peer in "${peers[@]}"; do walls[$peer]= peaks[$peer]= ok[$peer]=yes; done
    for ((i = 0; i <= RUNS; i++)); do
        for peer in "${peers[@]}"; do
            (cd "$peer" && run_once "$peer" "$b" && printf '%s\n%s\n%s\n' "$WALL" "$PEAK" "$OUT") >result.txt
            { read -r WALL; read -r PEAK; read -r OUT; } <result.txt
            [[ $OUT == "$want" ]] || ok[$peer]="NO (got: $OUT)"
            ((i == 0)) && continue  # the warm-up run
            walls[$peer]+="$WALL " peaks[$peer]+="$PEAK "
        done
    done
    for peer in "${peers[@]}"; do
        read -r -a w <<<"${walls[$peer]}"
        read -r -a m <<<"${peaks[$peer]}"
        med=$(printf '%s\n' "${w[@]}" | median)
        lo=$(printf '%s\n' "${w[@]}" | sort -g | head -n 1)
        hi=$(printf '%s\n' "${w[@]}" | sort -g | tail -n 1)
        peak=$(printf '%s\n' "${m[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')
        [[ $b == B0 ]] && b0[$peer]=$med
        extra=
        [[ $peer == exe && -n ${b0[exe]:-} && $b != B0 ]] &&
            extra=$(awk -v m="$med" -v z="${b0[exe]}" 'BEGIN { printf "work %.3f", m - z }')
        printf '%-7s %-4s %7s %7s %7s %7s MiB  %s %s\n' "$peer" "$b" "$med" "$lo" "$hi" "$peak" "${ok[$peer]}" "$extra"
    done
done
