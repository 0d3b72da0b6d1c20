/*
 * Converts between DATAPACKET XML and a TPacoteXML, which holds field declarations and rows of
 * values keyed by field name. On reading, the METADATA part gives each field a type, and LeValor
 * uses that type to convert the attributes of the ROW elements, so the declarations have to come
 * before the rows. On writing, Texto emits the same layout, with EscreveValor producing the text
 * forms and CampoDe choosing a type for fields that have none. Le and Grava add the file access
 * around LeTexto and Texto, and failures are reported as TErro.
 */
#include "company/PacoteXML.h"

#include "common/Erro.h"
#include "common/Win1252.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kNaoEhPacote =
    QStringLiteral("Erro: o arquivo não é um pacote de dados XML de participantes (DATAPACKET).");

bool EhTexto(const QString& tipo) {
    return tipo.startsWith(QLatin1String("string"), Qt::CaseInsensitive) ||
           tipo.compare(QLatin1String("bin.hex"), Qt::CaseInsensitive) == 0;
}

bool EhInteiro(const QString& tipo) {
    static const QStringList inteiros{QStringLiteral("i1"),  QStringLiteral("i2"),  QStringLiteral("i4"),
                                      QStringLiteral("i8"),  QStringLiteral("ui1"), QStringLiteral("ui2"),
                                      QStringLiteral("ui4"), QStringLiteral("ui8")};
    return inteiros.contains(tipo.toLower());
}

// A value of the packet's text as the field's type says.
QVariant LeValor(const QString& texto, const QString& tipo) {
    if (EhInteiro(tipo)) {
        bool ok = false;
        const qint64 v = texto.toLongLong(&ok);
        // Text that does not convert is kept as text, here and in the branches below, so a
        // malformed value is still there for the caller to see.
        return ok ? QVariant(v) : QVariant(texto);
    }
    if (tipo == QLatin1String("r8") || tipo.startsWith(QLatin1String("fixed"))) {
        bool ok = false;
        const double v = texto.toDouble(&ok);
        return ok ? QVariant(v) : QVariant(texto);
    }
    if (tipo == QLatin1String("date")) {
        const QDate d = QDate::fromString(texto.left(8), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant(texto);
    }
    if (tipo.compare(QLatin1String("dateTime"), Qt::CaseInsensitive) == 0 ||
        tipo.compare(QLatin1String("SQLdateTime"), Qt::CaseInsensitive) == 0) {
        const QDate d = QDate::fromString(texto.left(8), QStringLiteral("yyyyMMdd"));
        // Position 9 skips the eight date digits and the "T": "20220906T14:30:15123" gives the
        // date 20220906 and the time 14:30:15. The digits after the seconds are not read.
        QTime t = QTime::fromString(texto.mid(9, 8), QStringLiteral("hh:mm:ss"));
        // A value with a date but no readable time becomes midnight of that day.
        if (!t.isValid())
            t = QTime(0, 0);
        return d.isValid() ? QVariant(QDateTime(d, t)) : QVariant(texto);
    }
    return texto;
}

QString EscreveValor(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // The milliseconds follow the seconds with no separator and are padded to three digits, so
        // 7 ms after 14:30:15 is written "14:30:15007".
        return dt.toString(QStringLiteral("yyyyMMdd'T'hh:mm:ss")) +
               QStringLiteral("%1").arg(dt.time().msec(), 3, 10, QLatin1Char('0'));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough for a double to be read back as exactly the same
        // number.
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return v.toString();
    }
}

// The type of a field from the values it holds (the first value that is not null).
TCampoDoPacote CampoDe(const QString& nome, const QList<QVariantMap>& linhas, int largura) {
    // Stays "string" when the field is null in every row or its first value has a type not listed
    // below.
    TCampoDoPacote c{nome, QStringLiteral("string"), largura};
    for (const QVariantMap& l : linhas) {
        const QVariant v = l.value(nome);
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::Short:
            c.tipo = QStringLiteral("i4");
            break;
        case QMetaType::LongLong:
            c.tipo = QStringLiteral("i8");
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            c.tipo = QStringLiteral("r8");
            break;
        case QMetaType::QDate:
            c.tipo = QStringLiteral("date");
            break;
        case QMetaType::QDateTime:
            c.tipo = QStringLiteral("SQLdateTime");
            break;
        default:
            break;
        }
        // Leaves the row loop: the first value that is not null decides, and later rows are not
        // compared with it.
        break;
    }
    return c;
}

} // namespace

bool TPacoteXML::TemCampo(const QString& nome) const {
    return !NomeDoCampo(nome).isEmpty();
}

// Returns the spelling used in the declaration, because the row maps are keyed by it and
// QVariantMap tells upper from lower case. Empty when no field matches.
QString TPacoteXML::NomeDoCampo(const QString& nome) const {
    for (const TCampoDoPacote& c : campos)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c.nome;
    return {};
}

// A row out of range and an undeclared field both give an invalid QVariant, as does a field the
// row left out.
QVariant TPacoteXML::Valor(int linha, const QString& nome) const {
    if (linha < 0 || linha >= linhas.size())
        return {};
    const QString declarado = NomeDoCampo(nome);
    return declarado.isEmpty() ? QVariant() : linhas.at(linha).value(declarado);
}

