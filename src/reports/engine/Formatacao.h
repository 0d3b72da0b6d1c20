#pragma once
// Display formats of report values (the Formato property of text objects).
//
//  - empty: texts as they are; integers plainly; other numbers in their shortest form
//    with a decimal comma (1234,5); dates dd/MM/yyyy; date-times dd/MM/yyyy hh:mm:ss;
//    booleans "Verdadeiro"/"Falso"; null and undefined print nothing.
//  - "%" codes, one per format, with optional text around it ("Total: %2.2n"):
//      %[-][w][.p]n  number with thousands separators and p decimals (default 2): 1.234,56
//      %[-][w][.p]f  number without separators: 1234,56
//      %[-][w][.p]m  money: R$ 1.234,56
//      %[-][w][.p]d  integer, at least p digits (zeros on the left): %.5d gives 00042
//      %[-][w]s      text
//    w pads to that width (on the left; "-" pads on the right); "%%" is a percent sign.
//  - number patterns (when the format has 0 or # and no letter other than E):
//    "#,##0.00", "0000", "#,##0.00;(#,##0.00);-" (sections: positive;negative;zero).
//    Text between quotes is copied as is. Brazilian separators in the output.
//  - anything else is a Qt date/time pattern, Brazilian month and day names:
//    "dd/MM/yyyy", "MMMM 'de' yyyy", "dd/MM/yyyy hh:mm". A text value holding an ISO date
//    is read as a date first.
// A value the format cannot take (a text for a number format) prints unformatted.

#include <QString>
#include <QVariant>

QString FormataValorDoRelatorio(const QVariant& valor, const QString& formato);

// A format read once and applied to many values (same results as the function above).
class TFormatoDeExibicao {
public:
    explicit TFormatoDeExibicao(const QString& formato = QString());
    QString Aplica(const QVariant& valor) const;
    const QString& Texto() const { return mFormato; }

private:
    enum Tipo { Nenhum, Porcento, Numerico, DataHora } mTipo = Nenhum;
    QString mFormato;
    // "%" formats
    QString mAntes, mDepois;
    bool mEsquerda = false, mTemPrecisao = false;
    int mLargura = 0, mPrecisao = 2;
    QChar mConversao;
};
