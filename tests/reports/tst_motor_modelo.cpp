// Report template model: properties with defaults and conversions, editing of bands and
// objects (what the designer relies on), the XML file (only non-default values, round
// trip), datasets from JSON and the display formats.

#include "common/Erro.h"
#include "reports/engine/ConjuntoDeDados.h"
#include "reports/engine/Formatacao.h"
#include "reports/engine/ModeloDeRelatorio.h"
#include "reports/engine/Relatorio.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Most tests build their models in memory; only the round trip reads the fixture templates.
// Nothing is shared between the slots, so they can run one at a time.
class TstMotorModelo : public QObject {
    Q_OBJECT

private slots:
    void todaPropriedadeTemPadrao();
    void conversaoDeValores_data();
    void conversaoDeValores();
    void edicaoDeBandasEObjetos();
    void salvaSoOQueMudou();
    void idaEVoltaPeloArquivo();
    void conjuntosDeJson();
    void jsonInvalido_data();
    void jsonInvalido();
    void formatos_data();
    void formatos();
};

void TstMotorModelo::todaPropriedadeTemPadrao() {
    // Every element kind: each property has a valid default of its type, reading an
    // untouched element gives it, and setting the default back keeps it "default".
    std::vector<std::unique_ptr<TElementoDoModelo>> elementos;
    // The kinds come from the lists the classes give, so a new kind in those lists is tested
    // without changing this code. The page and the model itself are elements too and are added by
    // hand.
    for (TTipoDeObjeto t : TObjetoDoRelatorio::Tipos())
        elementos.push_back(std::make_unique<TObjetoDoRelatorio>(t));
    for (TTipoDeBanda t : TBandaDoRelatorio::Tipos())
        elementos.push_back(std::make_unique<TBandaDoRelatorio>(t));
    elementos.push_back(std::make_unique<TPaginaDoModelo>());
    elementos.push_back(std::make_unique<TModeloDeRelatorio>());
    for (const auto& e : elementos) {
        QVERIFY(!e->Propriedades().isEmpty());
        QSet<QString> nomes;
        for (const TPropriedade& p : e->Propriedades()) {
            // Names the element and the property, such as "Texto.Largura", since a bare failure
            // inside these loops would not tell which one it was.
            const QString onde = e->Tipo() + QLatin1Char('.') + p.nome;
            QVERIFY2(!nomes.contains(p.nome), qPrintable(onde));
            nomes.insert(p.nome);
            QVERIFY2(p.padrao.isValid(), qPrintable(onde));
            QVERIFY2(!p.descricao.isEmpty(), qPrintable(onde));
            QVariant convertido;
            // A default must pass its own conversion unchanged; if it came out different, setting
            // it would make the element look altered.
            QVERIFY2(TElementoDoModelo::Converte(p, p.padrao, &convertido), qPrintable(onde));
            QCOMPARE(convertido, p.padrao);
            // The comparison is exact, so the default has to be spelled just as in the list of
            // options.
            if (p.tipo == TTipoDePropriedade::Escolha)
                QVERIFY2(p.opcoes.contains(p.padrao.toString()), qPrintable(onde));
            QCOMPARE(e->Valor(p.nome), p.padrao);
            QVERIFY(e->DefineValor(p.nome, p.padrao));
            QVERIFY2(e->EhPadrao(p.nome), qPrintable(onde));
        }
        // The page is the only element without a name; it is not looked up by one.
        QVERIFY(nomes.contains(QStringLiteral("Nome")) || e->Tipo() == QLatin1String("Pagina"));
        // Every property has been set by now, each to its default, and still none counts as
        // altered. Saving relies on this to leave defaults out of the file.
        QVERIFY(e->PropriedadesAlteradas().isEmpty());
    }
}

