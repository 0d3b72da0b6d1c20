#pragma once
// Portuguese texts for the standard texts of grids, editors and dialogs, read from the
// installation's file "Portugues-BR.ini". The texts of locale 1046 (Portuguese,
// Brazil) are the lines "original=tradução" of section [1046]; a translation applies
// to the original text in any widget. The file is read as UTF-8, or as Windows-1252
// when it is not valid UTF-8.

#include <QHash>
#include <QTranslator>

class TTraducaoDasGrades : public QTranslator {
    Q_OBJECT

public:
    static inline const QString NomeDoArquivo = QStringLiteral("Portugues-BR.ini");
    static inline const QString Secao = QStringLiteral("1046");

    using QTranslator::QTranslator;

    // False when the file cannot be read.
    bool Carrega(const QString& arquivo);

    QString translate(const char* contexto, const char* texto, const char* desambiguacao = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return mTextos.isEmpty(); }

private:
    QHash<QString, QString> mTextos;
};
