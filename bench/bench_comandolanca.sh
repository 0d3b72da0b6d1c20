#!/usr/bin/env bash
# tesora-cli lanca over a demo installation, or over an installation of user BENCH given
# (the company of bench_lancamentos, say): the whole process for one entry (median of
# five runs) and one file of N entries (default 10000; 0 skips it) in one process, each
# entry its own transaction. Prints the times beside the targets; never fails on time.
#
# Usage: bench/bench_comandolanca.sh [BUILD_DIR] [N] [INSTALLATION]
#   the password of BENCH comes from TESORA_SENHA (the demo's own: "bench")
set -eu
build=${1:-build}
n=${2:-10000}
cli="$build/src/tesora-cli"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if [ -n "${3:-}" ]; then
    instalacao=$3
    export TESORA_SENHA=${TESORA_SENHA-}
    tipo_de_instalacao="instalação $instalacao"
else
    instalacao="$dir/inst"
    export TESORA_SENHA=bench
    "$cli" init "$instalacao" --usuario BENCH --demo >/dev/null
    tipo_de_instalacao="instalação de demonstração"
fi
empresa=$(ls "$instalacao/Dados" | sed -n 's/^KWL\([0-9A-Za-z]\{3\}\)\.FDB$/\1/p' | grep -v xxx | head -1)
banco="$instalacao/Dados/KWL$empresa.FDB"
conta=$(printf "set heading off;\nselect first 1 '>' || trim(conta) from contas where coalesce(contaativa,'S') <> 'N' order by idconta;\n" |
    isql-fb -q -user SYSDBA "$banco" | sed -n 's/^>//p' | sed 's/ *$//' | head -1)
depto=$(printf "set heading off;\nselect first 1 trim(codigo) from departamentos order by 1;\n" |
    isql-fb -q -user SYSDBA "$banco" | tr -d ' ' | grep -v '^$' | head -1 || true)
echo "$tipo_de_instalacao: empresa $empresa, conta $conta"
echo "carga da máquina: $(cut -d' ' -f1-3 /proc/loadavg)"

# Wall time read by the shell itself around the bare process ($EPOCHREALTIME, no fork),
# processor time from the shell's own count of its children (`times`): a `date` or
# `/usr/bin/time` around the program would add their own start, 10-20 ms, to it.
# `times` must run in this shell, not in a $(...) subshell, to count its children.
cpu_filhos() { # user+sys of the children finished when `times` wrote file $1, in ms
    sed -n 2p "$1" | awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }; printf "%d", s * 1000 }'
}
vezes="" cpus=""
for i in 1 2 3 4 5; do
    times >"$dir/antes"
    t0=$EPOCHREALTIME
    "$cli" lanca "$instalacao" --usuario BENCH --empresa "$empresa" --conta "$conta" --data 15/03/2026 \
        --historico "VENDA BALCAO" --valor "10,00" --tipo 01.01 ${depto:+--departamento "$depto"} >/dev/null 2>&1
    t1=$EPOCHREALTIME
    times >"$dir/depois"
    vezes="$vezes $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%d", (b - a) * 1000 }')"
    cpus="$cpus $(($(cpu_filhos "$dir/depois") - $(cpu_filhos "$dir/antes")))"
done
mediana=$(echo $vezes | tr ' ' '\n' | sort -n | sed -n 3p)
cpu=$(echo $cpus | tr ' ' '\n' | sort -n | sed -n 3p)
echo "1. tesora-cli lanca, um lançamento, processo inteiro: mediana de 5 ${mediana} ms (${vezes} ), cpu ${cpu} ms" \
    "  alvo: <= 150 ms"

[ "$n" -gt 0 ] || exit 0
arquivo="$dir/lancamentos.csv"
awk -v n="$n" -v conta="$conta" -v depto="$depto" 'BEGIN {
    print "conta;data;historico;valor;tipo;nominal;departamento"
    for (i = 1; i <= n; i++) {
        dia = (i % 28) + 1
        if (i % 2) printf "%s;%02d/04/2026;RECEBIDO NF %d;%d,%02d;01.01;CLIENTE %d;%s\n", conta, dia, i, i % 900 + 1, i % 100, i % 7, depto
        else printf "%s;%02d/04/2026;PAGO REF %d;-%d,%02d;02.01;FORNECEDOR %d;%s\n", conta, dia, i, i % 500 + 1, i % 100, i % 5, depto
    }
}' > "$arquivo"
t0=$(date +%s%N)
/usr/bin/time -f "%U %S %M" -o "$dir/tempo" \
    "$cli" lanca "$instalacao" --usuario BENCH --empresa "$empresa" --arquivo "$arquivo" 2>"$dir/erros.txt" || true
t1=$(date +%s%N)
echo "2. tesora-cli lanca --arquivo, $n lançamentos: $(( (t1 - t0) / 1000000 )) ms," \
    "cpu $(awk '{printf "%d ms, pico de memória %d MB", ($1 + $2) * 1000, $3 / 1024}' "$dir/tempo")   alvo: <= 20000 ms"
echo "carga da máquina: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -v ' linhas: ' "$dir/erros.txt" | head -5 || true
