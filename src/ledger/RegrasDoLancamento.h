#pragma once
// Rules of the entry forms that need no window: the start date of the account view,
// the history code and the caret after the standard history text, the amount of the
// form, the checks of a new entry in their order, and the search in the account view.

#include "common/Dinheiro.h"

#include <QDate>
#include <QString>

#include <functional>

namespace RegrasDoLancamento {

// Start value of the "A partir de" date of the account view.
QDate APartirDeInicial(); // 02/01/2011

inline const QString MensagemAPartirDe = QStringLiteral(
    "Atenção: mostrando apenas lançamentos do mês anterior em diante, mude a data da consulta para ver "
    "anteriores!");

// The date the account view opens with: the stored one, unless it is still the start
// value or earlier than the first day of the month of (first day of the working month
// − 60 days), in which case that first day (and `ajustada` is set).
QDate APartirDe(const QDate& armazenada, const QDate& dataDeTrabalho, bool* ajustada);

// A typed history code as it is looked up: trimmed, a one-character code gets a
// leading space (codes are two characters, right-aligned).
QString CodigoDoHistorico(const QString& digitado);

// Caret after the standard history text (padded with blanks): the end of the text
// without its trailing blanks, one position further unless the next-to-last character
// of that text is ".", never beyond the text. One character is selected from there.
int PosicaoDoComplemento(const QString& textoDoHistorico);

// The amount of the form: the typed value read as typed (LeValorDigitado, without
// sign), negated when the nature is "S". `ok` false for text that is not an amount
// (the amount is then zero); an empty text is zero.
TDinheiro ValorDoFormulario(const QString& digitado, const QString& natureza, bool* ok = nullptr);
// The value field shown again after it is left: absolute amount, two decimals,
// thousands dots ("1.234,50").
QString ValorParaExibir(const TDinheiro& valor);

// A typed type code as the mask "##.##" leaves it: blanks out, a dot after the first
// two characters when none was typed ("01" gives "01.", "0101" gives "01.01").
QString TipoDigitado(const QString& digitado);

// "R$ 1.234,56": money with the currency symbol and two decimals (balance label).
QString TextoDoSaldo(const TDinheiro& saldo);

// Field at fault after a failed check.
enum class TCampo { Nenhum, Valor, Conta, Tipo, Data, Departamento, Historico };

struct TFalha {
    QString mensagem;
    TCampo campo = TCampo::Nenhum;
    bool Ok() const { return campo == TCampo::Nenhum; }
};

// What the checks of a new entry read from the form and the registers.
struct TDadosDoLancamento {
    QString valor; // as typed
    QString conta;
    QString tipo;
    QString historico;
    TDinheiro totalDaDivisao; // without sign
    std::function<bool(const QString&)> ContaExiste;
    std::function<bool(const QString&)> TipoExiste;
};

inline const QString MensagemValorZero = QStringLiteral("Erro: valor do lançamento não pode ser zero!");
inline const QString MensagemSomaDosTipos =
    QStringLiteral("Erro: soma dos tipos não confere com valor do documento!");
inline const QString MensagemTipoNaoEncontrado = QStringLiteral("Erro: tipo não encontrado!");
inline const QString MensagemGrupoDeTipos =
    QStringLiteral("Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!");
inline const QString MensagemHistoricoLongo =
    QStringLiteral("Atencao: O historico só pode conter até 250 caracteres!");
inline const QString MensagemDepartamentoVazio = QStringLiteral("Departamento Não Pode Ficar Vazio!");
inline const QString MensagemDepartamentoNaoCadastrado = QStringLiteral("Departamento Não Cadastrado!");
QString MensagemContaNaoLancada(const QString& conta);

// The checks of "&Ok", in order, stopping at the first failure (an amount that cannot be
// read fails first, with the message of the reading). The history text is
// trimmed into `historico`; a text longer than 250 characters comes back cut to 250
// and trimmed, with its failure (the entry is not stored this time).
TFalha ValidaLancamento(const TDadosDoLancamento& dados, QString* historico);

// Search in the account view: whether a row matches every criterion given (empty
// criteria are not checked). History: the criterion in upper case occurs in
// HISTORICO + " " + NOMINAL in upper case; type: occurs in TIPOLANC; value: the
// criterion read as an amount ("1.234,56" and "1234,56" alike) equals |VALOR| in cents.
struct TCriterios {
    QString historico;
    QString tipo;
    QString valor;
    bool Vazios() const {
        return historico.trimmed().isEmpty() && tipo.trimmed().isEmpty() && valor.trimmed().isEmpty();
    }
};
bool LinhaConfere(const TCriterios& criterios, const QString& historico, const QString& nominal,
                  const QString& tipo, double valor);

} // namespace RegrasDoLancamento
