/*
 * Turns a system error number into a short Portuguese phrase, without capital letter or final
 * period, so that it fits inside a longer message. Numbers that call for the same words share one
 * return. The function does not read errno itself: the caller passes the value, which a later
 * library call could otherwise overwrite.
 */
#include "ErroSistema.h"

#include <cerrno>

QString DescricaoErroSistema(int Erro) {
    switch (Erro) {
    case ENOENT:
        return QStringLiteral("o arquivo ou a sua pasta não existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão de acesso");
    case ENOSPC:
    // A used-up disk quota reads as a full disk.
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco");
    case EROFS:
        return QStringLiteral("o disco só admite leitura");
    case ENOTDIR:
        return QStringLiteral("o caminho passa por algo que não é uma pasta");
    case EISDIR:
        return QStringLiteral("o nome é de uma pasta");
    case ELOOP:
        return QStringLiteral("o caminho tem atalhos em círculo");
    case ENAMETOOLONG:
        return QStringLiteral("o nome é longo demais");
    case EIO:
        return QStringLiteral("houve um erro do disco");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho que o disco admite");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais");
    case ENOMEM:
        return QStringLiteral("não há memória livre");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("o dispositivo não existe");
    case ENOLCK:
        return QStringLiteral("o disco não admite o bloqueio de arquivos");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está ocupado");
    default:
        // An unlisted number is shown as it came: 200 gives "erro 200 do sistema".
        return QStringLiteral("erro %1 do sistema").arg(Erro);
    }
}
