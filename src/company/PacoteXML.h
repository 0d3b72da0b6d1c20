#pragma once
// The XML data packet of a client table: the format in which a whole register is saved
// to a file and loaded back, here and by earlier installations.
//
//   <?xml version="1.0" standalone="yes"?>
//   <DATAPACKET Version="2.0">
//     <METADATA>
//       <FIELDS>
//         <FIELD attrname="NOME" fieldtype="string" WIDTH="20"/> ...
//       </FIELDS>
//       <PARAMS/>
//     </METADATA>
//     <ROWDATA>
//       <ROW NOME="..." .../> ...
//     </ROWDATA>
//   </DATAPACKET>
//
// A row holds one attribute per field with a value; a missing attribute is a null.
// Values are written as the packet format has them: integers and floating numbers with a
// decimal point, dates "yyyyMMdd", date-times "yyyyMMddThh:mm:sszzz" (milliseconds
// without a separator). Files are read whether written in UTF-8 or, by older
// installations without an encoding declaration, in Windows-1252.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TCampoDoPacote {
    QString nome;    // attrname
    QString tipo;    // fieldtype: "string", "i4", "r8", "date", "dateTime", ...
    int largura = 0; // WIDTH of a text field
};

struct TPacoteXML {
    QList<TCampoDoPacote> campos;
    QList<QVariantMap> linhas; // field name (as in the packet) -> value

    // Whether the packet declares a field, ignoring case.
    bool TemCampo(const QString& nome) const;
    // The declared name of a field, ignoring case; empty when not declared.
    QString NomeDoCampo(const QString& nome) const;
    // A row's value of a field named ignoring case; null when absent.
    QVariant Valor(int linha, const QString& nome) const;
};

namespace PacoteXML {
// Largest file read: a register of tens of thousands of rows fits many times over.
constexpr qint64 TamanhoMaximo = 64LL * 1024 * 1024;

// Reads a packet. Throws TErro with a message for a missing file, a file that is too
// large, text that is not XML, XML that is not a data packet, and a row attribute that
// no field declares.
TPacoteXML Le(const QString& arquivo, qint64 tamanhoMaximo = TamanhoMaximo);
TPacoteXML LeTexto(const QByteArray& conteudo);
// Writes a packet (UTF-8). Throws TErro when the file cannot be written; a partly
// written file never stays behind.
void Grava(const QString& arquivo, const TPacoteXML& pacote);
QByteArray Texto(const TPacoteXML& pacote);
} // namespace PacoteXML
