#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// What a volume can take: the folder tree of a fixed or removable volume, the root of a diskette;
// a CD or a read-only volume takes nothing.
enum class TTipoUnidade { Fixa, Disquete, Cd };

struct TUnidade {
    QChar Letra;
    QString Raiz; // the folder the letter stands for, without a final separator
    TTipoUnidade Tipo = TTipoUnidade::Fixa;
    bool SomenteLeitura = false;

    bool Gravavel() const { return Tipo != TTipoUnidade::Cd && !SomenteLeitura; }
};

// The drive letters the user chooses from: C: is the home folder, D: onwards the mounted volumes
// in the order of their mount points, without pseudo and network file systems. Tests put in a
// provider of their own folders and free space.
class TUnidades {
public:
    virtual ~TUnidades() = default;

    virtual QList<TUnidade> Lista() const;
    // Bytes free for the user on the volume of the folder; 0 when it cannot be told.
    virtual qint64 EspacoLivre(const QString& Pasta) const;

    std::optional<TUnidade> Unidade(QChar Letra) const;
    // The drive the folder lies on: the one whose root holds it most closely.
    std::optional<TUnidade> UnidadeDaPasta(const QString& Pasta) const;

    // What a mount decides: the file system and the device it comes from.
    static bool SistemaIgnorado(const QByteArray& Sistema);
    static TTipoUnidade TipoDoVolume(const QByteArray& Sistema, const QByteArray& Dispositivo);
};

// The provider in force; a null one puts back the one over the mounted volumes.
TUnidades& Unidades();
void DefineUnidades(std::unique_ptr<TUnidades> Provedor);
