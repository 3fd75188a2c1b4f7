#include "veltcmp07.h"

#include "ArquivoComum.h"
#include "RegraIni.h"

#include <zip.h>
#include <zlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

constexpr std::string_view NomeDeclaracao = NomeDeclaracaoComum;
constexpr std::string_view NomeRecibo = NomeReciboComum;

enum TResultado : int32_t { Falha = 0, Feito = 1, Interrompido = 2 };

std::atomic<bool> Cancelado{false};
std::atomic<int32_t> CrcDeclaracao{0};
std::atomic<bool> FalhaArmada{false};
std::atomic<bool> CrcErradoArmado{false};
std::atomic<int32_t> CancelaArmado{-1};

std::mutex TravaPendentes;
std::vector<std::string> Pendentes;
// Their base names without case, so that a pack of many files checks each new name at once.
std::set<std::string> NomesPendentes;

std::vector<std::string> TomaPendentes() {
    std::lock_guard<std::mutex> Trava(TravaPendentes);
    std::vector<std::string> Lista;
    Lista.swap(Pendentes);
    NomesPendentes.clear();
    return Lista;
}

std::string SemCaixa(std::string_view Nome) {
    std::string Saida(Nome);
    for (char& c : Saida)
        c = MinusculaComum(c);
    return Saida;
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

// Temporaries of this library are ".veltcmp-" and six letters or digits, a file or a folder of the
// folder written into. Each is locked for as long as its writer lives, so that one a killed writer
// left behind can be told from one being written, and removed by the next pack or unpack there.
constexpr std::string_view PrefixoTemporario = ".veltcmp-";

bool NomeDeTemporario(std::string_view Nome) {
    if (Nome.size() != PrefixoTemporario.size() + 6 ||
        Nome.substr(0, PrefixoTemporario.size()) != PrefixoTemporario)
        return false;
    for (char c : Nome.substr(PrefixoTemporario.size())) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool Trava(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A new file of a unique name in the folder, with the mode an ordinary new file gets, locked; removed
// on every path that does not give it its final name.
class TTemporario {
public:
    TTemporario() = default;
    TTemporario(const TTemporario&) = delete;
    TTemporario& operator=(const TTemporario&) = delete;
    ~TTemporario() {
        if (!FNome.empty())
            unlink(FNome.c_str());
        if (FFd >= 0)
            close(FFd);
    }

    bool Cria(const std::string& Pasta) {
        std::string Modelo = Pasta + "/" + std::string(PrefixoTemporario) + "XXXXXX";
        FFd = mkostemp(Modelo.data(), O_CLOEXEC);
        if (FFd < 0)
            return false;
        FNome = Modelo;
        fchmod(FFd, ModoArquivoNovo());
        return Trava(FFd);
    }
    int Fd() const { return FFd; }
    const std::string& Nome() const { return FNome; }

    // Forces the bytes to disk and only then gives the file its final name, so a crash never leaves
    // a package that looks whole and is not. The lock holds until the name is given.
    bool SincronizaERenomeia(const std::string& Final) {
        if (fsync(FFd) != 0 || rename(FNome.c_str(), Final.c_str()) != 0)
            return false;
        FNome.clear();
        return close(std::exchange(FFd, -1)) == 0;
    }

private:
    int FFd = -1;
    std::string FNome;
};

// A folder of a unique name inside the target folder, locked, where an unpack writes its files before
// they take their names: the files need no descriptor each, and one sync at the end covers them all.
class TPastaTemporaria {
public:
    TPastaTemporaria() = default;
    TPastaTemporaria(const TPastaTemporaria&) = delete;
    TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;
    ~TPastaTemporaria() {
        if (FNome.empty())
            return;
        for (const std::string& n : FArquivos)
            unlink((FNome + "/" + n).c_str());
        rmdir(FNome.c_str());
        close(FFd);
    }

    bool Cria(const std::string& Pasta) {
        std::string Modelo = Pasta + "/" + std::string(PrefixoTemporario) + "XXXXXX";
        if (!mkdtemp(Modelo.data()))
            return false;
        FNome = Modelo;
        FFd = open(FNome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return FFd >= 0 && Trava(FFd);
    }
    // A new file of the folder, open for writing.
    int CriaArquivo(const std::string& Nome) {
        const int fd = openat(FFd, Nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              ModoArquivoNovo());
        if (fd >= 0)
            FArquivos.push_back(Nome);
        return fd;
    }
    // Every byte written into the folder's file system reaches the disk.
    bool Sincroniza() const { return syncfs(FFd) == 0; }
    bool Move(const std::string& Nome, const std::string& Final) {
        return rename((FNome + "/" + Nome).c_str(), Final.c_str()) == 0;
    }

private:
    int FFd = -1;
    std::string FNome;
    std::vector<std::string> FArquivos;
};

// Removes what killed packs and unpacks left in the folder: entries of the temporaries' pattern that
// are ours (a regular file, or a folder holding only regular files) and that no living writer locks.
void ApagaTemporariosAbandonados(const std::string& Pasta) {
    DIR* d = opendir(Pasta.c_str());
    if (!d)
        return;
    std::vector<std::string> Nomes;
    while (const dirent* e = readdir(d)) {
        if (NomeDeTemporario(e->d_name))
            Nomes.push_back(e->d_name);
    }
    closedir(d);
    for (const std::string& n : Nomes) {
        const std::string Caminho = Pasta + "/" + n;
        struct stat st;
        if (lstat(Caminho.c_str(), &st) != 0 || st.st_uid != geteuid() ||
            !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue;
        const int fd = open(Caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat Aberto;
        if (fstat(fd, &Aberto) != 0 || Aberto.st_ino != st.st_ino || Aberto.st_dev != st.st_dev ||
            !Trava(fd)) {
            close(fd);
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            unlink(Caminho.c_str());
        } else if (const int Copia = dup(fd); Copia >= 0) {
            DIR* Sub = fdopendir(Copia);
            if (!Sub) {
                close(Copia);
                close(fd);
                continue;
            }
            std::vector<std::string> Dentro;
            while (const dirent* e = readdir(Sub)) {
                struct stat sd;
                if (fstatat(fd, e->d_name, &sd, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sd.st_mode))
                    Dentro.push_back(e->d_name);
            }
            closedir(Sub);
            for (const std::string& a : Dentro)
                unlinkat(fd, a.c_str(), 0);
            rmdir(Caminho.c_str()); // fails, and leaves it, when anything else is inside
        }
        close(fd);
    }
}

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

// The deflate state and read buffer that every file of one pack shares: a pack of many small files
// would otherwise spend more time building and freeing them than deflating.
class TCompressor {
public:
    TCompressor() = default;
    TCompressor(const TCompressor&) = delete;
    TCompressor& operator=(const TCompressor&) = delete;
    ~TCompressor() {
        if (FIniciado)
            deflateEnd(&FZ);
    }

    // The state ready for a new stream; false when zlib cannot give one.
    z_stream* Inicia() {
        if (!FIniciado) {
            FZ = z_stream{};
            FIniciado = deflateInit2(&FZ, VELTCMP07_NIVEL_COMPRESSAO, Z_DEFLATED, -MAX_WBITS, 8,
                                     Z_DEFAULT_STRATEGY) == Z_OK;
            return FIniciado ? &FZ : nullptr;
        }
        return deflateReset(&FZ) == Z_OK ? &FZ : nullptr;
    }
    std::vector<Bytef>& Entrada() {
        FEntrada.resize(1 << 16);
        return FEntrada;
    }

private:
    z_stream FZ{};
    bool FIniciado = false;
    std::vector<Bytef> FEntrada;
};

// A file fed to libzip already deflated by our own reads: progress, cancel and the CRC follow the
// bytes as they come from disk, in large blocks, and libzip only stores what it gets. libzip opens
// one source at a time, so all of them can share one compressor.
class TFonteArquivo : public TFonteZip {
public:
    TFonteArquivo(std::string Caminho, uint64_t Tamanho, time_t Modificado, TOperacao& Operacao,
                  TCompressor& Compressor, uint32_t* Crc)
        : FCaminho(std::move(Caminho)), FTamanho(Tamanho), FModificado(Modificado), FOperacao(Operacao),
          FCompressor(Compressor), FCrc(Crc) {}
    ~TFonteArquivo() override { Fecha(); }

private:
    zip_int64_t Executa(void* Dados, zip_uint64_t Tamanho, zip_source_cmd_t Cmd) override {
        switch (Cmd) {
        case ZIP_SOURCE_OPEN:
            Fecha();
            FFd = AbreDescritorComum(FCaminho.c_str());
            if (FFd < 0)
                return Erro(ZIP_ER_OPEN, errno);
            FZ = FCompressor.Inicia();
            if (!FZ)
                return Erro(ZIP_ER_ZLIB, 0);
            FZ->avail_in = 0;
            FLido = 0;
            FRegistro = 0xFFFFFFFFu;
            FFimEntrada = FFimSaida = false;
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
        if (!FZ)
            return Erro(ZIP_ER_INTERNAL, 0);
        std::vector<Bytef>& Entrada = FCompressor.Entrada();
        FZ->next_out = Saida;
        FZ->avail_out = uInt(std::min<zip_uint64_t>(Tamanho, 1u << 30));
        while (FZ->avail_out > 0) {
            if (FOperacao.Interrompida())
                return Erro(ZIP_ER_CANCELLED, 0);
            if (FZ->avail_in == 0 && !FFimEntrada) {
                // Never past the size libzip was told, so the entry cannot grow while it is packed.
                const uint64_t Resta = FTamanho - FLido;
                const ssize_t n =
                    LeAlgo(FFd, Entrada.data(), std::size_t(std::min<uint64_t>(Entrada.size(), Resta)));
                if (n < 0)
                    return Erro(ZIP_ER_READ, errno);
                FLido += uint64_t(n);
                FFimEntrada = n == 0 || FLido == FTamanho;
                FRegistro = ContinuaCrc(FRegistro, Entrada.data(), std::size_t(n));
                FZ->next_in = Entrada.data();
                FZ->avail_in = uInt(n);
                FOperacao.Avanca(uint64_t(n));
            }
            const int r = deflate(FZ, FFimEntrada ? Z_FINISH : Z_NO_FLUSH);
            if (r == Z_STREAM_END) {
                FFimSaida = true;
                FComprimido = FZ->total_out;
                if (FCrc)
                    *FCrc = FRegistro;
                break;
            }
            if (r != Z_OK && r != Z_BUF_ERROR)
                return Erro(ZIP_ER_ZLIB, 0);
        }
        return zip_int64_t(FZ->next_out - Saida);
    }

    void Fecha() {
        FZ = nullptr;
        if (FFd >= 0)
            close(FFd);
        FFd = -1;
    }

    std::string FCaminho;
    uint64_t FTamanho;
    time_t FModificado;
    TOperacao& FOperacao;
    TCompressor& FCompressor;
    uint32_t* FCrc;
    int FFd = -1;
    z_stream* FZ = nullptr; // the compressor's, while the source is open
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

    // Into a temporary of the folder, written by libzip through our own destination (libzip's own
    // writing would add a temporary of its own that no lock of ours covers).
    bool Cria(const std::string& Pasta) { return FSaida.Cria(Pasta) && CriaApos(FSaida.Fd(), 0); }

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
        auto* Fonte = new TFonteArquivo(Caminho, Tamanho, st.st_mtime, FOperacao, FCompressor, Crc);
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
    TCompressor FCompressor;                         // shared by the sources of FZip
};

// The lines of Recibo.ini are read by the program's own INI rule (RegraIni.h).

bool EmBranco(std::string_view Linha) {
    std::size_t Inicio = 0, Fim = Linha.size();
    RegraIni::Apara([&](std::size_t i) { return uint32_t(static_cast<unsigned char>(Linha[i])); }, Inicio,
                    Fim);
    return Inicio == Fim;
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
    while (Secao < Linhas.size() && !(EhSecaoIni(Linhas[Secao], Nome) && IgualSemCaixa(Nome, "Declaracao")))
        ++Secao;
    if (Secao == Linhas.size()) {
        if (!Linhas.empty())
            Termina(Linhas.back());
        Linhas.push_back("[Declaracao]\r\n");
        Linhas.push_back(Volumes + "\r\n");
    } else {
        std::size_t Ultima = Secao; // the last line of the section that is not blank
        std::size_t i = Secao + 1;
        for (; i < Linhas.size() && !EhSecaoIni(Linhas[i], Nome); ++i) {
            if (EhChaveIni(Linhas[i], "VOLUMES"))
                break;
            if (!EmBranco(Linhas[i]))
                Ultima = i;
        }
        if (i < Linhas.size() && EhChaveIni(Linhas[i], "VOLUMES")) {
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

// The whole of a regular file of at most Maximo bytes, as many as it gives when read.
bool LeArquivo(const std::string& Caminho, off_t Maximo, std::string& Bytes) {
    const int fd = AbreDescritorComum(Caminho.c_str());
    if (fd < 0)
        return false;
    Bytes.resize(std::size_t(Maximo) + 1);
    std::size_t Lido = 0;
    ssize_t n = 1;
    while (Lido < Bytes.size() && (n = LeAlgo(fd, Bytes.data() + Lido, Bytes.size() - Lido)) > 0)
        Lido += std::size_t(n);
    close(fd);
    Bytes.resize(Lido);
    return n >= 0 && Lido <= std::size_t(Maximo);
}

// Replaces a file by new contents through a temporary name in its folder.
bool SubstituiArquivo(const std::string& Caminho, const std::string& Bytes) {
    TTemporario Temporario;
    return Temporario.Cria(PastaDe(Caminho)) && GravaTudo(Temporario.Fd(), Bytes.data(), Bytes.size()) &&
           Temporario.SincronizaERenomeia(Caminho);
}

TResultado Empacota(const char* Pacote, TProgressoCompressao Progresso) {
    TOperacao Operacao(Progresso, true);
    const std::vector<std::string> Arquivos = TomaPendentes();
    if (!Pacote || !*Pacote || Arquivos.empty())
        return Falha;
    const std::string Destino = Pacote;
    ApagaTemporariosAbandonados(PastaDe(Destino));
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
    if (Operacao.FalhaDeTeste())
        return Falha;
    if (Operacao.Interrompida())
        return Interrompido;
    if (!Zip.Saida().SincronizaERenomeia(Destino))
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

    ApagaTemporariosAbandonados(PastaDe(Destino));
    TTemporario Saida;
    if (!Saida.Cria(PastaDe(Destino)))
        return Falha;
    TArquivoZip Zip(Operacao);
    uint32_t Crc = 0xFFFFFFFFu;
    uint64_t TamanhoDeclaracao = 0;
    if (!Zip.CriaApos(Saida.Fd(), TamanhoCabecalho) ||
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
    if (pwrite(Saida.Fd(), Registro.data(), TamanhoCabecalho, 0) != ssize_t(TamanhoCabecalho) ||
        Operacao.FalhaDeTeste())
        return Falha;
    if (Operacao.Interrompida())
        return Interrompido;
    if (!SubstituiArquivo(Recibo, BytesRecibo) || !Saida.SincronizaERenomeia(Destino))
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
    uint64_t Comprimido;
    uint32_t Crc;
};

// What an entry may unpack to, by its kind: a limit that no real file of the program reaches, so a
// small archive that would inflate to fill the disk is refused before anything is written.
struct TLimiteEntrada {
    uint64_t Tamanho;
    // Bytes unpacked per byte packed, above MaximoPequena; 0: any.
    uint64_t Razao;
};

// Recibo.ini, and any other small entry, is a few hundred bytes.
constexpr uint64_t MaximoPequena = 1 << 20;
// Declar.txt: lines of 728 characters and CR LF, at most as many as the line count of a code group
// (8 digits) can state, and no more redundant than record lines ever are: each line holds its own
// identifiers and name, so real files deflate some 9 to 1 (a declaration of 100 000 items: 73.2 MB
// into 8.1 MB; the plainer lines of the packing benchmark 22 to 1), and an archive claiming more
// than 100 to 1 is a bomb.
constexpr uint64_t TamanhoLinhaDeclaracao = 730;
constexpr uint64_t MaximoLinhasDeclaracao = 99'999'999;
constexpr TLimiteEntrada LimiteDeclaracao{MaximoLinhasDeclaracao * TamanhoLinhaDeclaracao, 100};
constexpr TLimiteEntrada LimitePequena{MaximoPequena, 0};
// A database of a backup package: as large as the declarations it holds, and runs of empty pages
// deflate as far as deflate goes, so only the free space of the folder bounds it.
constexpr TLimiteEntrada LimiteBanco{UINT64_MAX, 0};

bool TerminaCom(std::string_view Nome, std::string_view Fim) {
    return Nome.size() >= Fim.size() && IgualSemCaixa(Nome.substr(Nome.size() - Fim.size()), Fim);
}

bool DentroDoLimite(const TEntrada& e, const TLimiteEntrada& Limite) {
    if (e.Tamanho > Limite.Tamanho)
        return false;
    return Limite.Razao == 0 || e.Tamanho <= MaximoPequena || e.Tamanho / Limite.Razao <= e.Comprimido;
}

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

// Every entry must be a plain file with a plain, unique name that this library can read, and no
// more packed bytes than the package holds.
bool ListaEntradas(zip_t* Zip, uint64_t TamanhoPacote, std::vector<TEntrada>& Entradas) {
    const zip_int64_t n = zip_get_num_entries(Zip, 0);
    if (n < 0)
        return false;
    std::set<std::string> Nomes; // a set, so that an archive of very many entries cannot stall the check
    for (zip_uint64_t i = 0; i < zip_uint64_t(n); ++i) {
        zip_stat_t st;
        constexpr zip_uint64_t Exigidos =
            ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        if (zip_stat_index(Zip, i, 0, &st) != 0 || (st.valid & Exigidos) != Exigidos)
            return false;
        if (!NomeSeguro(st.name) || !ArquivoComum(Zip, i) || st.comp_size > TamanhoPacote ||
            ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) ||
            !zip_compression_method_supported(st.comp_method, 0))
            return false;
        if (!Nomes.insert(SemCaixa(st.name)).second)
            return false;
        Entradas.push_back({i, st.name, st.size, st.comp_size, st.crc});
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
    std::string Nome; // as written in the folder
    TLimiteEntrada Limite;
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

// Inflates the entry into fd, never past its declared size: one byte more fails it.
bool ExtraiEntrada(zip_t* Zip, const TEntrada& Entrada, int fd, std::vector<char>& Bloco,
                   TOperacao& Operacao) {
    zip_file_t* Arquivo = zip_fopen_index(Zip, Entrada.Indice, 0);
    if (!Arquivo)
        return false;
    uint64_t Lido = 0;
    bool Ok = true;
    for (;;) {
        if (Operacao.Interrompida()) {
            Ok = false;
            break;
        }
        const uint64_t Pede = std::min<uint64_t>(Bloco.size(), Entrada.Tamanho - Lido + 1);
        const zip_int64_t n = zip_fread(Arquivo, Bloco.data(), Pede);
        if (n <= 0) {
            Ok = n == 0 && Lido == Entrada.Tamanho;
            break;
        }
        Lido += uint64_t(n);
        if (Lido > Entrada.Tamanho || !GravaTudo(fd, Bloco.data(), std::size_t(n))) {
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
        Escritos.insert(s.Nome);
        SemCaixaEscritos.insert(SemCaixa(s.Nome));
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

// Writes the entries into a temporary folder and gives them their names only when all were written
// and reached the disk; an entry beyond its limit fails the whole before anything is written.
TResultado Extrai(zip_t* Zip, const std::vector<TSaida>& Saidas, const char* PastaDestino,
                  TOperacao& Operacao) {
    struct stat st;
    if (!PastaDestino || stat(PastaDestino, &st) != 0 || !S_ISDIR(st.st_mode))
        return Falha;
    const std::string Pasta = PastaDestino;
    uint64_t Total = 0;
    for (const TSaida& s : Saidas) {
        if (!DentroDoLimite(*s.Entrada, s.Limite) || !PodeOcupar(Pasta + "/" + s.Nome))
            return Falha;
        Total += s.Entrada->Tamanho;
    }
    if (!CabeNaPasta(Pasta, Saidas))
        return Falha;
    ApagaTemporariosAbandonados(Pasta);
    Operacao.DefineTotal(Total);
    TPastaTemporaria Temporaria;
    if (!Temporaria.Cria(Pasta))
        return Falha;
    std::vector<char> Bloco(1 << 16);
    for (const TSaida& s : Saidas) {
        const int fd = Temporaria.CriaArquivo(s.Nome);
        if (fd < 0)
            return Falha;
        const bool Extraido = ExtraiEntrada(Zip, *s.Entrada, fd, Bloco, Operacao);
        if (close(fd) != 0 || !Extraido)
            return Operacao.Fracasso();
    }
    if (Operacao.Interrompida())
        return Interrompido;
    // One sync for every file: a sync a file made an unpack of many small files crawl.
    if (!Temporaria.Sincroniza())
        return Falha;
    for (const TSaida& s : Saidas) {
        if (!Temporaria.Move(s.Nome, Pasta + "/" + s.Nome))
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
        return Abre(Caminho, 0) && ListaEntradas(FZip, FTamanho, FEntradas);
    }
    // A delivery file: the header record, then the archive, whose Declar.txt must carry the CRC the
    // header announces.
    bool AbreVelt(const char* Caminho) {
        std::string Cabecalho;
        if (!Abre(Caminho, TamanhoCabecalho, &Cabecalho) || !ListaEntradas(FZip, FTamanho, FEntradas))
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
    // Opens a regular file only (a FIFO or a device would never end), reads what comes before the
    // archive and hands the rest to libzip through the same descriptor.
    bool Abre(const char* Caminho, std::size_t Inicio, std::string* Antes = nullptr) {
        const int fd = AbreDescritorComum(Caminho);
        if (fd < 0)
            return false;
        struct stat st;
        if (fstat(fd, &st) != 0 || uint64_t(st.st_size) < Inicio) {
            close(fd);
            return false;
        }
        FTamanho = uint64_t(st.st_size) - Inicio;
        if (Antes) {
            Antes->resize(Inicio);
            std::size_t Lido = 0;
            ssize_t n = 1;
            while (Lido < Inicio && (n = pread(fd, Antes->data() + Lido, Inicio - Lido, off_t(Lido))) > 0)
                Lido += std::size_t(n);
            if (Lido != Inicio) {
                close(fd);
                return false;
            }
        }
        FILE* f = fdopen(fd, "rb");
        if (!f) {
            close(fd);
            return false;
        }
        zip_error_t Erro;
        zip_error_init(&Erro);
        zip_source_t* Origem = zip_source_filep_create(f, Inicio, -1, &Erro);
        if (!Origem)
            fclose(f);
        else if (!(FZip = zip_open_from_source(Origem, ZIP_RDONLY | ZIP_CHECKCONS, &Erro)))
            zip_source_free(Origem);
        zip_error_fini(&Erro);
        return FZip != nullptr;
    }

    zip_t* FZip = nullptr;
    uint64_t FTamanho = 0;
    std::vector<TEntrada> FEntradas;
};

// Only the entry asked for is inflated: the others are never unpacked, not even to be read through.
TResultado DesempacotaVelt(const char* Arquivo, const char* Pasta, TProgressoCompressao Progresso,
                           std::string_view Nome, const TLimiteEntrada& Limite) {
    TOperacao Operacao(Progresso, false);
    TLeitura Leitura;
    if (!Leitura.AbreVelt(Arquivo))
        return Falha;
    const TEntrada* Entrada = Procura(Leitura.Entradas(), Nome);
    if (!Entrada)
        return Falha;
    return Extrai(Leitura.Zip(), {{Entrada, std::string(Nome), Limite}}, Pasta, Operacao);
}

// The little-endian fields of the ZIP headers.
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const unsigned char* p) {
    return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16;
}
uint64_t Le64(const unsigned char* p) {
    return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}

bool LeEm(int fd, uint64_t Posicao, void* Dados, std::size_t Tamanho) {
    std::size_t Lido = 0;
    while (Lido < Tamanho) {
        const ssize_t n = pread(fd, static_cast<char*>(Dados) + Lido, Tamanho - Lido, off_t(Posicao + Lido));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        Lido += std::size_t(n);
    }
    return true;
}

// The local headers one after another, each found past the packed data the one before announces (in
// its zip64 field when the 32-bit size is saturated). A header whose sizes come after its data (bit 3)
// leaves the next one unknown: the walk ends there.
int32_t PercorreCabecalhosLocais(int fd, TNomeNoPacote Nome, void* Contexto) {
    constexpr uint32_t AssinaturaLocal = 0x04034b50;
    constexpr std::size_t TamanhoFixo = 30;
    constexpr uint16_t CampoZip64 = 0x0001;
    constexpr uint32_t Saturado = 0xFFFFFFFFu;
    int32_t Achados = 0;
    uint64_t Posicao = 0;
    for (;;) {
        unsigned char h[TamanhoFixo];
        if (!LeEm(fd, Posicao, h, sizeof h) || Le32(h) != AssinaturaLocal)
            break;
        const uint16_t Marcas = Le16(h + 6);
        const uint32_t Comprimido32 = Le32(h + 18);
        const uint32_t Tamanho32 = Le32(h + 22);
        std::string Texto(Le16(h + 26), '\0');
        std::string Extra(Le16(h + 28), '\0');
        if (!LeEm(fd, Posicao + TamanhoFixo, Texto.data(), Texto.size()) ||
            Texto.find('\0') != std::string::npos || !NomeSeguro(Texto))
            break;
        ++Achados;
        if (Nome && Nome(Texto.c_str(), Contexto) == 0)
            break;
        if ((Marcas & 0x08) || !LeEm(fd, Posicao + TamanhoFixo + Texto.size(), Extra.data(), Extra.size()))
            break;
        uint64_t Comprimido = Comprimido32;
        if (Comprimido32 == Saturado) {
            bool Achou = false;
            for (std::size_t i = 0; i + 4 <= Extra.size();) {
                const auto* c = reinterpret_cast<const unsigned char*>(Extra.data() + i);
                const std::size_t Tamanho = Le16(c + 2);
                if (Le16(c) == CampoZip64) {
                    // The unpacked size comes first, and only when its own field is saturated.
                    const std::size_t Inicio = Tamanho32 == Saturado ? 8 : 0;
                    if (Tamanho >= Inicio + 8 && i + 4 + Inicio + 8 <= Extra.size()) {
                        Comprimido = Le64(c + 4 + Inicio);
                        Achou = true;
                    }
                    break;
                }
                i += 4 + Tamanho;
            }
            if (!Achou)
                break;
        }
        const uint64_t Proxima = Posicao + TamanhoFixo + Texto.size() + Extra.size() + Comprimido;
        if (Proxima <= Posicao)
            break;
        Posicao = Proxima;
    }
    return Achados;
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
        if (!NomesPendentes.insert(SemCaixa(Nome)).second)
            return 0;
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
            Saidas.push_back({&e, e.Nome, TerminaCom(e.Nome, ".fdb") ? LimiteBanco : LimitePequena});
        return Extrai(Leitura.Zip(), Saidas, Pasta, Operacao);
    });
}

int32_t TamanhoDescomprimido(const char* Pacote, uint64_t* Bytes) {
    return Protegido([&]() -> int32_t {
        TLeitura Leitura;
        if (!Bytes || !Leitura.AbrePacote(Pacote))
            return Falha;
        // A package that claims more than a 64-bit count holds needs more room than any disk.
        uint64_t Total = 0;
        for (const TEntrada& e : Leitura.Entradas())
            Total = e.Tamanho > UINT64_MAX - Total ? UINT64_MAX : Total + e.Tamanho;
        *Bytes = Total;
        return 1;
    });
}

int32_t NomesNoPacote(const char* Pacote, TNomeNoPacote Nome, void* Contexto) {
    return Protegido([&]() -> int32_t {
        const int fd = AbreDescritorComum(Pacote);
        if (fd < 0)
            return 0;
        const int32_t Achados = PercorreCabecalhosLocais(fd, Nome, Contexto);
        close(fd);
        return Achados;
    });
}

uint8_t ComprimirVelt(char* Caminho, TProgressoCompressao Progresso, const char* Cabecalho) {
    return Protegido([&]() -> uint8_t { return uint8_t(EmpacotaVelt(Caminho, Progresso, Cabecalho)); });
}

int32_t ObtemCRCDeclaracao(void) {
    return CrcDeclaracao.load();
}

uint8_t DescomprimirVelt(const char* Arquivo, const char* Pasta, TProgressoCompressao Progresso) {
    return Protegido([&]() -> uint8_t {
        return uint8_t(DesempacotaVelt(Arquivo, Pasta, Progresso, NomeDeclaracao, LimiteDeclaracao));
    });
}

int32_t DescomprimirReciboVelt(const char* Arquivo, const char* Pasta, TProgressoCompressao Progresso) {
    return Protegido(
        [&]() -> int32_t { return DesempacotaVelt(Arquivo, Pasta, Progresso, NomeRecibo, LimitePequena); });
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
