#pragma once
// Values kept per user of this machine in the user's settings store (QSettings,
// section "Contabilidade"): the date of the last run and whether the main window
// was maximized when it closed.

#include <QDate>
#include <QString>

#include <memory>

class QSettings;

class TEstadoDaMaquina {
public:
    static inline const QString Organizacao = QStringLiteral("Tesora");
    static inline const QString Aplicativo = QStringLiteral("Tesora");
    static inline const QString Secao = QStringLiteral("Contabilidade");
    static inline const QString ChaveUltimaExecucao = QStringLiteral("DataUltimaExecucaoMaquina");
    static inline const QString ChaveJanelaMaximizada = QStringLiteral("JanelaMaximizada");

    // The user's settings store of the program (tests redirect it with
    // QStandardPaths::setTestModeEnabled).
    static std::unique_ptr<QSettings> Configuracoes();

    // "dd/mm/yyyy", empty when the program never ran here.
    QString UltimaExecucao() const;
    void GravaUltimaExecucao(const QDate& data);

    bool JanelaMaximizada() const;
    void GravaJanelaMaximizada(bool maximizada);
};