namespace PacoteXML {

TPacoteXML LeTexto(const QByteArray& conteudo) {
    // Older installations wrote their texts in Windows-1252 without saying so; a file
    // that is not valid UTF-8 and declares no other encoding is read as such.
    QString texto;
    // Only the first 200 bytes are searched, since an XML declaration can stand only at the start
    // of the file.
    const bool declaraCodificacao = conteudo.left(200).contains("encoding=");
    QStringDecoder utf8(QStringDecoder::Utf8);
    texto = utf8.decode(conteudo);
    if (utf8.hasError() && !declaraCodificacao)
        texto = DeWin1252(conteudo);
    else if (declaraCodificacao)
        texto.clear();

    QXmlStreamReader xml;
    // An empty text here means the file declares its encoding (or has no content): the reader then
    // gets the raw bytes and applies the declaration itself. Otherwise it gets text that is
    // already decoded.
    if (texto.isEmpty())
        xml.addData(conteudo);
    else
        xml.addData(texto);

    TPacoteXML pacote;
    QHash<QString, QString> tipos;
    // These flags record which parts have been opened. A FIELD counts only after METADATA and
    // before ROWDATA, a ROW only after ROWDATA, and the final check needs all three.
    bool raiz = false, metadados = false, dados = false;
    QString elementoPai;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString nome = xml.name().toString();
        if (!raiz) {
            if (nome.compare(QLatin1String("DATAPACKET"), Qt::CaseInsensitive) != 0)
                throw TErro(kNaoEhPacote);
            raiz = true;
            continue;
        }
        if (nome == QLatin1String("METADATA")) {
            metadados = true;
        } else if (nome == QLatin1String("ROWDATA")) {
            dados = true;
        } else if (nome == QLatin1String("FIELD") && metadados && !dados) {
            TCampoDoPacote c;
            const QXmlStreamAttributes a = xml.attributes();
            c.nome = a.value(QLatin1String("attrname")).toString();
            c.tipo = a.value(QLatin1String("fieldtype")).toString();
            c.largura = a.value(QLatin1String("WIDTH")).toInt();
            if (c.nome.isEmpty())
                throw TErro(kNaoEhPacote);
            // Nested fields (a detail table inside the packet) are not read.
            if (!pacote.TemCampo(c.nome)) {
                // When a name is declared twice, ignoring case, the first declaration stands and
                // the second is dropped.
                pacote.campos.append(c);
                tipos.insert(c.nome, c.tipo);
            }
            // Jumps to the end of this FIELD, so that elements inside it do not reach the loop as
            // fields of the packet.
            xml.skipCurrentElement();
        } else if (nome == QLatin1String("ROW") && dados) {
            QVariantMap linha;
            const QXmlStreamAttributes a = xml.attributes();
            for (const QXmlStreamAttribute& at : a) {
                const QString campo = at.name().toString();
                // The change log's marks are not values.
                if (campo == QLatin1String("RowState"))
                    continue;
                // The attribute must match the declared name in case as well, unlike the lookups
                // through NomeDoCampo.
                if (!tipos.contains(campo))
                    throw TErro(QStringLiteral("Erro: o arquivo tem o valor \"%1\" numa linha, campo que a "
                                               "descrição dos campos (METADATA) não declara.")
                                    .arg(campo));
                const QString tipo = tipos.value(campo);
                linha.insert(campo, LeValor(at.value().toString(), tipo));
            }
            pacote.linhas.append(linha);
            xml.skipCurrentElement();
        }
    }
    // Tested before the missing parts, because a file cut short may lack ROWDATA too and the
    // parser's line number says more. An error before the root element means the file is no packet
    // at all.
    if (xml.hasError()) {
        if (!raiz)
            throw TErro(kNaoEhPacote);
        throw TErro(QStringLiteral("Erro: o arquivo XML está danificado (linha %1): %2")
                        .arg(xml.lineNumber())
                        .arg(xml.errorString()));
    }
    // A packet whose ROWDATA is empty passes and yields no rows.
    if (!raiz || !metadados || !dados)
        throw TErro(kNaoEhPacote);
    return pacote;
}

TPacoteXML Le(const QString& arquivo, qint64 tamanhoMaximo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw TErro(QStringLiteral("Erro: não consegui ler o arquivo ") + arquivo);
    // The size is tested before readAll, so an oversized file is refused without being loaded into
    // memory.
    if (f.size() > tamanhoMaximo)
        throw TErro(QStringLiteral("Erro: o arquivo %1 é grande demais (%2 bytes; o limite é %3 bytes).")
                        .arg(arquivo)
                        .arg(f.size())
                        .arg(tamanhoMaximo));
    return LeTexto(f.readAll());
}

QByteArray Texto(const TPacoteXML& pacote) {
    QByteArray saida;
    QXmlStreamWriter xml(&saida);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const TCampoDoPacote& c : pacote.campos) {
        // A field without a type gets one from the rows; a type already given is written
        // unchanged, so a packet that was read keeps its declarations.
        const TCampoDoPacote campo = c.tipo.isEmpty() ? CampoDe(c.nome, pacote.linhas, c.largura) : c;
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), campo.nome);
        xml.writeAttribute(QStringLiteral("fieldtype"), campo.tipo);
        if (EhTexto(campo.tipo) && campo.largura > 0)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(campo.largura));
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const QVariantMap& l : pacote.linhas) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        for (const TCampoDoPacote& c : pacote.campos) {
            const QVariant v = l.value(c.nome);
            // A null is written by leaving the attribute out, and Valor gives a null again when
            // the row is read back.
            if (!v.isNull())
                xml.writeAttribute(c.nome, EscreveValor(v));
        }
    }
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    return saida;
}

void Grava(const QString& arquivo, const TPacoteXML& pacote) {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure at
    // any of the three steps leaves an existing file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(Texto(pacote)) < 0 || !f.commit())
        throw TErro(QStringLiteral("Erro: não consegui gravar o arquivo ") + arquivo);
}

} // namespace PacoteXML
