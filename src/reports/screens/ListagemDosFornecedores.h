#pragma once
// "Listagem dos Participantes": the customers, suppliers and other participants of the
// company by name. The period ("Período de Movimentação", by default the first day of
// the working date's month to the working date; a new start moves the end to the last
// day of its month) only reaches the header.

#include "reports/screens/FormRelatorio.h"

class QDateEdit;

class TListagemDosFornecedores : public TFormRelatorio {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Listagem dos Participantes");
    static inline const QString Explicacao = QStringLiteral(
        "Aqui você pode obter uma listagem dos clientes, fornecedores, funcionários, etc. Escolha o "
        "período desejado, os outros campos são opcionais.");

    explicit TListagemDosFornecedores(const TItemDoMenu& item = {}, QWidget* parent = nullptr);

    QDateEdit* mDataInicial = nullptr;
    QDateEdit* mDataFinal = nullptr;

protected:
    void FormShow() override;
    std::unique_ptr<TRelatorio> Prepara() override;
};
