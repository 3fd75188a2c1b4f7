// The delivery receipt printed as a run prints it, a counting pass and then the print, against a
// single print pass of the same receipts: what knowing "de N" in every footer costs.
//
//   bench_recibos [receipts]      (default 200, a quarter of them with a penalty notice)
#include "ArquivoIni.h"
#include "FRelatoRecibo.h"
#include "NomesArquivos.h"
#include "PastaTemporaria.h"
#include "Pastas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>

#include <cstdio>
#include <cstdlib>

namespace {

// A company's work file with three establishments and two funds.
void GravaTrabalho(const QString& Caminho, int n) {
    QFile::remove(Caminho);
    TArquivoIni Ini(Caminho);
    // clang-format off
    const std::pair<const char*, const char*> Declarante[] = {
        {"IN_PF_PJ", "2"}, {"NR_DECLAR", "11.222.333/0001-81"}, {"NM_DECLAR", "EMPRESA DE TESTE LTDA"}};
    const std::pair<const char*, const char*> Declaracao[] = {
        {"TP_Arquivo", "O"}, {"AN_RETENCAO", "2005"}, {"ENCERRA", "NAO"}, {"CRC", "0123456789"},
        {"HASH_DECL", "0123456789"}, {"NR_BENEF_PF", "1200"}, {"NR_BENEF_PJ", "35"}};
    // clang-format on
    for (const auto& [Chave, Valor] : Declarante)
        Ini.GravaTexto(QStringLiteral("Declarante"), QString::fromLatin1(Chave), QString::fromLatin1(Valor));
    for (const auto& [Chave, Valor] : Declaracao)
        Ini.GravaTexto(QStringLiteral("Declaracao"), QString::fromLatin1(Chave), QString::fromLatin1(Valor));
    Ini.GravaTexto(QStringLiteral("Valores"), QStringLiteral("VL_REND"), QString::number(1000 + n) + ",25");
    Ini.GravaTexto(QStringLiteral("ValoresSJ"), QStringLiteral("VL_DEPOSITO"), QStringLiteral("123,45"));
    Ini.GravaTexto(QStringLiteral("Responsavel"), QStringLiteral("NM_RESP"),
                   QStringLiteral("MARIA RESPONSAVEL"));
    for (int i = 1; i <= 3; ++i)
        Ini.GravaTexto(QStringLiteral("Original"), QStringLiteral("OR%1").arg(i),
                       QStringLiteral("000%1XX").arg(i));
    for (int i = 1; i <= 2; ++i)
        Ini.GravaTexto(QStringLiteral("Anexos"), QStringLiteral("CNPJ%1").arg(i),
                       QStringLiteral("44.555.666/000%1-10").arg(i));
}

// Fills the form as a run does for an authentic receipt, with a notice on every fourth.
void Preenche(TFoRelatoRecibo& f, const QString& Trabalho, int n) {
    f.IniciaArquivo();
    f.Recibo = std::make_unique<TArquivoIni>(Trabalho);
    f.LeListas();
    f.PreencheRecibo();
    TDadosRecibo& d = f.Entrega.DadosRecibo;
    d.Ni = QStringLiteral("11222333000181");
    d.Dia = 20, d.Mes = 2, d.Ano = 2007, d.Hora = 9, d.Minuto = 5, d.Segundo = 7;
    d.DataEntrega = QStringLiteral("20/02/2007");
    d.NumeroControle = QStringLiteral("8CADD1F5E6");
    f.PreencheAssinatura();
    if (n % 4 == 0) {
        d.TipoNotificacao = QStringLiteral("1");
        d.HaNotificacao = true;
        d.Multa = 1234567;
        d.ImpostoDeclarado = 9876543;
        d.MesesAtraso = 4;
        f.PreencheNotificacao();
    }
    f.PreenchePagamento();
}

qint64 Imprime(TFoRelatoRecibo& f, const QString& Arquivo) {
    QPrinter Impressora(QPrinter::HighResolution);
    Impressora.setOutputFormat(QPrinter::PdfFormat);
    Impressora.setOutputFileName(Arquivo);
    Impressora.setPageSize(QPageSize(QPageSize::A4));
    QElapsedTimer t;
    t.start();
    if (!f.QRRelatoRecibo.Imprime(Impressora)) {
        std::fprintf(stderr, "the PDF printer could not be opened\n");
        std::exit(1);
    }
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    const int Quantidade = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    TPastaTemporaria Pasta;
    QDir().mkpath(ObtemPastaDados());
    const QString Trabalho = JuntaCaminho(ObtemPastaDados(), NomeArquivoRecibo.toString());
    TFoRelatoRecibo Form;

    // Each receipt printed twice over, in both ways, so that neither way gets a warmer cache.
    qint64 Contagem = 0, ImpressaoContada = 0, Simples = 0;
    int Paginas = 0;
    for (int n = 0; n < Quantidade; ++n) {
        GravaTrabalho(Trabalho, n);
        Preenche(Form, Trabalho, n);
        QElapsedTimer t;
        t.start();
        Paginas += Form.ContaPaginas();
        Contagem += t.nsecsElapsed();
        ImpressaoContada += Imprime(Form, Pasta.Arquivo(QStringLiteral("contado-%1.pdf").arg(n)));
        Simples += Imprime(Form, Pasta.Arquivo(QStringLiteral("simples-%1.pdf").arg(n)));
        QFile::remove(Pasta.Arquivo(QStringLiteral("contado-%1.pdf").arg(n)));
        QFile::remove(Pasta.Arquivo(QStringLiteral("simples-%1.pdf").arg(n)));
    }
    const double Segundos = double(Contagem + ImpressaoContada) / 1e9;
    std::printf("receipts: %d, pages: %d\n", Quantidade, Paginas);
    std::printf("count: %.3f s, print after count: %.3f s, single print: %.3f s\n", double(Contagem) / 1e9,
                double(ImpressaoContada) / 1e9, double(Simples) / 1e9);
    std::printf("receipts pages/s: %.0f\n", Paginas / Segundos);
    std::printf("ratio single pass/(count + print): %.2f\n",
                double(Simples) / double(Contagem + ImpressaoContada));
    return 0;
}
