#pragma once
// TDivideTipos: the split dialog. Edits the split set of the entries module (type and
// amount without sign per part); the total label follows every change. It never
// touches the database: the entry form that opened it stores the parts.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TCadastrosDaEmpresa;
class TDMMovimento;

class TDivideTipos : public QDialog {
    Q_OBJECT
public:
    static inline const QString MensagemTipoNaoCadastrado = QStringLiteral("Erro: tipo não cadastrado");
    static inline const QString PerguntaElimina = QStringLiteral("Elimina o Lançamento ?");

    TDivideTipos(TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros, QWidget* parent = nullptr);

    QTableView* mGrade = nullptr;
    QLabel* mTotal = nullptr;
    QPushButton* mBotaoGravar = nullptr;
    QPushButton* mBotaoElimina = nullptr;
    QPushButton* mBotaoFechar = nullptr;

    // Appends an empty part and puts the cursor on its type (Insert).
    void Adiciona();
    // Asks and deletes the part under the cursor ("&Elimina", F3).
    void Elimina();
    // Checks a type typed in a part (warnings only).
    void ConfereTipo(const QString& tipo);
    // The same check for a type typed in an entry form.
    static void ConfereTipo(TCadastrosDaEmpresa& cadastros, const QString& tipo);
    void AtualizaTotal();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TDMMovimento& mMovimento;
    TCadastrosDaEmpresa& mCadastros;
};