// The column "aceita" is what DefineValor returns and "guardado" what the object holds afterwards.
// In the refused rows that is the default, such as 50 for Largura.
void TstMotorModelo::conversaoDeValores_data() {
    QTest::addColumn<QString>("propriedade");
    QTest::addColumn<QVariant>("entrada");
    QTest::addColumn<bool>("aceita");
    QTest::addColumn<QVariant>("guardado");
    QTest::newRow("número em texto") << "Largura" << QVariant("12.5") << true << QVariant(12.5);
    QTest::newRow("número inválido") << "Largura" << QVariant("doze") << false << QVariant(50.0);
    QTest::newRow("infinito") << "Largura" << QVariant(qInf()) << false << QVariant(50.0);
    QTest::newRow("lógico S") << "Negrito" << QVariant("S") << true << QVariant(true);
    QTest::newRow("lógico true") << "Negrito" << QVariant("true") << true << QVariant(true);
    QTest::newRow("lógico talvez") << "Negrito" << QVariant("talvez") << false << QVariant(false);
    // Options are found without regard to case but stored as the list spells them: "direita"
    // becomes "Direita".
    QTest::newRow("escolha sem caixa") << "Alinhamento" << QVariant("direita") << true << QVariant("Direita");
    QTest::newRow("escolha inexistente")
        << "Alinhamento" << QVariant("Justificado") << false << QVariant("Esquerda");
    QTest::newRow("cor válida") << "CorDeFundo" << QVariant("#ffcc00") << true << QVariant("#ffcc00");
    QTest::newRow("cor inválida") << "CorDeFundo" << QVariant("quase azul") << false << QVariant("");
    // A property that does not exist is refused on writing and reads as an invalid value, without
    // an exception.
    QTest::newRow("desconhecida") << "Grossura" << QVariant("2") << false << QVariant();
}

void TstMotorModelo::conversaoDeValores() {
    QFETCH(QString, propriedade);
    QFETCH(QVariant, entrada);
    QFETCH(bool, aceita);
    QFETCH(QVariant, guardado);
    // A new object for each row, so a refused value leaves the default and not something from the
    // row before.
    TObjetoDoRelatorio o(TTipoDeObjeto::Texto);
    QCOMPARE(o.DefineValor(propriedade, entrada), aceita);
    QCOMPARE(o.Valor(propriedade), guardado);
}

