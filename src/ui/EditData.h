#pragma once
// Date fields and date cells, day first ("dd/MM/yyyy").
//
// TEditData: a date field in which Tab and Shift+Tab move to the next and previous
// field, as in every other field, instead of walking through day, month and year.
//
// TDelegadoData: a grid cell that takes a date typed as text, "10/12/2026" or the bare
// digits "10122026" (10 December 2026, see LeDataDigitada); other text is refused with
// a message and the cell edited again. An empty cell writes null.

#include "ui/DelegadoConferido.h"

#include <QDateEdit>

class TEditData : public QDateEdit {
    Q_OBJECT
public:
    explicit TEditData(QWidget* parent = nullptr);
    explicit TEditData(const QDate& data, QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool proximo) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // True while a key other than Tab is being handled: QDateTimeEdit then steps to
    // the next section (a typed "/") through focusNextPrevChild.
    bool mNaSecao = false;
    // True when the last key filled a section and the field moved on to the next one
    // by itself: a separator typed right after it is the one already passed.
    bool mAvancouSozinho = false;
};

class TDelegadoData : public TDelegadoConferido {
    Q_OBJECT
public:
    using TDelegadoConferido::TDelegadoConferido;

    // "Erro: Data inválida: <texto>! Digite dia, mês e ano, como 10/12/2026."
    static QString MensagemDataInvalida(const QString& texto);

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    bool Converte(const QString& texto, QVariant* valor, QString* mensagem) const override;
    QString TextoDoEditor(const QVariant& valor) const override;
};
