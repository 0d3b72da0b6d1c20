// Wallpaper fit of the home screen and of the login window.

#include "ui/PapelDeParede.h"

#include <QTest>

// Checks the size calculations for fitting a wallpaper, without opening a window. Two table-driven
// tests pass picture sizes to the home screen and login functions and compare the two results that
// matter: whether the picture is tiled or stretched, and the size of the control that holds it.
// The three enums are registered as metatypes because QFETCH and addColumn carry them through
// QVariant.
Q_DECLARE_METATYPE(TEstiloDoPapel)
Q_DECLARE_METATYPE(TModoDoPapel)
Q_DECLARE_METATYPE(TMomentoDoAjuste)

class TstPapelDeParede : public QObject {
    Q_OBJECT

private slots:
    void telaPrincipal_data() {
        QTest::addColumn<QSize>("figura");
        QTest::addColumn<QSize>("tela");
        QTest::addColumn<TModoDoPapel>("modo");
        QTest::addColumn<TEstiloDoPapel>("estilo");
        QTest::addColumn<QSize>("controle");
        const QSize tela(1280, 1000);
        const auto nenhum = TModoDoPapel::Nenhum;
        const auto repete = TEstiloDoPapel::Repetir;
        const auto estica = TEstiloDoPapel::Esticar;
        QTest::newRow("pequena repete") << QSize(300, 200) << tela << nenhum << repete << tela;
        // 2000×1500 brought to the screen's width is 1500 × 1280 ÷ 2000 = 960 high; the expected
        // height is 100 more, 1060.
        QTest::newRow("maior que a tela estica")
            << QSize(2000, 1500) << tela << nenhum << estica << QSize(1280, 1060);
        QTest::newRow("media fica esticada") << QSize(600, 500) << tela << nenhum << estica << tela;
        // Almost the screen's height but narrow: tiled in a strip as wide as the picture.
        QTest::newRow("alta e estreita") << QSize(500, 900) << tela << nenhum << repete << QSize(500, 1000);
        // Almost the screen's size: tiled over a taller area, 900 × (1000 ÷ 1280 + 1).
        QTest::newRow("quase do tamanho da tela")
            << QSize(1000, 900) << tela << nenhum << repete << QSize(1280, 1603);
        QTest::newRow("quase da largura, baixa") << QSize(1000, 500) << tela << nenhum << repete << tela;
        // A picture without width still gets a control one pixel wide, at the screen's full
        // height.
        QTest::newRow("largura zero") << QSize(0, 900) << tela << nenhum << repete << QSize(1, 1000);
        // The same 300×200 picture tiles when no mode is set, so this row shows the mode
        // overriding the choice made by size.
        QTest::newRow("modo esticar vence")
            << QSize(300, 200) << tela << TModoDoPapel::Esticar << estica << tela;
        QTest::newRow("modo repetir vence")
            << QSize(2000, 1500) << tela << TModoDoPapel::Repetir << repete << QSize(1280, 1060);
    }
    void telaPrincipal() {
        QFETCH(QSize, figura);
        QFETCH(QSize, tela);
        QFETCH(TModoDoPapel, modo);
        QFETCH(TEstiloDoPapel, estilo);
        QFETCH(QSize, controle);
        const TAjusteDoPapel a = AjustaPapelDeParede(figura, tela, modo);
        QCOMPARE(a.estilo, estilo);
        QCOMPARE(a.controle, controle);
    }

    void login_data() {
        QTest::addColumn<QSize>("figura");
        QTest::addColumn<TMomentoDoAjuste>("momento");
        QTest::addColumn<TEstiloDoPapel>("estilo");
        QTest::addColumn<QSize>("controle");
        const QSize janela(1280, 800);
        const auto repete = TEstiloDoPapel::Repetir;
        const auto estica = TEstiloDoPapel::Esticar;
        // Under 400×300 on drop, under 300×300 on show and resize.
        QTest::newRow("350x250 soltada") << QSize(350, 250) << TMomentoDoAjuste::AoSoltar << repete << janela;
        QTest::newRow("350x250 mostrada")
            << QSize(350, 250) << TMomentoDoAjuste::AoMostrar << estica << janela;
        QTest::newRow("250x250 redimensionada")
            << QSize(250, 250) << TMomentoDoAjuste::AoRedimensionar << repete << janela;
        // The limits are strict: a height of exactly 300 is not under 300, so the picture is
        // stretched although its width is under 400.
        QTest::newRow("350x300 soltada") << QSize(350, 300) << TMomentoDoAjuste::AoSoltar << estica << janela;
        QTest::newRow("larga soltada")
            << QSize(2560, 1600) << TMomentoDoAjuste::AoSoltar << estica << QSize(1280, 800);
        // 2560×1440 at width 1280 is 720 high, and resizing adds 100, giving 820. The drop and
        // show rows expect the plain scaled height, 800 and 960.
        QTest::newRow("larga redimensionada")
            << QSize(2560, 1440) << TMomentoDoAjuste::AoRedimensionar << estica << QSize(1280, 820);
        QTest::newRow("larga mostrada")
            << QSize(1600, 1200) << TMomentoDoAjuste::AoMostrar << estica << QSize(1280, 960);
    }
    void login() {
        QFETCH(QSize, figura);
        QFETCH(TMomentoDoAjuste, momento);
        QFETCH(TEstiloDoPapel, estilo);
        QFETCH(QSize, controle);
        const TAjusteDoPapel a = AjustaPapelDeParedeDoLogin(figura, QSize(1280, 800), momento);
        QCOMPARE(a.estilo, estilo);
        QCOMPARE(a.controle, controle);
    }
};

// The functions take only sizes, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TstPapelDeParede)
#include "tst_papeldeparede.moc"
