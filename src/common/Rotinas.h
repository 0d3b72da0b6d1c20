#pragma once
// Small text, number, date and document-number routines shared by the whole program.
// Free functions without state; "valor" parameters take what a field holds (text,
// integer, floating, date, boolean or null) as a QVariant.
// Dates follow the Brazilian conventions whatever the machine's locale; the zero
// date 30/12/1899 stands for an empty date.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The zero date (empty date).
QDate DataZero();

// Empty test: null, number 0, the zero date, or text empty after trimming the right.
bool EstaVazio(const QVariant& valor);
bool NaoEstaVazio(const QString& texto);

// Text
QString CompletaComBrancos(const QString& texto, int n);
QString AlinhaADireita(const QString& texto, int n);
QString Brancos(int n);
QString Repete(const QString& texto, int n);
QString TrocaTodos(const QString& texto, const QString& antigo, const QString& novo);
QString RetiraCaracteres(const QString& caracteres, const QVariant& valor);
QString Copia(const QString& texto, int de, int quantos);
QString Direita(const QString& texto, int n);
QString Espacado(const QVariant& valor);
QString NomeProprio(const QString& texto);

// Numbers
qint64 ParaInteiro(const QVariant& valor);
// Reads a number written with either decimal convention. Text that is not a number
// shows "Erro de Posição: ..." and then gives 0 (see the implementation's comment).
double ParaNumero(const QVariant& valor);
// Same reading without any message; `ok` tells whether the text was a number.
double ParaNumeroSemMensagem(const QVariant& valor, bool* ok);
double Arredonda(double x, int n);
QString ZerosAEsquerda(double x, int n);
QString NumeroFormatado(double x, int largura, int decimais);
QString ValorComoTexto(const QVariant& valor);
QString SimOuNao(bool flag);
bool EhSim(const QVariant& valor);

// Dates
QString DataTexto(const QDate& data);
QString DataFormatada(const QString& formato, const QDate& data);
int Dia(const QDate& data);
int Mes(const QDate& data);
int Ano(const QDate& data);
QString MesTexto(const QDate& data);
QString AnoTexto(const QDate& data);
QDate PrimeiroDiaDoMes(const QDate& data);
QDate UltimoDiaDoMes(const QDate& data);
// "dd/mm/yyyy" optionally followed by a time; a day past the month's end is clamped
// to the last day with the message "Erro: data ajustada de ...".
QDateTime TextoParaData(const QString& texto);
bool SegundaAposFimDeSemana(const QDate& a, const QDate& b);
int DiasDeAtraso(const QDate& vencimento, const QDate& outra);

// Document numbers
bool ValidaCNPJ(const QString& texto, bool informa);
bool ValidaCPF(const QString& texto);
QString FormataComMascara(const QVariant& valor, const QString& mascara);
QString ConfereCpfCnpj(const QString& texto);
// Depth of an entry-type code in the type code mask (default "##.##").
int NivelDoTipo(const QString& codigo, const QString& mascara = QStringLiteral("##.##"));

// Brazilian Portuguese locale used for every formatting of the program.
const class QLocale& LocaleBR();
