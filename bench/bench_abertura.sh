#!/bin/sh
# Start of the desktop program up to its login window, on one or more installations
# (for instance the companies of bench_lancamentos made with --lancamentos 10000 and
# 1000000): the program runs with no screen (offscreen platform) and closes itself the
# moment the login window is shown (TESORA_MEDE_ABERTURA). Prints, median of five runs,
# the time the program reports from its start to the window, the whole process (its
# loading included) and its processor time, beside the target. Never fails on time.
#
# Usage: bench/bench_abertura.sh [BUILD_DIR] DIR...
set -eu
build=${1:-build}
shift
[ $# -gt 0 ] || { echo "uso: $0 BUILD_DIR DIR..." >&2; exit 2; }
programa="$(cd "$build" && pwd)/src/tesora"
export QT_QPA_PLATFORM=offscreen TESORA_MEDE_ABERTURA=TEscolhaDoUsuario
mediana() { tr ' ' '\n' | grep -v '^$' | sort -n | sed -n 3p; }
echo "carga da máquina: $(cut -d' ' -f1-3 /proc/loadavg)"
for dir in "$@"; do
    janela="" processo="" cpu="" memoria=""
    for _ in 1 2 3 4 5; do
        saida=$(mktemp)
        t0=$(date +%s%N)
        /usr/bin/time -f "%U %S %M" -o "$saida.tempo" "$programa" "$dir" 2>"$saida" >/dev/null || true
        t1=$(date +%s%N)
        linha=$(grep '^abertura:' "$saida" || true)
        if [ -z "$linha" ]; then
            echo "$dir: a janela de entrada não apareceu:" >&2
            head -5 "$saida" >&2
            rm -f "$saida" "$saida.tempo"
            exit 1
        fi
        janela="$janela $(echo "$linha" | sed -n 's/.* em \([0-9]*\) ms.*/\1/p')"
        processo="$processo $(( (t1 - t0) / 1000000 ))"
        cpu="$cpu $(awk '{printf "%d", ($1 + $2) * 1000}' "$saida.tempo")"
        memoria="$memoria $(awk '{printf "%d", $3 / 1024}' "$saida.tempo")"
        rm -f "$saida" "$saida.tempo"
    done
    lancamentos=$(cat "$dir/bench_lancamentos.txt" 2>/dev/null || echo "?")
    echo "$dir ($lancamentos lançamentos gerados): janela de entrada em $(echo $janela | mediana) ms" \
        "desde o início do programa; processo inteiro $(echo $processo | mediana) ms," \
        "cpu $(echo $cpu | mediana) ms, pico de memória $(echo $memoria | mediana) MB (medianas de 5)" \
        "  alvo: <= 1000 ms"
done
