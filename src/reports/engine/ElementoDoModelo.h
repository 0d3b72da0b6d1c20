#pragma once
// Generic property system of the report template model. Every element of a template
// (the report itself, its page, its bands and their objects) is a TElementoDoModelo:
// it lists its properties (name, type, default, choices), keeps only the values that
// differ from the default, and reads/writes every value by name. A property panel and
// undo commands work on any element through this interface alone.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

enum class TTipoDePropriedade {
    Texto,          // one line of text
    TextoLongo,     // text that may hold line breaks (printed text of a text object)
    Expressao,      // a script expression (visibility, group condition, link field)
    Script,         // script statements (saved as a child element in the file)
    Numero,         // real number; positions and sizes are millimetres
    Inteiro,        // integer
    Logico,         // true/false
    Escolha,        // one of `opcoes`
    Cor,            // "#rrggbb" or a colour name; empty means none (transparent)
    Fonte,          // font family name
    Arquivo,        // file path (relative to the template's folder or the data folder)
    NomeDeBanda,    // name of another band of the same template
    NomeDeConjunto, // name of a dataset handed to the report
};

struct TPropriedade {
    QString nome;
    TTipoDePropriedade tipo = TTipoDePropriedade::Texto;
    QVariant padrao;    // QString, double, int or bool according to `tipo`
    QStringList opcoes; // choices of an Escolha property
    QString descricao;  // short Portuguese description for a property panel
};

class TElementoDoModelo {
public:
    virtual ~TElementoDoModelo() = default;

    // Kind of the element as written in the file ("Texto", "DadosMestre", "Pagina", ...).
    virtual QString Tipo() const = 0;
    // Every property of this kind of element, in panel order.
    virtual const QList<TPropriedade>& Propriedades() const = 0;

    const TPropriedade* Propriedade(const QString& nome) const;
    // The value of a property (its default when not set); an invalid QVariant for an unknown name.
    QVariant Valor(const QString& nome) const;
    // Converts `valor` to the property's type and keeps it (a value equal to the default
    // is forgotten). Returns false for an unknown property or a value that does not convert.
    bool DefineValor(const QString& nome, const QVariant& valor);
    bool EhPadrao(const QString& nome) const { return !mValores.contains(nome); }
    void RestauraPadrao(const QString& nome) { mValores.remove(nome); }
    // Names of the properties whose value differs from the default, in panel order.
    QStringList PropriedadesAlteradas() const;

    // Text form of a value as written in the file (numbers with a point, booleans
    // "true"/"false") and its reading back; reading returns false when the text does not fit.
    QString TextoDoValor(const QString& nome) const;
    bool DefineTextoDoValor(const QString& nome, const QString& texto);

    QString Nome() const { return Valor(QStringLiteral("Nome")).toString(); }
    void DefineNome(const QString& nome) { DefineValor(QStringLiteral("Nome"), nome); }

    // Typed shortcuts.
    QString Texto(const QString& nome) const { return Valor(nome).toString(); }
    double Numero(const QString& nome) const { return Valor(nome).toDouble(); }
    int Inteiro(const QString& nome) const { return Valor(nome).toInt(); }
    bool Logico(const QString& nome) const { return Valor(nome).toBool(); }

    // Converts a value to the type of a property; false when it does not convert.
    static bool Converte(const TPropriedade& p, const QVariant& entrada, QVariant* saida);

protected:
    QHash<QString, QVariant> mValores; // only values different from the default
};