void TstMotorModelo::edicaoDeBandasEObjetos() {
    TModeloDeRelatorio m;
    // The model takes over the band and returns a plain pointer to it, which stays good while the
    // band is in the model.
    TBandaDoRelatorio* cab =
        m.AdicionaBanda(std::make_unique<TBandaDoRelatorio>(TTipoDeBanda::CabecalhoDaPagina));
    // NomeLivre adds the first free number to the base, so even the first one gets it:
    // "Cabecalho1".
    cab->DefineNome(m.NomeLivre(QStringLiteral("Cabecalho")));
    TBandaDoRelatorio* dados =
        m.AdicionaBanda(std::make_unique<TBandaDoRelatorio>(TTipoDeBanda::DadosMestre));
    dados->DefineNome(m.NomeLivre(QStringLiteral("Banda")));
    // Inserting at 0 pushes the others along: the order is now Titulo, Cabecalho1, Banda1, which
    // puts the data band at index 2.
    TBandaDoRelatorio* titulo =
        m.InsereBanda(0, std::make_unique<TBandaDoRelatorio>(TTipoDeBanda::TituloDoRelatorio));
    titulo->DefineNome(QStringLiteral("Titulo"));
    QCOMPARE(m.IndiceDaBanda(titulo), 0);
    QCOMPARE(m.IndiceDaBanda(dados), 2);
    QCOMPARE(cab->Nome(), QStringLiteral("Cabecalho1"));

    // Each object is added to the band before the next name is asked for. NomeLivre only knows the
    // names already in the model, so this order is what gives Texto1, Texto2 and Texto3.
    for (int i = 0; i < 3; ++i) {
        auto o = std::make_unique<TObjetoDoRelatorio>(TTipoDeObjeto::Texto);
        o->DefineNome(m.NomeLivre(QStringLiteral("Texto")));
        dados->AdicionaObjeto(std::move(o));
    }
    QCOMPARE(dados->Objeto(2)->Nome(), QStringLiteral("Texto3"));
    // The objects are now Texto3, Texto1, Texto2, so the one taken out at index 1 below is Texto1.
    dados->MoveObjeto(2, 0);
    QCOMPARE(dados->Objeto(0)->Nome(), QStringLiteral("Texto3"));
    // Undo of a deletion: take the object out and put the same object back.
    std::unique_ptr<TObjetoDoRelatorio> retirado = dados->RetiraObjeto(1);
    QCOMPARE(retirado->Nome(), QStringLiteral("Texto1"));
    QCOMPARE(dados->QuantidadeDeObjetos(), 2);
    // Taking out hands the ownership to the caller, and putting back returns it to the band.
    // Texto1 is at index 1 again and Texto2 back at 2.
    TObjetoDoRelatorio* devolvido = dados->InsereObjeto(1, std::move(retirado));
    QCOMPARE(dados->IndiceDoObjeto(devolvido), 1);
    QCOMPARE(dados->ObjetoPeloNome(QStringLiteral("Texto2")), dados->Objeto(2));
    // An index past the end gives a null pointer and takes nothing out.
    QVERIFY(!dados->RetiraObjeto(7));

    devolvido->DefineRetangulo(QRectF(5, 1, 30, 4));
    QCOMPARE(devolvido->Retangulo(), QRectF(5, 1, 30, 4));

    // Copies are deep: changing the copy leaves the original alone.
    TModeloDeRelatorio copia = m;
    // In the copy this is the counterpart of "devolvido": Texto1, at index 1 of Banda1. The
    // original's text is checked below and must still be untouched.
    copia.BandaPeloNome(QStringLiteral("Banda1"))
        ->Objeto(1)
        ->DefineValor(QStringLiteral("Texto"), QStringLiteral("x"));
    copia.RetiraBanda(0);
    QCOMPARE(m.QuantidadeDeBandas(), 3);
    QCOMPARE(devolvido->Texto(QStringLiteral("Texto")), QString());
    // Moving the first band to index 2 gives Cabecalho1, Banda1, Titulo. The band keeps its
    // address, so pointers held from before the move still work.
    m.MoveBanda(0, 2);
    QCOMPARE(m.Banda(2), titulo);
}

// Sets some values, one of them equal to its default, looks at the XML as text and then reads it
// back into a second model.
void TstMotorModelo::salvaSoOQueMudou() {
    TModeloDeRelatorio m;
    m.Pagina().DefineValor(QStringLiteral("Orientacao"), QStringLiteral("Paisagem"));
    TBandaDoRelatorio* b = m.AdicionaBanda(std::make_unique<TBandaDoRelatorio>(TTipoDeBanda::DadosMestre));
    b->DefineNome(QStringLiteral("Dados"));
    // The script has a line break, a < and an &, the characters that XML would change or refuse if
    // they were not written with care.
    b->DefineValor(QStringLiteral("AntesDeImprimir"), QStringLiteral("total += 1;\nif (a < b) x = '&';"));
    auto* o = b->AdicionaObjeto(std::make_unique<TObjetoDoRelatorio>(TTipoDeObjeto::Texto));
    o->DefineValor(QStringLiteral("Negrito"), true);
    o->DefineValor(QStringLiteral("TamanhoDaFonte"), 10.0); // the default: not written
    o->DefineValor(QStringLiteral("Texto"), QStringLiteral("linha 1\nlinha \"2\""));
    const QString xml = QString::fromUtf8(m.ParaXml());
    QVERIFY(xml.contains(QLatin1String("<Relatorio versao=\"1\">")));
    QVERIFY(xml.contains(QLatin1String("<Pagina Orientacao=\"Paisagem\"/>")));
    // The tag closes right after the name, so the script is not among the attributes; it is
    // written as a child element, where its line break stays as it is.
    QVERIFY(xml.contains(QLatin1String("<DadosMestre Nome=\"Dados\">")));
    QVERIFY(xml.contains(
        QLatin1String("<AntesDeImprimir>total += 1;\nif (a &lt; b) x = '&amp;';</AntesDeImprimir>")));
    QVERIFY(xml.contains(QLatin1String("Negrito=\"true\"")));
    QVERIFY(!xml.contains(QLatin1String("TamanhoDaFonte")));
    // Searches the whole document, so neither the band nor the text object may write the height it
    // did not change.
    QVERIFY(!xml.contains(QLatin1String("Altura")));
    QVERIFY(!xml.contains(QLatin1String("Esquerda")));

    TModeloDeRelatorio lido;
    QList<TProblema> problemas;
    QVERIFY(lido.CarregaDeXml(xml.toUtf8(), &problemas));
    QVERIFY(problemas.isEmpty());
    QCOMPARE(lido.Banda(0)->Objeto(0)->Texto(QStringLiteral("Texto")),
             QStringLiteral("linha 1\nlinha \"2\""));
    QCOMPARE(lido.Banda(0)->Texto(QStringLiteral("AntesDeImprimir")),
             QStringLiteral("total += 1;\nif (a < b) x = '&';"));
    // The page size was not set, so it is the default of 210 x 297 mm, turned by the landscape
    // setting.
    QCOMPARE(lido.Pagina().TamanhoEmMm(false), QSizeF(297, 210));
}

