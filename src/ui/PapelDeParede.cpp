/*
 * Works out how a wallpaper covers its window and keeps the login window's picture name. The two
 * fitting functions take sizes and return a style and an area, leaving the drawing to their
 * caller. The name is one INI entry, read and written through ArquivoDoLogin, which opens the file
 * afresh for each call.
 */
#include "ui/PapelDeParede.h"

#include "sessao/EstadoDaMaquina.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>

#include <algorithm>
#include <memory>

TAjusteDoPapel AjustaPapelDeParede(const QSize& figura, const QSize& tela, TModoDoPapel modo) {
    const int pw = figura.width(), ph = figura.height();
    const int fw = tela.width(), fh = tela.height();
    TAjusteDoPapel a;
    a.controle = QSize(fw, fh);
    if (pw < 400 && ph < 400)
        a.estilo = TEstiloDoPapel::Repetir;
    // From here on a later rule overwrites what an earlier one set, so the order of these steps
    // matters.
    const bool alturaQuaseDaTela = fh * 0.7 < ph && ph < fh;
    if (alturaQuaseDaTela && pw < fw * 0.7) {
        a.estilo = TEstiloDoPapel::Repetir;
        a.controle.setWidth(std::max(pw, 1));
    }
    if (fw * 0.7 < pw && pw < fw) {
        // A 750x600 picture on a 1000x800 screen gets int(600 * 1.75) = 1050 of height and the
        // full 1000 of width.
        if (alturaQuaseDaTela)
            a.controle.setHeight(int(ph * (double(pw) / fw + 1)));
        a.controle.setWidth(fw);
        a.estilo = TEstiloDoPapel::Repetir;
    }
    if (pw > fw) {
        a.estilo = TEstiloDoPapel::Esticar;
        // Multiplying before dividing keeps the integer ratio: 2000x1000 on a 1000-wide screen
        // gives 1000 * 1000 / 2000 + 100 = 600.
        a.controle.setHeight(ph * fw / std::max(pw, 1) + 100);
    }
    // The mode replaces the style but leaves the area computed above as it is.
    if (modo == TModoDoPapel::Repetir)
        a.estilo = TEstiloDoPapel::Repetir;
    else if (modo == TModoDoPapel::Esticar)
        a.estilo = TEstiloDoPapel::Esticar;
    return a;
}

TAjusteDoPapel AjustaPapelDeParedeDoLogin(const QSize& figura, const QSize& janela,
                                          TMomentoDoAjuste momento) {
    const int pw = figura.width(), ph = figura.height();
    TAjusteDoPapel a;
    a.controle = janela;
    const int larguraMinima = momento == TMomentoDoAjuste::AoSoltar ? 400 : 300;
    if (pw < larguraMinima && ph < 300)
        a.estilo = TEstiloDoPapel::Repetir;
    if (pw > janela.width()) {
        const int extra = momento == TMomentoDoAjuste::AoRedimensionar ? 100 : 0;
        a.controle.setHeight(ph * janela.width() / std::max(pw, 1) + extra);
    }
    return a;
}

bool EhImagem(const QString& arquivo) {
    QImageReader leitor(arquivo);
    return leitor.canRead();
}

namespace {
const QString ChaveDoLogin = QStringLiteral("QZPLogin/mNomeArquivoPapelParede.Caption");

std::unique_ptr<QSettings> ArquivoDoLogin() {
    const QString pasta = QFileInfo(TEstadoDaMaquina::Configuracoes()->fileName()).absolutePath();
    QDir().mkpath(pasta);
    return std::make_unique<QSettings>(QDir(pasta).filePath(QStringLiteral("QZPeSocial.INI")),
                                       QSettings::IniFormat);
}
} // namespace

QString PapelDeParedeDoLogin() {
    return ArquivoDoLogin()->value(ChaveDoLogin, SemPapelDeParede).toString();
}

void GravaPapelDeParedeDoLogin(const QString& arquivo) {
    // The temporary QSettings dies at the end of this statement, and its destructor writes the
    // change out.
    ArquivoDoLogin()->setValue(ChaveDoLogin, arquivo.isEmpty() ? SemPapelDeParede : arquivo);
}
