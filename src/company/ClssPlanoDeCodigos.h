#pragma once
// Code structures held by the company object: how many levels a code has, the width
// of each level (room for 12) and the edit mask. Account codes use five levels
// ("#.#.#.##.###"), entry-type codes two ("##.##"). Codes are not validated against
// them; the number of levels goes to the reports.

#include <QList>
#include <QString>

class TClssPlanoDeCodigos {
public:
    static constexpr int MaximoDeNiveis = 12;

    int Niveis = 0;
    QList<int> Larguras; // one per level
    QString Mascara;

    // Back to the structure's defaults.
    virtual void Limpa() = 0;
    virtual ~TClssPlanoDeCodigos() = default;

protected:
    void Define(const QList<int>& larguras, const QString& mascara) {
        Niveis = int(larguras.size());
        Larguras = larguras;
        Mascara = mascara;
    }
};

class TClssPlanoDeContas : public TClssPlanoDeCodigos {
public:
    TClssPlanoDeContas() { Limpa(); }
    void Limpa() override { Define({1, 1, 1, 2, 3}, QStringLiteral("#.#.#.##.###")); }
};

class TClssPlanoDeTipos : public TClssPlanoDeCodigos {
public:
    TClssPlanoDeTipos() { Limpa(); }
    void Limpa() override { Define({2, 2}, QStringLiteral("##.##")); }
};