void TstMotorModelo::idaEVoltaPeloArquivo() {
    // Every fixture template: saved and read back, it gives the same file and the same pages.
    QTemporaryDir pasta;
    const QDir fixtures(QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/relatorios"));
    // The list comes from the folder, so a new fixture is covered as soon as it is there.
    const QStringList modelos = fixtures.entryList({QStringLiteral("*.REL")});
    // An empty list, from a wrong folder for instance, would skip the loop and pass without
    // testing anything.
    QVERIFY(modelos.size() >= 5);
    for (const QString& nome : modelos) {
        // This template has problems on purpose, and the check below accepts none.
        if (nome == QLatin1String("quebrado.REL"))
            continue;
        TRelatorio original;
        QVERIFY(original.CarregaModelo(fixtures.filePath(nome)));
        // Checked right after the load, before Despejo runs the template without any data, so only
        // problems of the template itself count.
        QVERIFY2(original.Problemas().isEmpty(), qPrintable(original.TextosDosProblemas().join('\n')));
        const QString copia = pasta.filePath(nome);
        QVERIFY(original.Modelo().Salva(copia));
        TRelatorio relido;
        QVERIFY(relido.CarregaModelo(copia));
        QCOMPARE(relido.Modelo().ParaXml(), original.Modelo().ParaXml());
        // The fixtures follow a naming rule: dot-matrix templates have "Matricial" in the file
        // name, with the capital, and no others do.
        QCOMPARE(relido.Modelo().Matricial(), nome.contains(QLatin1String("Matricial")));
        QCOMPARE(relido.Despejo(), original.Despejo());
    }
}

// JSON has no dates, so text in ISO form becomes a date or a date with time. Anything else keeps
// the type JSON gives it.
void TstMotorModelo::conjuntosDeJson() {
    const auto conjuntos = TConjuntoDeDados::DeJson(R"({"A": [
        {"DATA": "2024-02-29", "QUANDO": "2024-02-29T13:45:00", "N": 3, "V": 2.5, "T": "2024-02-30", "F": true},
        {"N": null, "NOVO": "x"}], "B": []})");
    QCOMPARE(conjuntos.size(), 2);
    const TConjuntoDeDados& a = *conjuntos.at(0);
    QCOMPARE(a.Nome(), QStringLiteral("A"));
    QCOMPARE(a.QuantidadeDeLinhas(), 2);
    QCOMPARE(a.Valor(0, QStringLiteral("DATA")), QVariant(QDate(2024, 2, 29)));
    QCOMPARE(a.Valor(0, QStringLiteral("QUANDO")).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45)));
    // A number without decimals becomes a 64-bit integer, one with decimals a double.
    QCOMPARE(a.Valor(0, QStringLiteral("N")), QVariant(qint64(3)));
    QCOMPARE(a.Valor(0, QStringLiteral("V")), QVariant(2.5));
    // 30 February has the form of a date but is none, so it stays text instead of becoming an
    // invalid date.
    QCOMPARE(a.Valor(0, QStringLiteral("T")), QVariant(QStringLiteral("2024-02-30"))); // not a date
    QCOMPARE(a.Valor(0, QStringLiteral("F")), QVariant(true));
    QVERIFY(a.Valor(1, QStringLiteral("N")).isNull());
    QCOMPARE(a.Valor(1, QStringLiteral("NOVO")), QVariant(QStringLiteral("x")));
    // The field appears only in the second row. Asking the first row for it, or asking for a row
    // past the end, gives an invalid value and no error.
    QVERIFY(!a.Valor(0, QStringLiteral("NOVO")).isValid());
    QVERIFY(!a.Valor(5, QStringLiteral("N")).isValid());
    // An empty list still makes a dataset, with no rows.
    QCOMPARE(conjuntos.at(1)->QuantidadeDeLinhas(), 0);
}

