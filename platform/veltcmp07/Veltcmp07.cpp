#include "veltcmp07.h"

#include <zip.h>
#include <zlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t TamanhoCabecalho = 374;
constexpr std::size_t TamanhoBufferCaminho = 377;
// Columns 102-111 (the final CRC) and 124 of the header record.
constexpr std::size_t InicioCrcCabecalho = 101;
constexpr std::size_t TamanhoCrcCabecalho = 10;
constexpr std::size_t ColunaVolumes = 123;
// Recibo.ini is a few hundred bytes; anything far larger is not one.
constexpr off_t MaximoRecibo = 1 << 20;

constexpr std::string_view NomeDeclaracao = "Declar.txt";
constexpr std::string_view NomeRecibo = "Recibo.ini";

enum TResultado : int32_t { Falha = 0, Feito = 1, Interrompido = 2 };

std::atomic<bool> Cancelado{false};
std::atomic<int32_t> CrcDeclaracao{0};
std::atomic<bool> FalhaArmada{false};
std::atomic<bool> CrcErradoArmado{false};
std::atomic<int32_t> CancelaArmado{-1};

std::mutex TravaPendentes;
std::vector<std::string> Pendentes;

std::vector<std::string> TomaPendentes() {
    std::lock_guard<std::mutex> Trava(TravaPendentes);
    std::vector<std::string> Lista;
    Lista.swap(Pendentes);
    return Lista;
}

char Minuscula(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string SemCaixa(std::string_view Nome) {
    std::string Saida(Nome);
    for (char& c : Saida)
        c = Minuscula(c);
    return Saida;
}

// Names are compared as the program's finder does: without case.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Minuscula(a[i]) != Minuscula(b[i]))
            return false;
    }
    return true;
}

std::string NomeBase(const std::string& Caminho) {
    const auto Barra = Caminho.find_last_of('/');
    return Barra == std::string::npos ? Caminho : Caminho.substr(Barra + 1);
}

std::string PastaDe(const std::string& Caminho) {
    const auto Barra = Caminho.find_last_of('/');
    if (Barra == std::string::npos)
        return ".";
    return Barra == 0 ? "/" : Caminho.substr(0, Barra);
}

mode_t ModoArquivoNovo() {
    static const mode_t Modo = [] {
        const mode_t Mascara = umask(0);
        umask(Mascara);
        return mode_t(0666 & ~Mascara);
    }();
    return Modo;
}

