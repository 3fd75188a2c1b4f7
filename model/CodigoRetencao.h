#pragma once

#include <QString>
#include <QStringView>

// The court-deposit codes: federal court and labour court.
inline constexpr QStringView CodigoJusticaFederal = u"5928";
inline constexpr QStringView CodigoJusticaTrabalho = u"5936";

// One row of the withholding code table of a calendar year. The fields bear the names of the table's
// columns; the code collection fills them.
class TCodigoRetencao {
public:
    // Court of a court-deposit code: 1 for "5928" and 2 for "5936" in the tables of 2005 and 2006.
    static quint8 TipoJusticaDe(const QString& Codigo, const QString& Ano);

    QString GetCodRetencao() const { return COD_RETENCAO; }
    void SetCodRetencao(const QString& Valor) { COD_RETENCAO = Valor; }
    QString GetPfPjAmbos() const { return PF_PJ_AMBOS; }
    void SetPfPjAmbos(const QString& Valor) { PF_PJ_AMBOS = Valor; }
    QString GetResumo() const { return RESUMO; }
    void SetResumo(const QString& Valor) { RESUMO = Valor; }
    QString GetRegime() const { return REGIME; }
    void SetRegime(const QString& Valor) { REGIME = Valor; }
    QString GetComprovante() const { return COMPROVANTE; }
    void SetComprovante(const QString& Valor) { COMPROVANTE = Valor; }
    QString GetAnexo() const { return ANEXO; }
    void SetAnexo(const QString& Valor) { ANEXO = Valor; }
    bool GetDeducao() const { return DEDUCAO; }
    void SetDeducao(bool Valor) { DEDUCAO = Valor; }
    bool GetIN4() const { return IN4; }
    void SetIN4(bool Valor) { IN4 = Valor; }

    // Sets TipoJustica from the code and the year, as the collection does for every row it reads.
    void DefineTipoJustica() { TipoJustica = TipoJusticaDe(COD_RETENCAO, ANO); }
    void CopiaPara(TCodigoRetencao& Destino) const { Destino = *this; }
    // ANEXO and TipoJustica stay: a cleared row still tells which annex it was read for.
    void Limpa();

    QString COD_RETENCAO;
    QString ANO;
    QString PF_PJ_AMBOS; // "F" persons, "J" companies, "A" both
    QString RESUMO;
    QString REGIME;
    QString COMPROVANTE;
    QString ANEXO; // "0" the declaration itself, other values the annexes
    bool DEDUCAO = false;
    bool IN4 = false;
    bool SUBJUDICE = false;
    QString NAT_DECLARANTE;
    quint8 TipoJustica = 0;
};
