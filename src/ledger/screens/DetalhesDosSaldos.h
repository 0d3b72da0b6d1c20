#pragma once
// "Detalhes dos Saldos": the items that make up an account's balance on a day (cheques
// in hand, trade bills, cash...), typed in the register browse panel. The header bar's
// link "Repete Detalhe" copies a day's items to another day. Details never touch the
// entries or the account balances.

#include "company/screens/TelaDeCadastroDaEmpresa.h"

class QDateEdit;
class TDMMovimento;

class TDetalhesDosSaldos : public TTelaDeCadastroDaEmpresa {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Detalhes dos Saldos");
    static inline const QString TituloDoPainel = QStringLiteral("Detalhe dos Saldos");
    static inline const QString MensagemNaoAbriu = QStringLiteral("Nao Consegui Abrir os Arquivos");

    // `movimento`, `cadastros`: the modules shown; nullptr: the process-wide ones.
    explicit TDetalhesDosSaldos(const TItemDoMenu& item = {}, TDMMovimento* movimento = nullptr,
                                TCadastrosDaEmpresa* cadastros = nullptr, QWidget* parent = nullptr);

    TDMMovimento& Movimento() const { return *mMovimento; }
    QPushButton* mLinkRepete = nullptr;

    // Opens the repeat screen (the link "Repete Detalhe"); by default as another child
    // window beside this one.
    std::function<void(QWidget* tela)> MostraTela;

protected:
    void FormShow() override;
    void Monta() override;

private:
    void Repete();

    TDMMovimento* mMovimento;
};

// "Repete Detalhes de Um Dia para Outro": copies the items of one day to another with
// amount 0, keeping accounts, descriptions and marks; the user then types the amounts.
class TRepetirDetalhesDosSaldos : public TFormBasico {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Repete Detalhes de Um Dia para Outro");
    static inline const QString MensagemProcessado = QStringLiteral("Processamento concluído!");

    explicit TRepetirDetalhesDosSaldos(TDMMovimento& movimento, QWidget* parent = nullptr);

    // "Erro: Não há dados em dd/mm/aaaa a repetir!"
    static QString MensagemSemDados(const QDate& data);

    QDateEdit* mDataJaLancada = nullptr;
    QDateEdit* mDataALancar = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

    // Copies the items of the source date to the target date. Returns false (with the
    // message shown) when the source date has none.
    bool Executa();

protected:
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TDMMovimento& mMovimento;
};
