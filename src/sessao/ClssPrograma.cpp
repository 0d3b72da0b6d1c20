#include "sessao/ClssPrograma.h"

#include <QLocale>

QDate TClssPrograma::DataDeCompilacao() {
    // __DATE__ is "Mmm dd yyyy" in English; a configured TESORA_BUILD_DATE (yyyy-mm-dd) wins.
    const QString configurada = QStringLiteral(TESORA_BUILD_DATE);
    if (!configurada.isEmpty()) {
        const QDate d = QDate::fromString(configurada, Qt::ISODate);
        if (d.isValid())
            return d;
    }
    const QString s = QString::fromLatin1(__DATE__).simplified();
    return QLocale::c().toDate(s, QStringLiteral("MMM d yyyy"));
}

TClssPrograma& Programa() {
    static TClssPrograma programa;
    return programa;
}
