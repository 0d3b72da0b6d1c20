#pragma once
// The program object: name, short code, version and build date.

#include <QDate>
#include <QString>

class TClssPrograma {
public:
    QString Nome = QStringLiteral("Tesora - Livro Caixa e Bancos 7.0 - Calvex\u00B0");
    QString CodigoCurto = QStringLiteral("KWL  "); // 3 letters padded to 5
    QString Versao = QStringLiteral("700A");
    QString Release = QStringLiteral("0000");
    QDate DataDaCompilacao = DataDeCompilacao();

    static QDate DataDeCompilacao();
};

TClssPrograma& Programa();