// A new empty file of a unique name in the folder, with the mode an ordinary new file gets.
int CriaTemporario(const std::string& Pasta, std::string& Nome) {
    std::string Modelo = Pasta + "/.veltcmp-XXXXXX";
    const int fd = mkostemp(Modelo.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    fchmod(fd, ModoArquivoNovo());
    Nome = Modelo;
    return fd;
}

// A unique name in the folder that no file holds yet, for libzip to create.
bool NomeTemporarioLivre(const std::string& Pasta, std::string& Nome) {
    const int fd = CriaTemporario(Pasta, Nome);
    if (fd < 0)
        return false;
    close(fd);
    unlink(Nome.c_str());
    return true;
}

bool GravaTudo(int fd, const char* Dados, std::size_t Tamanho) {
    while (Tamanho > 0) {
        const ssize_t n = write(fd, Dados, Tamanho);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        Dados += n;
        Tamanho -= std::size_t(n);
    }
    return true;
}

ssize_t LeAlgo(int fd, void* Dados, std::size_t Tamanho) {
    for (;;) {
        const ssize_t n = read(fd, Dados, Tamanho);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Forces the bytes to disk before the file takes its final name, so a crash never leaves a
// package that looks whole and is not.
bool FechaGravado(int fd) {
    const bool Sincronizado = fsync(fd) == 0;
    return close(fd) == 0 && Sincronizado;
}

uint32_t ContinuaCrc(uint32_t Registro, const void* Dados, std::size_t Tamanho) {
    return ~uint32_t(crc32(~Registro & 0xFFFFFFFFu, static_cast<const Bytef*>(Dados), uInt(Tamanho)));
}

// One pack or unpack: clears the cancel flag, takes the hooks armed for it, reports progress by bytes.
class TOperacao {
public:
    TOperacao(TProgressoCompressao Progresso, bool Pacote) : FProgresso(Progresso) {
        Cancelado = false;
        FCancelaEm = CancelaArmado.exchange(-1);
        if (Pacote)
            FFalha = FalhaArmada.exchange(false);
    }

    void DefineTotal(uint64_t Total) {
        FTotal = Total;
        Informa(0);
    }

    void Avanca(uint64_t Bytes) {
        FFeito += Bytes;
        const int32_t Percentual =
            FTotal == 0 ? 100 : int32_t(std::min<uint64_t>(FFeito, FTotal) * 100 / FTotal);
        // Every percentage is reported, so a gauge and a Cancel button see each step of 1 %.
        while (FUltimo < Percentual)
            Informa(FUltimo + 1);
    }

    void Conclui() {
        while (FUltimo < 100)
            Informa(FUltimo + 1);
    }

    bool Interrompida() const { return Cancelado.load(); }
    bool FalhaDeTeste() const { return FFalha; }
    TResultado Fracasso() const { return Interrompida() ? Interrompido : Falha; }

private:
    void Informa(int32_t Percentual) {
        FUltimo = Percentual;
        if (FProgresso)
            FProgresso(Percentual);
        if (FCancelaEm >= 0 && Percentual >= FCancelaEm)
            Cancelado = true;
    }

    TProgressoCompressao FProgresso;
    int32_t FCancelaEm = -1;
    bool FFalha = false;
    uint64_t FTotal = 0;
    uint64_t FFeito = 0;
    int32_t FUltimo = -1;
};

// Closes a descriptor on every path that does not hand it on.
class TDescritor {
public:
    explicit TDescritor(int Fd) : FFd(Fd) {}
    TDescritor(const TDescritor&) = delete;
    TDescritor& operator=(const TDescritor&) = delete;
    ~TDescritor() {
        if (FFd >= 0)
            close(FFd);
    }
    int Fd() const { return FFd; }
    int Solta() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

// Removes a file on every path that does not hand it on.
class TTemporario {
public:
    TTemporario() = default;
    TTemporario(const TTemporario&) = delete;
    TTemporario& operator=(const TTemporario&) = delete;
    TTemporario(TTemporario&& Outro) noexcept : FNome(std::move(Outro.FNome)) { Outro.FNome.clear(); }
    ~TTemporario() { Apaga(); }

    void Define(std::string Nome) { FNome = std::move(Nome); }
    const std::string& Nome() const { return FNome; }
    void Apaga() {
        if (!FNome.empty())
            unlink(FNome.c_str());
        FNome.clear();
    }
    bool RenomeiaPara(const std::string& Final) {
        if (rename(FNome.c_str(), Final.c_str()) != 0)
            return false;
        FNome.clear();
        return true;
    }

private:
    std::string FNome;
};

// What every libzip source of ours shares: the dispatch of libzip's commands and the error reported.
class TFonteZip {
public:
    TFonteZip() { zip_error_init(&FErro); }
    TFonteZip(const TFonteZip&) = delete;
    TFonteZip& operator=(const TFonteZip&) = delete;
    virtual ~TFonteZip() { zip_error_fini(&FErro); }

    static zip_int64_t Comando(void* Estado, void* Dados, zip_uint64_t Tamanho, zip_source_cmd_t Cmd) {
        auto* Fonte = static_cast<TFonteZip*>(Estado);
        if (Cmd == ZIP_SOURCE_ERROR)
            return zip_error_to_data(&Fonte->FErro, Dados, Tamanho);
        return Fonte->Executa(Dados, Tamanho, Cmd);
    }

protected:
    virtual zip_int64_t Executa(void* Dados, zip_uint64_t Tamanho, zip_source_cmd_t Cmd) = 0;

    zip_int64_t Erro(int Codigo, int Sistema) {
        zip_error_set(&FErro, Codigo, Sistema);
        return -1;
    }

    zip_error_t FErro;
};

// A file fed to libzip already deflated by our own reads: progress, cancel and the CRC follow the
// bytes as they come from disk, in large blocks, and libzip only stores what it gets.
class TFonteArquivo : public TFonteZip {
public:
    TFonteArquivo(std::string Caminho, uint64_t Tamanho, time_t Modificado, TOperacao& Operacao,
                  uint32_t* Crc)
        : FCaminho(std::move(Caminho)), FTamanho(Tamanho), FModificado(Modificado), FOperacao(Operacao),
          FCrc(Crc) {}
    ~TFonteArquivo() override { Fecha(); }

private:
    zip_int64_t Executa(void* Dados, zip_uint64_t Tamanho, zip_source_cmd_t Cmd) override {
        switch (Cmd) {
        case ZIP_SOURCE_OPEN:
            Fecha();
            FFd = open(FCaminho.c_str(), O_RDONLY | O_CLOEXEC);
            if (FFd < 0)
                return Erro(ZIP_ER_OPEN, errno);
            FZ = z_stream{};
            if (deflateInit2(&FZ, VELTCMP07_NIVEL_COMPRESSAO, Z_DEFLATED, -MAX_WBITS, 8,
                             Z_DEFAULT_STRATEGY) != Z_OK)
                return Erro(ZIP_ER_ZLIB, 0);
            FIniciado = true;
            FLido = 0;
            FRegistro = 0xFFFFFFFFu;
            FFimEntrada = FFimSaida = false;
            FEntrada.resize(1 << 16);
            return 0;
        case ZIP_SOURCE_READ:
            return Comprime(static_cast<Bytef*>(Dados), Tamanho);
        case ZIP_SOURCE_CLOSE:
            Fecha();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(Dados);
            zip_stat_init(st);
            st->size = FFimSaida ? FLido : FTamanho;
            st->mtime = FModificado;
            st->comp_method = ZIP_CM_DEFLATE;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
            if (FFimSaida) {
                st->crc = ~FRegistro;
                st->comp_size = FComprimido;
                st->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            }
            return sizeof(*st);
        }
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return Erro(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    zip_int64_t Comprime(Bytef* Saida, zip_uint64_t Tamanho) {
        if (FFimSaida)
            return 0;
        FZ.next_out = Saida;
        FZ.avail_out = uInt(std::min<zip_uint64_t>(Tamanho, 1u << 30));
        while (FZ.avail_out > 0) {
            if (FOperacao.Interrompida())
                return Erro(ZIP_ER_CANCELLED, 0);
            if (FZ.avail_in == 0 && !FFimEntrada) {
                // Never past the size libzip was told, so the entry cannot grow while it is packed.
                const uint64_t Resta = FTamanho - FLido;
                const ssize_t n =
                    LeAlgo(FFd, FEntrada.data(), std::size_t(std::min<uint64_t>(FEntrada.size(), Resta)));
                if (n < 0)
                    return Erro(ZIP_ER_READ, errno);
                FLido += uint64_t(n);
                FFimEntrada = n == 0 || FLido == FTamanho;
                FRegistro = ContinuaCrc(FRegistro, FEntrada.data(), std::size_t(n));
                FZ.next_in = FEntrada.data();
                FZ.avail_in = uInt(n);
                FOperacao.Avanca(uint64_t(n));
            }
            const int r = deflate(&FZ, FFimEntrada ? Z_FINISH : Z_NO_FLUSH);
            if (r == Z_STREAM_END) {
                FFimSaida = true;
                FComprimido = FZ.total_out;
                if (FCrc)
                    *FCrc = FRegistro;
                break;
            }
            if (r != Z_OK && r != Z_BUF_ERROR)
                return Erro(ZIP_ER_ZLIB, 0);
        }
        return zip_int64_t(FZ.next_out - Saida);
    }

    void Fecha() {
        if (FIniciado)
            deflateEnd(&FZ);
        FIniciado = false;
        if (FFd >= 0)
            close(FFd);
        FFd = -1;
    }

    std::string FCaminho;
    uint64_t FTamanho;
    time_t FModificado;
    TOperacao& FOperacao;
    uint32_t* FCrc;
    int FFd = -1;
    z_stream FZ{};
    bool FIniciado = false;
    std::vector<Bytef> FEntrada;
    uint64_t FLido = 0;
    uint64_t FComprimido = 0;
    uint32_t FRegistro = 0xFFFFFFFFu;
    bool FFimEntrada = false;
    bool FFimSaida = false;
};

int Cancela(zip_t*, void*) {
    return Cancelado.load() ? 1 : 0;
}

// The archive of a delivery file, written by libzip straight into the file after the header
// record: no second copy of the packed bytes.
class TDestinoAposCabecalho : public TFonteZip {
public:
    TDestinoAposCabecalho(int Fd, uint64_t Inicio) : FFd(Fd), FInicio(Inicio) {}

private:
    zip_int64_t Executa(void* Dados, zip_uint64_t Tamanho, zip_source_cmd_t Cmd) override {
        switch (Cmd) {
        case ZIP_SOURCE_STAT:
            // A new archive: nothing to read first.
            return Erro(ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_COMMIT_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
            return 0;
        case ZIP_SOURCE_READ:
            return 0;
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_TELL:
            return Erro(ZIP_ER_OPNOTSUPP, 0);
        case ZIP_SOURCE_BEGIN_WRITE:
            FPosicao = FTamanho = 0;
            return ftruncate(FFd, off_t(FInicio)) == 0 ? 0 : Erro(ZIP_ER_WRITE, errno);
        case ZIP_SOURCE_WRITE: {
            const char* Bytes = static_cast<const char*>(Dados);
            for (zip_uint64_t Feito = 0; Feito < Tamanho;) {
                const ssize_t n =
                    pwrite(FFd, Bytes + Feito, std::size_t(Tamanho - Feito), off_t(FInicio + FPosicao));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return Erro(ZIP_ER_WRITE, n < 0 ? errno : ENOSPC);
                Feito += zip_uint64_t(n);
                FPosicao += uint64_t(n);
            }
            FTamanho = std::max(FTamanho, FPosicao);
            return zip_int64_t(Tamanho);
        }
        case ZIP_SOURCE_SEEK_WRITE: {
            const zip_int64_t Nova =
                zip_source_seek_compute_offset(FPosicao, FTamanho, Dados, Tamanho, &FErro);
            if (Nova < 0)
                return -1;
            FPosicao = uint64_t(Nova);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return zip_int64_t(FPosicao);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            return Erro(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    int FFd;
    uint64_t FInicio;
    uint64_t FPosicao = 0;
    uint64_t FTamanho = 0;
};

// An archive being written to a temporary name, or after a header; discarded unless it closed well.
class TArquivoZip {
public:
    explicit TArquivoZip(TOperacao& Operacao) : FOperacao(Operacao) {}
    ~TArquivoZip() {
        if (FZip)
            zip_discard(FZip);
    }

    bool Cria(const std::string& Pasta) {
        std::string Nome;
        if (!NomeTemporarioLivre(Pasta, Nome))
            return false;
        int Erro = 0;
        FZip = zip_open(Nome.c_str(), ZIP_CREATE | ZIP_EXCL, &Erro);
        if (!FZip)
            return false;
        FSaida.Define(Nome);
        zip_register_cancel_callback_with_state(FZip, Cancela, nullptr, nullptr);
        return true;
    }

    // Into an open file, from the offset on.
    bool CriaApos(int Fd, uint64_t Inicio) {
        FDestino = std::make_unique<TDestinoAposCabecalho>(Fd, Inicio);
        zip_error_t Erro;
        zip_error_init(&Erro);
        zip_source_t* Origem =
            zip_source_function_create(TDestinoAposCabecalho::Comando, FDestino.get(), &Erro);
        if (Origem) {
            FZip = zip_open_from_source(Origem, ZIP_CREATE | ZIP_TRUNCATE, &Erro);
            if (!FZip)
                zip_source_free(Origem);
        }
        zip_error_fini(&Erro);
        if (FZip)
            zip_register_cancel_callback_with_state(FZip, Cancela, nullptr, nullptr);
        return FZip != nullptr;
    }

    // A file of the disk, read when the archive closes.
    bool AdicionaArquivo(const std::string& Caminho, const std::string& Nome, uint32_t* Crc,
                         uint64_t& Tamanho) {
        struct stat st;
        if (stat(Caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        Tamanho = uint64_t(st.st_size);
        auto* Fonte = new TFonteArquivo(Caminho, Tamanho, st.st_mtime, FOperacao, Crc);
        zip_source_t* Origem = zip_source_function(FZip, TFonteArquivo::Comando, Fonte);
        if (!Origem) {
            delete Fonte;
            return false;
        }
        return Adiciona(Origem, Nome);
    }

    // Bytes that must stay alive until the archive closes.
    bool AdicionaBytes(const std::string& Bytes, const std::string& Nome) {
        zip_source_t* Origem = zip_source_buffer(FZip, Bytes.data(), Bytes.size(), 0);
        return Origem && Adiciona(Origem, Nome);
    }

    bool Fecha() {
        const bool Ok = zip_close(FZip) == 0;
        if (Ok)
            FZip = nullptr;
        return Ok;
    }

    TTemporario& Saida() { return FSaida; }

private:
    bool Adiciona(zip_source_t* Origem, const std::string& Nome) {
        const zip_int64_t i = zip_file_add(FZip, Nome.c_str(), Origem, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(Origem);
            return false;
        }
        return zip_set_file_compression(FZip, zip_uint64_t(i), ZIP_CM_DEFLATE, VELTCMP07_NIVEL_COMPRESSAO) ==
               0;
    }

    TOperacao& FOperacao;
    zip_t* FZip = nullptr;
    TTemporario FSaida;
    std::unique_ptr<TDestinoAposCabecalho> FDestino; // outlives FZip, which writes through it
};

// The text of an INI line without its line break and surrounding blanks.
std::string_view Conteudo(std::string_view Linha) {
    const auto Inicio = Linha.find_first_not_of(" \t\r\n");
    if (Inicio == std::string_view::npos)
        return {};
    return Linha.substr(Inicio, Linha.find_last_not_of(" \t\r\n") + 1 - Inicio);
}

bool EhSecao(std::string_view Linha, std::string_view& Nome) {
    Linha = Conteudo(Linha);
    const auto Fecha = Linha.find(']');
    if (Linha.empty() || Linha.front() != '[' || Fecha == std::string_view::npos)
        return false;
    Nome = Conteudo(Linha.substr(1, Fecha - 1));
    return true;
}

bool EhChave(std::string_view Linha, std::string_view Chave) {
    Linha = Conteudo(Linha);
    const auto Igual = Linha.find('=');
    return Igual != std::string_view::npos && IgualSemCaixa(Conteudo(Linha.substr(0, Igual)), Chave);
}

// Sets VOLUMES=1 in section Declaracao as the INI rules read it (sections and keys without case, the
// first of each), leaving every other byte as it was.
std::string DefineVolumes(const std::string& Texto) {
    const std::string Volumes = "VOLUMES=1";
    std::vector<std::string> Linhas;
    for (std::size_t De = 0; De < Texto.size();) {
        const auto Fim = Texto.find('\n', De);
        const std::size_t Ate = Fim == std::string::npos ? Texto.size() : Fim + 1;
        Linhas.push_back(Texto.substr(De, Ate - De));
        De = Ate;
    }
    auto Termina = [](std::string& Linha) {
        if (Linha.empty() || Linha.back() != '\n')
            Linha += "\r\n";
    };
    std::size_t Secao = 0;
    std::string_view Nome;
    while (Secao < Linhas.size() && !(EhSecao(Linhas[Secao], Nome) && IgualSemCaixa(Nome, "Declaracao")))
        ++Secao;
    if (Secao == Linhas.size()) {
        if (!Linhas.empty())
            Termina(Linhas.back());
        Linhas.push_back("[Declaracao]\r\n");
        Linhas.push_back(Volumes + "\r\n");
    } else {
        std::size_t Ultima = Secao; // the last line of the section that is not blank
        std::size_t i = Secao + 1;
        for (; i < Linhas.size() && !EhSecao(Linhas[i], Nome); ++i) {
            if (EhChave(Linhas[i], "VOLUMES"))
                break;
            if (!Conteudo(Linhas[i]).empty())
                Ultima = i;
        }
        if (i < Linhas.size() && EhChave(Linhas[i], "VOLUMES")) {
            const bool TinhaFim = Linhas[i].back() == '\n';
            Linhas[i] = Volumes + (TinhaFim ? "\r\n" : "");
        } else {
            Termina(Linhas[Ultima]);
            Linhas.insert(Linhas.begin() + std::ptrdiff_t(Ultima + 1), Volumes + "\r\n");
        }
    }
    std::string Saida;
    for (const std::string& l : Linhas)
        Saida += l;
    return Saida;
}

bool LeArquivo(const std::string& Caminho, off_t Maximo, std::string& Bytes) {
    const int fd = open(Caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool Ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= Maximo;
    if (Ok) {
        Bytes.resize(std::size_t(st.st_size));
        std::size_t Lido = 0;
        while (Ok && Lido < Bytes.size()) {
            const ssize_t n = LeAlgo(fd, Bytes.data() + Lido, Bytes.size() - Lido);
            Ok = n > 0;
            Lido += Ok ? std::size_t(n) : 0;
        }
    }
    close(fd);
    return Ok;
}

// Replaces a file by new contents through a temporary name in its folder.
bool SubstituiArquivo(const std::string& Caminho, const std::string& Bytes) {
    TTemporario Temporario;
    std::string Nome;
    const int fd = CriaTemporario(PastaDe(Caminho), Nome);
    if (fd < 0)
        return false;
    Temporario.Define(Nome);
    const bool Gravado = GravaTudo(fd, Bytes.data(), Bytes.size());
    return FechaGravado(fd) && Gravado && Temporario.RenomeiaPara(Caminho);
}

bool FechaSincronizando(const std::string& Caminho) {
    const int fd = open(Caminho.c_str(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && FechaGravado(fd);
}

TResultado Empacota(const char* Pacote, TProgressoCompressao Progresso) {
    TOperacao Operacao(Progresso, true);
    const std::vector<std::string> Arquivos = TomaPendentes();
    if (!Pacote || !*Pacote || Arquivos.empty())
        return Falha;
    const std::string Destino = Pacote;
    TArquivoZip Zip(Operacao);
    if (!Zip.Cria(PastaDe(Destino)))
        return Falha;
    uint64_t Total = 0;
    for (const std::string& Arquivo : Arquivos) {
        uint64_t Tamanho = 0;
        if (!Zip.AdicionaArquivo(Arquivo, NomeBase(Arquivo), nullptr, Tamanho))
            return Falha;
        Total += Tamanho;
    }
    Operacao.DefineTotal(Total);
    if (!Zip.Fecha())
        return Operacao.Fracasso();
    if (Operacao.FalhaDeTeste() || !FechaSincronizando(Zip.Saida().Nome()))
        return Falha;
    if (Operacao.Interrompida())
        return Interrompido;
    if (!Zip.Saida().RenomeiaPara(Destino))
        return Falha;
    Operacao.Conclui();
    return Feito;
}

TResultado EmpacotaVelt(char* Caminho, TProgressoCompressao Progresso, const char* Cabecalho) {
    TOperacao Operacao(Progresso, true);
    const bool CrcErrado = CrcErradoArmado.exchange(false);
    const std::vector<std::string> Arquivos = TomaPendentes();
    CrcDeclaracao = 0;
    if (!Caminho)
        return Falha;
    const std::size_t TamanhoCaminho = strnlen(Caminho, TamanhoBufferCaminho);
    if (TamanhoCaminho == 0 || TamanhoCaminho >= TamanhoBufferCaminho)
        return Falha;
    const std::string Destino(Caminho, TamanhoCaminho);
    std::string Registro(TamanhoCabecalho, ' ');
    if (Cabecalho) {
        if (strnlen(Cabecalho, TamanhoBufferCaminho) != TamanhoCabecalho)
            return Falha;
        Registro.assign(Cabecalho, TamanhoCabecalho);
    }

    std::string Declaracao, Recibo;
    for (const std::string& Arquivo : Arquivos) {
        const std::string Nome = NomeBase(Arquivo);
        std::string& Qual = IgualSemCaixa(Nome, NomeDeclaracao) ? Declaracao : Recibo;
        if ((!IgualSemCaixa(Nome, NomeDeclaracao) && !IgualSemCaixa(Nome, NomeRecibo)) || !Qual.empty())
            return Falha;
        Qual = Arquivo;
    }
    std::string BytesRecibo;
    if (Declaracao.empty() || Recibo.empty() || !LeArquivo(Recibo, MaximoRecibo, BytesRecibo))
        return Falha;
    BytesRecibo = DefineVolumes(BytesRecibo);

    std::string Nome;
    TDescritor Arquivo(CriaTemporario(PastaDe(Destino), Nome));
    if (Arquivo.Fd() < 0)
        return Falha;
    TTemporario Saida;
    Saida.Define(Nome);
    TArquivoZip Zip(Operacao);
    uint32_t Crc = 0xFFFFFFFFu;
    uint64_t TamanhoDeclaracao = 0;
    if (!Zip.CriaApos(Arquivo.Fd(), TamanhoCabecalho) ||
        !Zip.AdicionaBytes(BytesRecibo, std::string(NomeRecibo)) ||
        !Zip.AdicionaArquivo(Declaracao, std::string(NomeDeclaracao), &Crc, TamanhoDeclaracao))
        return Falha;
    Operacao.DefineTotal(TamanhoDeclaracao + BytesRecibo.size());
    if (!Zip.Fecha())
        return Operacao.Fracasso();
    Operacao.Avanca(BytesRecibo.size());

    // The header goes in last: its CRC is known only once the whole declaration was read.
    const uint32_t Final = ~Crc;
    char Digitos[TamanhoCrcCabecalho + 1];
    std::snprintf(Digitos, sizeof Digitos, "%010u", Final);
    Registro.replace(InicioCrcCabecalho, TamanhoCrcCabecalho, Digitos);
    Registro[ColunaVolumes] = '0';
    if (pwrite(Arquivo.Fd(), Registro.data(), TamanhoCabecalho, 0) != ssize_t(TamanhoCabecalho) ||
        !FechaGravado(Arquivo.Solta()) || Operacao.FalhaDeTeste())
        return Falha;
    if (Operacao.Interrompida())
        return Interrompido;
    if (!SubstituiArquivo(Recibo, BytesRecibo) || !Saida.RenomeiaPara(Destino))
        return Falha;
    CrcDeclaracao = int32_t(CrcErrado ? Final ^ 1u : Final);
    Operacao.Conclui();
    return Feito;
}

// An entry of an archive that passed every check.
struct TEntrada {
    zip_uint64_t Indice;
    std::string Nome;
    uint64_t Tamanho;
    uint32_t Crc;
};

bool NomeSeguro(std::string_view Nome) {
    return !Nome.empty() && Nome != "." && Nome != ".." &&
           Nome.find_first_of("/\\") == std::string_view::npos;
}

bool ArquivoComum(zip_t* Zip, zip_uint64_t i) {
    zip_uint8_t Sistema = 0;
    zip_uint32_t Atributos = 0;
    if (zip_file_get_external_attributes(Zip, i, 0, &Sistema, &Atributos) != 0)
        return false;
    if (Sistema == ZIP_OPSYS_UNIX) {
        const mode_t Modo = mode_t(Atributos >> 16);
        return (Modo & S_IFMT) == 0 || S_ISREG(Modo);
    }
    constexpr zip_uint32_t PastaDos = 0x10;
    return (Atributos & PastaDos) == 0;
}

// Every entry must be a plain file with a plain, unique name that this library can read.
bool ListaEntradas(zip_t* Zip, std::vector<TEntrada>& Entradas) {
    const zip_int64_t n = zip_get_num_entries(Zip, 0);
    if (n < 0)
        return false;
    std::set<std::string> Nomes; // a set, so that an archive of very many entries cannot stall the check
    for (zip_uint64_t i = 0; i < zip_uint64_t(n); ++i) {
        zip_stat_t st;
        constexpr zip_uint64_t Exigidos = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        if (zip_stat_index(Zip, i, 0, &st) != 0 || (st.valid & Exigidos) != Exigidos)
            return false;
        if (!NomeSeguro(st.name) || !ArquivoComum(Zip, i) ||
            ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) ||
            !zip_compression_method_supported(st.comp_method, 0))
            return false;
        if (!Nomes.insert(SemCaixa(st.name)).second)
            return false;
        Entradas.push_back({i, st.name, st.size, st.crc});
    }
    return true;
}

const TEntrada* Procura(const std::vector<TEntrada>& Entradas, std::string_view Nome) {
    for (const TEntrada& e : Entradas) {
        if (IgualSemCaixa(e.Nome, Nome))
            return &e;
    }
    return nullptr;
}

struct TSaida {
    const TEntrada* Entrada;
    std::string Nome; // as written in the folder; empty: only read through and checked
};

bool CabeNaPasta(const std::string& Pasta, const std::vector<TSaida>& Saidas) {
    struct statvfs Disco;
    if (statvfs(Pasta.c_str(), &Disco) != 0)
        return false;
    const uint64_t Livre = uint64_t(Disco.f_bavail) * uint64_t(Disco.f_frsize);
    uint64_t Total = 0;
    for (const TSaida& s : Saidas) {
        if (s.Entrada->Tamanho > Livre - Total)
            return false;
        Total += s.Entrada->Tamanho;
    }
    return true;
}

// Only a missing name or a plain file (or a link, whose entry the rename replaces) may be replaced.
bool PodeOcupar(const std::string& Caminho) {
    struct stat st;
    if (lstat(Caminho.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

bool ExtraiEntrada(zip_t* Zip, const TEntrada& Entrada, int fd, TOperacao& Operacao) {
    zip_file_t* Arquivo = zip_fopen_index(Zip, Entrada.Indice, 0);
    if (!Arquivo)
        return false;
    std::vector<char> Bloco(1 << 16);
    uint64_t Lido = 0;
    bool Ok = true;
    for (;;) {
        if (Operacao.Interrompida()) {
            Ok = false;
            break;
        }
        const zip_int64_t n = zip_fread(Arquivo, Bloco.data(), Bloco.size());
        if (n <= 0) {
            Ok = n == 0 && Lido == Entrada.Tamanho;
            break;
        }
        Lido += uint64_t(n);
        if (Lido > Entrada.Tamanho || (fd >= 0 && !GravaTudo(fd, Bloco.data(), std::size_t(n)))) {
            Ok = false;
            break;
        }
        Operacao.Avanca(uint64_t(n));
    }
    return zip_fclose(Arquivo) == 0 && Ok;
}

// Other spellings of the names written into the folder would shadow them for a finder without case.
void ApagaOutrasGrafias(const std::string& Pasta, const std::vector<TSaida>& Saidas) {
    std::set<std::string> Escritos, SemCaixaEscritos;
    for (const TSaida& s : Saidas) {
        if (!s.Nome.empty()) {
            Escritos.insert(s.Nome);
            SemCaixaEscritos.insert(SemCaixa(s.Nome));
        }
    }
    DIR* d = opendir(Pasta.c_str());
    if (!d)
        return;
    std::vector<std::string> Apagar;
    while (const dirent* e = readdir(d)) {
        if (!Escritos.count(e->d_name) && SemCaixaEscritos.count(SemCaixa(e->d_name)))
            Apagar.push_back(Pasta + "/" + e->d_name);
    }
    closedir(d);
    for (const std::string& a : Apagar) {
        struct stat st;
        if (lstat(a.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(a.c_str());
    }
}

// Writes the entries under temporary names and gives them their names only when all were written.
TResultado Extrai(zip_t* Zip, const std::vector<TSaida>& Saidas, const char* PastaDestino,
                  TOperacao& Operacao) {
    struct stat st;
    if (!PastaDestino || stat(PastaDestino, &st) != 0 || !S_ISDIR(st.st_mode))
        return Falha;
    const std::string Pasta = PastaDestino;
    uint64_t Total = 0;
    std::vector<TSaida> Gravadas;
    for (const TSaida& s : Saidas) {
        if (!s.Nome.empty()) {
            if (!PodeOcupar(Pasta + "/" + s.Nome))
                return Falha;
            Gravadas.push_back(s);
        }
        Total += s.Entrada->Tamanho;
    }
    if (!CabeNaPasta(Pasta, Gravadas))
        return Falha;
    Operacao.DefineTotal(Total);
    std::vector<TTemporario> Temporarios(Saidas.size());
    for (std::size_t i = 0; i < Saidas.size(); ++i) {
        if (Saidas[i].Nome.empty()) {
            if (!ExtraiEntrada(Zip, *Saidas[i].Entrada, -1, Operacao))
                return Operacao.Fracasso();
            continue;
        }
        std::string Nome;
        const int fd = CriaTemporario(Pasta, Nome);
        if (fd < 0)
            return Falha;
        Temporarios[i].Define(Nome);
        const bool Extraido = ExtraiEntrada(Zip, *Saidas[i].Entrada, fd, Operacao);
        if (!FechaGravado(fd) || !Extraido)
            return Operacao.Fracasso();
    }
    if (Operacao.Interrompida())
        return Interrompido;
    for (std::size_t i = 0; i < Saidas.size(); ++i) {
        if (Saidas[i].Nome.empty())
            continue;
        if (!Temporarios[i].RenomeiaPara(Pasta + "/" + Saidas[i].Nome))
            return Falha;
    }
    ApagaOutrasGrafias(Pasta, Saidas);
    Operacao.Conclui();
    return Feito;
}

class TLeitura {
public:
    ~TLeitura() {
        if (FZip)
            zip_discard(FZip);
    }
    bool AbrePacote(const char* Caminho) {
        int Erro = 0;
        FZip = Caminho ? zip_open(Caminho, ZIP_RDONLY | ZIP_CHECKCONS, &Erro) : nullptr;
        return FZip && ListaEntradas(FZip, FEntradas);
    }
    // A delivery file: the header record, then the archive, whose Declar.txt must carry the CRC the
    // header announces.
    bool AbreVelt(const char* Caminho) {
        std::string Cabecalho;
        if (!Caminho || !LeInicio(Caminho, Cabecalho))
            return false;
        zip_error_t Erro;
        zip_error_init(&Erro);
        zip_source_t* Origem = zip_source_file_create(Caminho, TamanhoCabecalho, -1, &Erro);
        if (Origem) {
            FZip = zip_open_from_source(Origem, ZIP_RDONLY | ZIP_CHECKCONS, &Erro);
            if (!FZip)
                zip_source_free(Origem);
        }
        zip_error_fini(&Erro);
        if (!FZip || !ListaEntradas(FZip, FEntradas))
            return false;
        const TEntrada* Declaracao = Procura(FEntradas, NomeDeclaracao);
        const std::string Digitos = Cabecalho.substr(InicioCrcCabecalho, TamanhoCrcCabecalho);
        if (!Declaracao || Digitos.find_first_not_of("0123456789") != std::string::npos)
            return false;
        return std::stoull(Digitos) == Declaracao->Crc;
    }
    zip_t* Zip() const { return FZip; }
    const std::vector<TEntrada>& Entradas() const { return FEntradas; }

private:
    static bool LeInicio(const char* Caminho, std::string& Cabecalho) {
        const int fd = open(Caminho, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        Cabecalho.resize(TamanhoCabecalho);
        std::size_t Lido = 0;
        ssize_t n = 1;
        while (Lido < TamanhoCabecalho &&
               (n = LeAlgo(fd, Cabecalho.data() + Lido, TamanhoCabecalho - Lido)) > 0)
            Lido += std::size_t(n);
        close(fd);
        return Lido == TamanhoCabecalho;
    }

    zip_t* FZip = nullptr;
    std::vector<TEntrada> FEntradas;
};

TResultado DesempacotaVelt(const char* Arquivo, const char* Pasta, TProgressoCompressao Progresso,
                           std::string_view Nome) {
    TOperacao Operacao(Progresso, false);
    TLeitura Leitura;
    if (!Leitura.AbreVelt(Arquivo))
        return Falha;
    if (!Procura(Leitura.Entradas(), Nome))
        return Falha;
    // A delivery file is whole only when every entry reads back; only the one asked for is written.
    std::vector<TSaida> Saidas;
    for (const TEntrada& e : Leitura.Entradas())
        Saidas.push_back({&e, IgualSemCaixa(e.Nome, Nome) ? std::string(Nome) : std::string()});
    return Extrai(Leitura.Zip(), Saidas, Pasta, Operacao);
}

template <typename F> auto Protegido(F Funcao) -> decltype(Funcao()) {
    try {
        return Funcao();
    } catch (...) {
        return {};
    }
}

} // namespace

extern "C" {

int32_t AdicionaArquivo(const char* Arquivo) {
    return Protegido([&]() -> int32_t {
        struct stat st;
        if (!Arquivo || !*Arquivo || stat(Arquivo, &st) != 0 || !S_ISREG(st.st_mode) ||
            access(Arquivo, R_OK) != 0)
            return 0;
        const std::string Caminho = Arquivo;
        const std::string Nome = NomeBase(Caminho);
        std::lock_guard<std::mutex> Trava(TravaPendentes);
        for (const std::string& p : Pendentes) {
            if (IgualSemCaixa(NomeBase(p), Nome))
                return 0;
        }
        Pendentes.push_back(Caminho);
        return 1;
    });
}

void LimpaListaArquivos(void) {
    TomaPendentes();
}

int32_t Comprimir(const char* Pacote, TProgressoCompressao Progresso) {
    return Protegido([&]() -> int32_t { return Empacota(Pacote, Progresso); });
}

int32_t Descomprimir(const char* Pacote, const char* Pasta, TProgressoCompressao Progresso) {
    return Protegido([&]() -> int32_t {
        TOperacao Operacao(Progresso, false);
        TLeitura Leitura;
        if (!Leitura.AbrePacote(Pacote))
            return Falha;
        std::vector<TSaida> Saidas;
        for (const TEntrada& e : Leitura.Entradas())
            Saidas.push_back({&e, e.Nome});
        return Extrai(Leitura.Zip(), Saidas, Pasta, Operacao);
    });
}

uint8_t ComprimirVelt(char* Caminho, TProgressoCompressao Progresso, const char* Cabecalho) {
    return Protegido([&]() -> uint8_t { return uint8_t(EmpacotaVelt(Caminho, Progresso, Cabecalho)); });
}

int32_t ObtemCRCDeclaracao(void) {
    return CrcDeclaracao.load();
}

uint8_t DescomprimirVelt(const char* Arquivo, const char* Pasta, TProgressoCompressao Progresso) {
    return Protegido(
        [&]() -> uint8_t { return uint8_t(DesempacotaVelt(Arquivo, Pasta, Progresso, NomeDeclaracao)); });
}

int32_t DescomprimirReciboVelt(const char* Arquivo, const char* Pasta, TProgressoCompressao Progresso) {
    return Protegido([&]() -> int32_t { return DesempacotaVelt(Arquivo, Pasta, Progresso, NomeRecibo); });
}

int32_t CalculaCRC32(const char* Texto, int32_t* Tamanho, int32_t* Crc) {
    const uint32_t Registro = Crc ? uint32_t(*Crc) : 0xFFFFFFFFu;
    if (!Texto || !Tamanho || *Tamanho <= 0)
        return int32_t(Registro);
    return int32_t(ContinuaCrc(Registro, Texto, std::size_t(*Tamanho)));
}

void CancelarCompressao(void) {
    Cancelado = true;
}

void TesteFalhaProximoPacote(void) {
    FalhaArmada = true;
}

void TesteCRCErrado(void) {
    CrcErradoArmado = true;
}

void TesteCancelaEm(int32_t Percentual) {
    CancelaArmado = Percentual;
}

} // extern "C"
