#include "Unidades.h"

#include "Pastas.h"

#include <QDir>

#include <set>

#include <gtest/gtest.h>

TEST(TUnidades, TipoPeloSistemaEPeloDispositivo) {
    struct {
        const char* Sistema;
        const char* Dispositivo;
        TTipoUnidade Tipo;
    } const Casos[] = {
        {"iso9660", "/dev/sr0", TTipoUnidade::Cd},    {"udf", "/dev/sr0", TTipoUnidade::Cd},
        {"vfat", "/dev/fd0", TTipoUnidade::Disquete}, {"vfat", "/dev/sdb1", TTipoUnidade::Fixa},
        {"ext4", "/dev/sda1", TTipoUnidade::Fixa},
    };
    for (const auto& c : Casos)
        EXPECT_EQ(TUnidades::TipoDoVolume(c.Sistema, c.Dispositivo), c.Tipo)
            << c.Sistema << " " << c.Dispositivo;
    for (const char* s : {"proc", "sysfs", "tmpfs", "nfs", "cifs", "fuse.sshfs", "overlay"})
        EXPECT_TRUE(TUnidades::SistemaIgnorado(s)) << s;
    for (const char* s : {"ext4", "vfat", "xfs", "iso9660"})
        EXPECT_FALSE(TUnidades::SistemaIgnorado(s)) << s;
}

TEST(TUnidades, CEhACasaEAsLetrasSaoUnicas) {
    const QList<TUnidade> Lista = TUnidades().Lista();
    ASSERT_FALSE(Lista.isEmpty());
    EXPECT_EQ(Lista[0].Letra, u'C');
    EXPECT_EQ(Lista[0].Raiz, RetiraBarraFinal(QDir::homePath()));
    std::set<char16_t> Letras;
    for (const TUnidade& u : Lista)
        EXPECT_TRUE(Letras.insert(u.Letra.unicode()).second) << u.Raiz.toStdString();
    EXPECT_TRUE(TUnidades().Unidade(u'c').has_value());
    EXPECT_GT(TUnidades().EspacoLivre(QDir::homePath()), 0);
}
