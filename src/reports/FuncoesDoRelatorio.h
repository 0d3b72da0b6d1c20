#pragma once
// The fourteen functions that report templates call from their scripts and
// expressions (category "Calvex" in the designer). Every script engine of the
// report engine gets them through RegistraFuncoesDoRelatorio; all of them go
// through one dispatcher that takes the function name in capitals and the
// arguments in declaration order.

#include <QDate>
#include <QDateTime>
#include <QJSValue>
#include <QList>
#include <QString>

class QJSEngine;

// One entry of the designer's function list.
struct TDescricaoDeFuncao {
    QString Nome;       // as called from templates ("RPad")
    QString Declaracao; // "function RPad(mTexto: String; mTamanho: Integer):String"
    QString Descricao;
    QString Categoria; // "Calvex"
};

// Defines the fourteen functions as globals of `motor` under their names.
void RegistraFuncoesDoRelatorio(QJSEngine& motor);

// The fourteen functions with their declarations and descriptions, in the
// designer's order.
QList<TDescricaoDeFuncao> FuncoesDoRelatorio();

// The dispatcher: runs the function named in capitals ("RPAD", "EXTENSO", ...)
// with the arguments in declaration order (missing ones are undefined). An unknown
// name throws a script error in `motor` and answers undefined.
QJSValue ChamaFuncaoDoRelatorio(QJSEngine& motor, const QString& nomeEmMaiusculas,
                                const QJSValueList& argumentos);

// Date-and-time pattern of the templates: d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c,
// am/pm a/p ampm, "/" and ":", and literals between single or double quotes;
// letters are case-insensitive. Day and month names are Brazilian Portuguese.
QString FormataDataHora(const QString& formato, const QDateTime& dataHora);

// The calendar date of a script value: a script Date (local calendar; a Date at
// exactly midnight UTC, which is how whole-day dates arrive from C++, is read in UTC),
// a text "dd/mm/yyyy" or "yyyy-mm-dd", a day count from 30/12/1899, or a wrapped
// QDate/QDateTime. Null, undefined and unreadable values give the zero date.
QDate DataDoScript(const QJSValue& valor);

// A script Date at local midnight of `data`.
QJSValue DataParaScript(QJSEngine& motor, const QDate& data);
