#pragma once
// The participants listing ("Listagem dos Participantes"): every participant of the
// company by name, with its legal name, tax number, registration, telephone, city and
// state. The period of the parameter record only reaches the header.

#include <QString>

#include <memory>

class TBancoDeDados;
class TDMRelatorios;
class TRelatorio;

namespace ListagemDosParticipantes {

// CDSAuxMovDiarioRelatorios: the participants, "ORDER By F.NOME ".
void Prepara(TDMRelatorios& modulo, TBancoDeDados& empresa);
// The report of template `modelo` (name without ".REL"): refuses an empty or inverted
// period and a page number out of range; header "<start> A <end>".
std::unique_ptr<TRelatorio> Executa(TDMRelatorios& modulo, TBancoDeDados& empresa, const QString& modelo,
                                    int paginaInicial);

} // namespace ListagemDosParticipantes
