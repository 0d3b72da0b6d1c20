#!/bin/sh
# A batch import killed with SIGKILL half-way, through a private Firebird server: every
# account's balance must still equal the sum of its entries, every month sum the sum of
# that month's entries, and every entry must have its type line. The killed process is
# a client of the server (the engine lives in the server), and its lock directory is its
# own, so no shared engine lock is left behind.
#
# Usage: bench/bench_interrupcao.sh [BUILD_DIR] [N] [SEGUNDOS]
#   N         lines of the file (default 20000)
#   SEGUNDOS  time the import runs before the kill (default 3)
# Needs TESORA_FB_PORTA (a port of your own); starts and stops the server itself.
set -eu
build=${1:-build}
n=${2:-20000}
espera=${3:-3}
: "${TESORA_FB_PORTA:?defina TESORA_FB_PORTA com uma porta só sua}"
cli="$(cd "$build" && pwd)/src/tesora-cli"
raiz=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
eval "$("$raiz/scripts/fbserver" start)"
trap '"$raiz/scripts/fbserver" stop >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT
export ISC_USER="$TESORA_FB_USUARIO" ISC_PASSWORD="$TESORA_FB_SENHA" TESORA_SENHA=bench
mkdir -p "$dir/lock"
export FIREBIRD_LOCK="$dir/lock"

"$cli" init "$dir/inst" --usuario BENCH --demo --servidor "$TESORA_FB_SERVIDOR" >/dev/null
empresa=$(ls "$dir/inst/Dados" | sed -n 's/^KWL\([0-9A-Za-z]\{3\}\)\.FDB$/\1/p' | grep -v xxx | head -1)
banco="$TESORA_FB_SERVIDOR:$dir/inst/Dados/KWL$empresa.FDB"
sql() { isql-fb -q -user "$ISC_USER" -password "$ISC_PASSWORD" "$banco"; }
# Up to three accounts, codes with spaces included, one per line of the listing.
contas=$(printf "set heading off;\nselect '>' || trim(conta) from contas where coalesce(contaativa,'S') <> 'N' order by idconta rows 3;\n" |
    sql | sed -n 's/^>//p' | sed 's/ *$//' | tr '\n' '|')
depto=$(printf "set heading off;\nselect first 1 trim(codigo) from departamentos order by 1;\n" | sql | tr -d ' ' |
    grep -v '^$' | head -1 || true)
echo "empresa $empresa no servidor $TESORA_FB_SERVIDOR; contas: $contas"

arquivo="$dir/lancamentos.csv"
echo "$contas" | awk -v n="$n" -v depto="$depto" '{
    k = split($0, c, "|") - 1
    print "conta;data;historico;valor;tipo;nominal;departamento"
    for (i = 1; i <= n; i++) {
        conta = c[(i % k) + 1]; mes = (i % 12) + 1; dia = (i % 28) + 1
        if (i % 2) printf "%s;%02d/%02d/2026;RECEBIDO NF %d;%d,%02d;01.01;CLIENTE %d;%s\n", conta, dia, mes, i, i % 900 + 1, i % 100, i % 7, depto
        else printf "%s;%02d/%02d/2026;PAGO REF %d;-%d,%02d;02.01;FORNECEDOR %d;%s\n", conta, dia, mes, i, i % 500 + 1, i % 100, i % 5, depto
    }
}' > "$arquivo"

"$cli" lanca "$dir/inst" --usuario BENCH --empresa "$empresa" --arquivo "$arquivo" \
    --servidor "$TESORA_FB_SERVIDOR" 2>"$dir/progresso.txt" >/dev/null &
pid=$!
sleep "$espera"
kill -9 "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "importação morta com SIGKILL depois de ${espera} s; último progresso: $(tail -1 "$dir/progresso.txt")"

printf "set heading off;
select 'lançamentos gravados: ' || count(*) from movt1 where historico starting with 'RECEBIDO NF ' or historico starting with 'PAGO REF ';
select 'contas com saldo diferente da soma: ' || count(*) from contas c
  where abs(coalesce(c.saldo, 0) - coalesce((select sum(cast(m.valor as numeric(18,4))) from movt1 m where m.conta = c.conta), 0)) >= 0.00005;
select 'meses com soma diferente dos lançamentos: ' || count(*) from (
  select conta, extract(year from data) * 100 + extract(month from data) anomes, sum(cast(valor as numeric(18,4))) v
  from movt1 where conta is not null and valor is not null group by 1, 2) m
  full join somamensal s on s.conta = m.conta and s.anomes = m.anomes
  where abs(coalesce(m.v, 0) - coalesce(s.valor, 0)) >= 0.00005;
select 'lançamentos sem linha de tipo: ' || count(*) from movt1 m where not exists (select 1 from movt2 t where t.idmovto = m.idmovto);
select 'linhas de tipo sem lançamento: ' || count(*) from movt2 t where not exists (select 1 from movt1 m where m.idmovto = t.idmovto);
select 'contador de lançamentos abaixo do maior identificador: ' || count(*) from geraid g
  where g.tabela = 'MOVT1' and g.campo = 'IDMOVTO' and cast(g.id as bigint) < (select max(idmovto) from movt1);
" | sql | grep -v '^$'