// The first row is broken JSON. The others are valid JSON of the wrong shape, wrong one level
// deeper each time: the root, the dataset, the row.
void TstMotorModelo::jsonInvalido_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("sintaxe") << QByteArray("{\"A\": [");
    QTest::newRow("raiz vetor") << QByteArray("[]");
    QTest::newRow("conjunto não é vetor") << QByteArray("{\"A\": {}}");
    QTest::newRow("linha não é objeto") << QByteArray("{\"A\": [1]}");
}

void TstMotorModelo::jsonInvalido() {
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(TErro, TConjuntoDeDados::DeJson(json));
}

void TstMotorModelo::formatos_data() {
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("esperado");
    // Without a format a number gets the decimal comma, no thousands separators and no needless
    // zeros.
    QTest::newRow("sem formato, real") << QVariant(1234.5) << QString() << QStringLiteral("1234,5");
    QTest::newRow("sem formato, inteiro real") << QVariant(42.0) << QString() << QStringLiteral("42");
    QTest::newRow("sem formato, data")
        << QVariant(QDate(2024, 1, 5)) << QString() << QStringLiteral("05/01/2024");
    QTest::newRow("sem formato, data e hora") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(8, 7, 6)))
                                              << QString() << QStringLiteral("05/01/2024 08:07:06");
    QTest::newRow("sem formato, nulo") << QVariant() << QString() << QString();
    QTest::newRow("sem formato, lógico") << QVariant(true) << QString() << QStringLiteral("Verdadeiro");
    // The width of 2 has no effect here because the result is already longer; widths only add
    // spaces.
    QTest::newRow("%2.2n") << QVariant(1234567.891) << QStringLiteral("%2.2n")
                           << QStringLiteral("1.234.567,89");
    // Halves are rounded away from zero, for negative values too, so -0.005 gives -0,01 and not
    // zero.
    QTest::newRow("%2.2n negativo") << QVariant(-0.005) << QStringLiteral("%2.2n") << QStringLiteral("-0,01");
    // As a double 2.675 is slightly less than that and plain rounding would give 2,67. The
    // expected 2,68 means rounding goes by the decimal value.
    QTest::newRow("%n arredonda meio para longe")
        << QVariant(2.675) << QStringLiteral("%.2n") << QStringLiteral("2,68");
    QTest::newRow("%n de texto") << QVariant(QStringLiteral("10.5")) << QStringLiteral("%.1n")
                                 << QStringLiteral("10,5");
    // With a numeric format null prints as zero, while without a format it prints nothing.
    QTest::newRow("%n nulo") << QVariant() << QStringLiteral("%.2n") << QStringLiteral("0,00");
    QTest::newRow("%f") << QVariant(1234.5) << QStringLiteral("%.2f") << QStringLiteral("1234,50");
    QTest::newRow("%m") << QVariant(1234.5) << QStringLiteral("%.2m") << QStringLiteral("R$ 1.234,50");
    // The precision of %d is a minimum number of digits, filled with zeros. The sign is not
    // counted, so -42 gives -00042, six characters.
    QTest::newRow("%d com zeros") << QVariant(42) << QStringLiteral("%.5d") << QStringLiteral("00042");
    QTest::newRow("%d negativo") << QVariant(-42) << QStringLiteral("%.5d") << QStringLiteral("-00042");
    QTest::newRow("largura") << QVariant(7) << QStringLiteral("%4d") << QStringLiteral("   7");
    QTest::newRow("largura à esquerda")
        << QVariant(QStringLiteral("ab")) << QStringLiteral("[%-4s]") << QStringLiteral("[ab  ]");
    QTest::newRow("texto em volta e %%")
        << QVariant(12.5) << QStringLiteral("Taxa: %.1f%%") << QStringLiteral("Taxa: 12,5%");
    // Text that is not a number passes through a numeric format unchanged, unlike "10.5" above,
    // which is converted.
    QTest::newRow("texto em número") << QVariant(QStringLiteral("abc")) << QStringLiteral("%.2n")
                                     << QStringLiteral("abc");
    QTest::newRow("#,##0.00") << QVariant(1234.5) << QStringLiteral("#,##0.00") << QStringLiteral("1.234,50");
    QTest::newRow("#,##0.00 negativo")
        << QVariant(-1234.5) << QStringLiteral("#,##0.00") << QStringLiteral("-1.234,50");
    // A # prints no digit for a zero, so 0.5 loses the one before the comma; a 0 in the format, as
    // in 0000, forces it.
    QTest::newRow("#.## sem zeros") << QVariant(0.5) << QStringLiteral("#.##") << QStringLiteral(",5");
    QTest::newRow("0000") << QVariant(42) << QStringLiteral("0000") << QStringLiteral("0042");
    // The second section is for negative values and replaces the minus sign: -5 gives (5,00), not
    // (-5,00). A third one is used for zero.
    QTest::newRow("seção negativa") << QVariant(-5) << QStringLiteral("0.00;(0.00)")
                                    << QStringLiteral("(5,00)");
    QTest::newRow("seção zero") << QVariant(0) << QStringLiteral("0.00;(0.00);\"zero\"")
                                << QStringLiteral("zero");
    QTest::newRow("literal entre aspas")
        << QVariant(3) << QStringLiteral("0 \"un.\"") << QStringLiteral("3 un.");
    // The sign goes when the rounded value is zero, so there is no "-0,00".
    QTest::newRow("negativo que vira zero")
        << QVariant(-0.001) << QStringLiteral("0.00") << QStringLiteral("0,00");
    QTest::newRow("data dd/MM/yyyy") << QVariant(QDate(2024, 2, 29)) << QStringLiteral("dd/MM/yyyy")
                                     << QStringLiteral("29/02/2024");
    // The apostrophes keep the d of "de" from being read as the day. The month name comes in
    // Portuguese.
    QTest::newRow("mês por extenso") << QVariant(QDate(2024, 3, 1)) << QStringLiteral("d 'de' MMMM 'de' yyyy")
                                     << QStringLiteral("1 de março de 2024");
    // A date format accepts ISO text as a date; other text, like "xyz" in the last row, is printed
    // as it is.
    QTest::newRow("data em texto ISO")
        << QVariant(QStringLiteral("2024-12-25")) << QStringLiteral("dd/MM") << QStringLiteral("25/12");
    // A date with time at midnight prints without the time, while the row with 08:07:06 keeps it.
    QTest::newRow("data de um script (meia-noite local)")
        << QVariant(QDateTime(QDate(2024, 6, 1), QTime(0, 0))) << QString() << QStringLiteral("01/06/2024");
    QTest::newRow("formato de data em texto comum")
        << QVariant(QStringLiteral("xyz")) << QStringLiteral("dd/MM") << QStringLiteral("xyz");
}

// The same row goes through the function and through a format object, so the two ways of
// formatting cannot drift apart.
void TstMotorModelo::formatos() {
    QFETCH(QVariant, valor);
    QFETCH(QString, formato);
    QFETCH(QString, esperado);
    QCOMPARE(FormataValorDoRelatorio(valor, formato), esperado);
    QCOMPARE(TFormatoDeExibicao(formato).Aplica(valor), esperado);
}

// The moc file goes at the end because the class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TstMotorModelo)
#include "tst_motor_modelo.moc"
