#pragma once
// Money in the record objects: fixed point with four decimal places (an int64 of
// ten-thousandths of a real). Doubles appear only at the database boundary; every
// conversion from a double rounds half away from zero.

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>

class TDinheiro {
public:
    static constexpr qint64 Escala = 10000;
    // Largest amount accepted (in reais): far beyond any cash book, well inside int64.
    static constexpr double Limite = 1e14;

    constexpr TDinheiro() = default;
    // From ten-thousandths of a real.
    static constexpr TDinheiro DeUnidades(qint64 unidades) {
        TDinheiro d;
        d.mUnidades = unidades;
        return d;
    }
    // From a double, rounded at the fourth decimal half away from zero. Throws TErro
    // for a value that is not a number or lies beyond Limite.
    static TDinheiro DeDouble(double valor);
    // From a database value: null reads as zero.
    static TDinheiro DeVariant(const QVariant& valor);
    // A typed amount in either decimal convention ("1.234,56", "1,234.56", "1234.56").
    // `ok` is false (and the result zero) when the text is not a number or out of range.
    static TDinheiro DeTexto(const QString& texto, bool* ok);

    constexpr qint64 Unidades() const { return mUnidades; }
    double ParaDouble() const { return double(mUnidades) / double(Escala); }

    constexpr bool Zero() const { return mUnidades == 0; }
    constexpr bool Negativo() const { return mUnidades < 0; }
    constexpr TDinheiro Abs() const { return DeUnidades(mUnidades < 0 ? -mUnidades : mUnidades); }
    // Rounded to `casas` decimal places (0 to 4), half away from zero.
    TDinheiro Arredondado(int casas) const;
    // |this| with the sign of `referencia` (zero or more counts as positive).
    constexpr TDinheiro ComSinalDe(const TDinheiro& referencia) const {
        return referencia.Negativo() ? DeUnidades(-Abs().mUnidades) : Abs();
    }

    // "1.234,56" (Brazilian conventions, `casas` decimals, rounded half away from zero).
    QString Formatado(int casas = 2) const;

    constexpr TDinheiro operator-() const { return DeUnidades(-mUnidades); }
    constexpr TDinheiro operator+(const TDinheiro& o) const { return DeUnidades(mUnidades + o.mUnidades); }
    constexpr TDinheiro operator-(const TDinheiro& o) const { return DeUnidades(mUnidades - o.mUnidades); }
    constexpr TDinheiro& operator+=(const TDinheiro& o) {
        mUnidades += o.mUnidades;
        return *this;
    }
    constexpr TDinheiro& operator-=(const TDinheiro& o) {
        mUnidades -= o.mUnidades;
        return *this;
    }
    constexpr bool operator==(const TDinheiro&) const = default;
    constexpr auto operator<=>(const TDinheiro&) const = default;

private:
    qint64 mUnidades = 0;
};

// For QCOMPARE and debug output: "1234,5600".
char* toString(const TDinheiro& valor);
